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

TEST_F(OwnCallTest, PastedAndInsertedLettersBecomeCapitalsAndTheCursorStays) {
    TForm1 f(dialogs, errorBox, library);
    struct Case {
        const char* what;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        int cursorAfter;
    };
    const Case cases[] = {
        {"into an empty box", "", 0, "ja1abc", "JA1ABC", 6},
        {"in the middle", "JA1ABC", 3, "/p", "JA1/PABC", 5},
        {"lower case already there stays lower", "ja1", 3, "x", "JA1X", 4},
        {"only a to z change", "", 0, QStringLiteral("ｱａb1"), QStringLiteral("ｱａB1"), 4},
        {"past the limit nothing goes in", "JA1ABCDEFGH", 11, "xy", "JA1ABCDEFGH", 11},
    };
    for (const Case& c : cases) {
        for (const bool paste : {true, false}) {
            PutText(f.Edit6, c.before);
            f.Edit6->setCursorPosition(c.cursor);
            if (paste) {
                QGuiApplication::clipboard()->setText(c.pasted);
                f.Edit6->paste();
            } else {
                f.Edit6->insert(c.pasted);
            }
            EXPECT_EQ(f.Edit6->text(), c.after) << c.what << (paste ? " (paste)" : " (insert)");
            EXPECT_EQ(f.Edit6->cursorPosition(), c.cursorAfter) << c.what;
        }
    }
    // A text the program puts in keeps its case, as before.
    PutText(f.Edit6, "ja1xyz");
    EXPECT_EQ(f.Edit6->text(), "ja1xyz");
}

}  // namespace
}  // namespace vardin::testing
