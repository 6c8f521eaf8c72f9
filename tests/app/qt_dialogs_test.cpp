// The real dialogs behind the seams, answered from a timer while they are open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "fakes.h"

namespace vardin::testing {
namespace {

// Runs `answer` on the modal widget once it is open.
template <typename Widget, typename Answer>
void WhenOpen(Answer answer) {
    // The calls under test return only once their dialog is closed, so the answer is queued before
    // the call and the timer fires inside the dialog's own event loop. The lambda holds a copy of
    // `answer`, but whatever that answer captured by reference must outlive the dialog.
    QTimer::singleShot(50, [answer] {
        auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
        ASSERT_NE(widget, nullptr);
        answer(*widget);
    });
}

using QtDialogsTest = FormTest;

// The form only supplies `SaveDialog1`; the question goes to a separate `QtFormDialogs`. A name
// without an extension gains one (NEWLOG becomes NEWLOG.ZLO), while 2024_TEST.ZLO comes back
// unchanged, without a second .ZLO.
TEST_F(QtDialogsTest, SaveDialogReturnsTheConfirmedPathWithTheDefaultExtension) {
    TForm1 f(dialogs, errorBox, library);
    QtFormDialogs real;
    const struct {
        QString proposed;
        QString confirmed;
    } cases[] = {
        {Path("2024_TEST.ZLO"), Path("2024_TEST.ZLO")},
        {Path("NEWLOG"), Path("NEWLOG.ZLO")},
    };
    for (const auto& c : cases) {
        // `QFileDialog::accept` is protected, so it is called by name through the meta-object;
        // `reject`, used below, is public.
        WhenOpen<QFileDialog>([](QFileDialog& d) { QMetaObject::invokeMethod(&d, "accept"); });
        EXPECT_EQ(real.AskSaveFile(f.SaveDialog1(), c.proposed), c.confirmed);
    }
    // Cancelling gives no value at all, which a caller can tell apart from the proposed path.
    WhenOpen<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(real.AskSaveFile(f.SaveDialog1(), Path("X.ZLO")), std::nullopt);
}

TEST_F(QtDialogsTest, OverwriteQuestionStandsWhereAskedAndEscapeCancels) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    QtFormDialogs real;
    QPoint shownAt;
    QString title;
    QString text;
    bool okIsDefault = false;
    // What the box shows is copied into locals while it is open and checked after the call has
    // returned. The key press comes last because it closes the box.
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        shownAt = box.pos();
        title = box.windowTitle();
        text = box.text();
        okIsDefault = box.defaultButton() == box.button(QMessageBox::Ok);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_FALSE(real.AskOverwrite(&f, 120, 80));
    EXPECT_EQ(shownAt, QPoint(120, 80));
    EXPECT_EQ(title, QStringLiteral("警告"));
    EXPECT_EQ(text, QStringLiteral("同名のファイルがあります。上書きしますか？"));
    EXPECT_TRUE(okIsDefault);

    // With OK as the default button, Return alone agrees to overwriting; the position is not
    // checked this time.
    WhenOpen<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_TRUE(real.AskOverwrite(&f, 0, 0));
}

TEST_F(QtDialogsTest, ErrorBoxIsCaptionedVardinWithOneOkButton) {
    QtErrorBox real;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        buttons = box.buttons().size();
        // Clicking the button is what lets `Show` return.
        box.button(QMessageBox::Ok)->click();
    });
    real.Show("message.");
    EXPECT_EQ(title, "VARDIN");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}

// No is the default, so Return as well as Escape keeps the program open, and it takes a click on
// Yes to get true.
TEST_F(QtDialogsTest, CloseQuestionNamesTheFileAndOnlyYesCloses) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    QtFormDialogs real;
    const QString error = QStringLiteral("/home/ham/VARDIN.ini に書き込めません.");
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList answers;
    bool noIsDefault = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        for (QAbstractButton* button : box.buttons()) {
            answers << button->text();
        }
        noIsDefault = box.defaultButton() == box.button(QMessageBox::No);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_FALSE(real.AskCloseWithoutSaving(&f, error));
    EXPECT_EQ(title, "VARDIN");
    EXPECT_EQ(icon, QMessageBox::Critical);
    // Only the two ends of the text are fixed: the error on its own first line and the question
    // after a blank line. What stands between them may change freely.
    EXPECT_TRUE(text.startsWith(error + "\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n設定を保存せずに終了しますか？")));
    // The order of buttons in a box depends on the platform's layout, so the texts are sorted
    // before comparing; い sorts before は.
    answers.sort();
    EXPECT_EQ(answers, QStringList({QStringLiteral("いいえ"), QStringLiteral("はい")}));
    EXPECT_TRUE(noIsDefault);

    WhenOpen<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(real.AskCloseWithoutSaving(&f, error));
    WhenOpen<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(real.AskCloseWithoutSaving(&f, error));
}

// The opener found on PATH: one that fails (as xdg-open does without a file
// manager) and none at all are both told; the folder is its one argument.
TEST_F(QtDialogsTest, FolderThatCannotBeOpenedIsTold) {
    // Kept because the test narrows PATH to `bin` alone, which also hides any opener installed on
    // the machine.
    const QByteArray path = qgetenv("PATH");
    const QString bin = Path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    QtFormDialogs real;
    // A space, Japanese letters and a trailing slash: the path must arrive as one argument,
    // neither split nor altered.
    const QString shown = Path("ソフト 2/");
    for (const bool opener : {true, false}) {
        SCOPED_TRACE(opener ? "an opener that fails" : "no opener");
        // Removing the script of the first pass is what leaves the second pass with no opener to
        // find.
        QFile::remove(bin + "/xdg-open");
        if (opener) {
            WriteAll(bin + "/xdg-open",
                     "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\nexit 3\n");
            // The script can run only with the execute permission. It is set after writing, since
            // it also takes away the owner's right to write.
            QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH is narrowed just for the call and restored before the wait, so the opener has to be
        // looked up within `OpenFolder` itself.
        qputenv("PATH", bin.toLocal8Bit());
        bool failed = false;
        real.OpenFolder(shown, [&failed] { failed = true; });
        qputenv("PATH", path);
        // The failure may be reported after `OpenFolder` has returned, so the wait keeps the event
        // loop running until the callback has set the flag.
        EXPECT_TRUE(QTest::qWaitFor([&failed] { return failed; }, 30000));
        if (opener) {
            EXPECT_EQ(QString::fromUtf8(ReadAll(bin + "/xdg-open.argument")), shown);
        }
    }
}

TEST_F(QtDialogsTest, StandardButtonsSpeakJapaneseAndOurTextsStay) {
    auto* app = QCoreApplication::instance();
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(InstallQtJapanese(*app))
        << "Qt's Japanese translation (qt6-translations-l10n, scripts/setup installs it) did not "
           "load from "
        << translations.toStdString()
        << ", which holds: " << QDir(translations).entryList({"qtbase_*"}).join(' ').toStdString();
    // Qt's own buttons, on a box and a file dialog of Qt's.
    QMessageBox box(QMessageBox::Warning, "", "",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QFileDialog dialog;
    // Qt's own widget dialog is needed here, as a native one would have no `QPushButton` children
    // to read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileDialogButtons = [&] {
        QStringList texts;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            texts << button->text();
        }
        return texts;
    }();
    // The texts are copied while the translation is installed; removing a translator makes widgets
    // fetch their texts again.
    const QString cancel = box.button(QMessageBox::Cancel)->text();
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    // The program's own overwrite question under the translation.
    TForm1 f(dialogs, errorBox, library);
    f.show();
    QString title;
    QString text;
    QString questionCancel;
    WhenOpen<QMessageBox>([&](QMessageBox& question) {
        title = question.windowTitle();
        text = question.text();
        questionCancel = question.button(QMessageBox::Cancel)->text();
        QTest::keyClick(&question, Qt::Key_Escape);
    });
    QtFormDialogs().AskOverwrite(&f, 0, 0);
    // Translators act on the whole application, so they are taken out before the checks, and tests
    // that run later in this process do not inherit them.
    for (QTranslator* translator : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // Only the start is compared, which leaves room for a shortcut letter after the word.
    EXPECT_TRUE(cancel.startsWith(QStringLiteral("キャンセル"))) << cancel.toStdString();
    EXPECT_TRUE(yes.startsWith(QStringLiteral("はい"))) << yes.toStdString();
    EXPECT_TRUE(no.startsWith(QStringLiteral("いいえ"))) << no.toStdString();
    EXPECT_TRUE(fileDialogButtons.filter(QStringLiteral("キャンセル")).size() == 1)
        << fileDialogButtons.join('|').toStdString();
    EXPECT_EQ(title, QStringLiteral("警告"));
    EXPECT_EQ(text, QStringLiteral("同名のファイルがあります。上書きしますか？"));
    EXPECT_EQ(questionCancel, cancel);
}

// The folder dialog's side list shows the folders found whole (they are all
// called "HAMLOG"), as wide as the longest; one wider than the screen is cut
// and the dialog stays on the screen.
TEST_F(QtDialogsTest, FolderDialogSideListShowsWholePaths) {
    // Four names of 60 letters, each within the usual limit for one file name, make a path of over
    // 260 characters.
    const QString deep = Path(QString("deep/") + QString(60, 'x') + "/" + QString(60, 'y') + "/" +
                              QString(60, 'z') + "/" + QString(60, 'w') + "/drive_c/HAMLOG");
    const QStringList alike = {Path("a/.wine/drive_c/HAMLOG"), Path("b/.wine/drive_c/HAMLOG")};
    for (const QString& made : alike + QStringList{deep}) {
        ASSERT_TRUE(QDir().mkpath(made));
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first pass has just the two short paths; the second adds the long one as the third row,
    // index 2.
    for (const QStringList& found : {alike, alike + QStringList{deep}}) {
        TForm1 f(dialogs, errorBox, library);
        f.show();
        QtFormDialogs real;
        int sideWidth = 0;
        QList<int> shownWidths;
        QRect dialogPlace;
        int pathWidth = 0;
        WhenOpen<QFileDialog>([&](QFileDialog& d) {
            auto* side = d.findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_NE(side, nullptr);
            sideWidth = side->width();
            for (int row = 0; row < found.size(); ++row) {
                const QModelIndex index = side->model()->index(row, 0);
                QStyleOptionViewItem option;
                option.initFrom(side);
                // The delegate's size hint is the width a row needs to be drawn whole, however
                // wide the list is at that moment.
                shownWidths << side->itemDelegateForIndex(index)->sizeHint(option, index).width();
            }
            pathWidth = side->fontMetrics().horizontalAdvance(alike[0]);
            dialogPlace = d.frameGeometry();
            d.reject();
        });
        EXPECT_EQ(real.AskHamlogFolder(&f, QStringLiteral("説明"), found), std::nullopt);
        // Stops here if the answer never ran to its end, before `shownWidths[2]` is read below.
        ASSERT_EQ(shownWidths.size(), found.size());
        for (const int shown : shownWidths.mid(0, 2)) {
            EXPECT_GT(shown, pathWidth);  // the whole path, not "HAMLOG"
        }
        EXPECT_GT(sideWidth, pathWidth);
        EXPECT_LE(dialogPlace.width(), screen.width());
        if (found.size() > 2) {
            EXPECT_LT(sideWidth, shownWidths[2]);  // cut, not wider than the screen
        }
    }
}

}  // namespace
}  // namespace vardin::testing
