// The own call sign box turns letters into capitals however they arrive.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "app/typing_limit.h"
#include "fakes.h"

namespace vardin::testing {
namespace {

using OwnCallTest = FormTest;

// Types `text` key by key; a character with no key of its own (kana,
// full-width letters) arrives as the text of an unknown key, as from an
// input method.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

TEST_F(OwnCallTest, TypedPastedAndInsertedLettersBecomeCapitalsAndTheCursorStays) {
    TForm1 f(dialogs, errorBox, library);
    enum How { kTyped = 1, kPasted = 2, kInserted = 4, kAll = 7 };
    struct Case {
        const char* what;
        QString before;
        int cursor;
        QString text;
        QString after;
        int cursorAfter;
        int how = kAll;
    };
    const Case cases[] = {
        {"into an empty box", "", 0, "ja1abc/1", "JA1ABC/1", 8},
        {"in the middle", "JA1ABC", 3, "/p", "JA1/PABC", 5},
        {"lower case already there follows", "ja1", 3, "x", "JA1X", 4},
        {"only a to z change", "", 0, QStringLiteral("ｱａb1"), QStringLiteral("ｱａB1"), 4},
        // The limit counts the capitals like any other text.
        {"typing stops at the limit", "", 0, "abcdefghijklmnop", "ABCDEFGHIJKL", 12, kTyped},
        {"a text past the limit does not go in", "JA1ABCDEFGH", 11, "xy", "JA1ABCDEFGH", 11,
         kPasted | kInserted},
    };
    for (const Case& c : cases) {
        for (const How how : {kTyped, kPasted, kInserted}) {
            if ((c.how & how) == 0) {
                continue;
            }
            const char* const way = how == kTyped    ? " (typed)"
                                    : how == kPasted ? " (pasted)"
                                                     : " (inserted)";
            PutText(f.Edit6, c.before);
            f.Edit6->setCursorPosition(c.cursor);
            if (how == kTyped) {
                Type(f.Edit6, c.text);
            } else if (how == kPasted) {
                QGuiApplication::clipboard()->setText(c.text);
                f.Edit6->paste();
            } else {
                f.Edit6->insert(c.text);
            }
            EXPECT_EQ(f.Edit6->text(), c.after) << c.what << way;
            EXPECT_EQ(f.Edit6->cursorPosition(), c.cursorAfter) << c.what << way;
        }
    }
    // A text the program puts in keeps its case.
    PutText(f.Edit6, "ja1xyz");
    EXPECT_EQ(f.Edit6->text(), "ja1xyz");
}

}  // namespace
}  // namespace vardin::testing
