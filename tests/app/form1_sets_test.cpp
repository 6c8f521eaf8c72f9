// The settings sets in the window: saved from the controls, chosen back into
// them, replaced and deleted only when the user says yes.
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include "app/typing_limit.h"
#include "fakes.h"
#include "settings/settings_sets.h"
#include "settings/window_settings.h"

namespace vardin::testing {
namespace {

using FormSetsTest = FormTest;

// Inputs that differ from the first-start values in every field.
ConversionSettings ContestInputs(TForm1& f, const QString& contest) {
    // Starts from what the form holds, so a field not set below, such as DatabasePath, keeps the
    // form's value and the later comparison of whole structs can succeed.
    ConversionSettings in = f.CurrentValues().inputs;
    in.RecordStart = "1200";
    in.RecordEnd = "1450";
    in.SearchSel = 1;
    in.SearchWord = Sjis(QStringLiteral("ＡＬＬ"));
    in.RecvStrSel = 2;
    in.RecvTop = "3";
    in.RecvCols = "6";
    in.RecvNumOnly = true;
    in.SendStrSel = 0;
    in.SendTop = "2";
    in.SendCols = "5";
    in.SendFix = "13M";
    // The second byte of "ソ" in Shift-JIS is 0x5C, the same as a backslash, so code that takes the
    // path apart byte by byte would split this name in the wrong place.
    in.OutputFilename = Sjis(QStringLiteral("/log/ソ連.ZLO"));
    in.ContestName = Sjis(contest);
    in.MyCall = "JA1ZZZ/1";
    in.Power = 3;
    in.TxNumber = "7";
    in.Memo = Sjis(QStringLiteral("移動運用"));
    in.AutoFilename = true;
    return in;
}

// Keeps the order of the box, so comparisons with this list check the sorting of the sets as well
// as their names.
QStringList Listed(const QComboBox* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) {
        names << box->itemText(i);
    }
    return names;
}

TEST_F(FormSetsTest, ASetSavedAndChosenBackEqualsTheInputsFieldForField) {
    TForm1& f = CreateForm();
    const ConversionSettings first = f.CurrentValues().inputs;
    const ConversionSettings allJa = ContestInputs(f, QStringLiteral("ALL JA コンテスト"));
    f.ShowValues(allJa);
    // The click below asks for the name before it returns, so the answer must be in place first.
    dialogs.setNameAnswer = QStringLiteral("ALL JA");
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Path("VARDIN.ALL JA.ini")));

    ConversionSettings fieldDay = ContestInputs(f, QStringLiteral("フィールドデー コンテスト"));
    // Makes the two sets differ in more than the contest name, so loading the wrong one cannot go
    // unnoticed in the comparison below.
    fieldDay.SendFix = "59P";
    f.ShowValues(fieldDay);
    dialogs.setNameAnswer = QStringLiteral("フィールドデー");
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    EXPECT_EQ(Listed(f.SetsBox), QStringList({"ALL JA", QStringLiteral("フィールドデー")}));
    EXPECT_EQ(f.SetsBox->currentText(), QStringLiteral("フィールドデー"));
    EXPECT_EQ(dialogs.setNameOffers.last(), "ALL JA");  // the names there to choose from
    EXPECT_TRUE(dialogs.yesNoQuestions.isEmpty());      // new names: nothing to ask
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();

    // The first-start values again, then ALL JA chosen with the keyboard alone.
    f.ShowValues(first);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Button4 comes just before SetsBox in the tab order, so one Tab reaches the list.
    f.Button4->setFocus();
    QTest::keyClick(f.Button4, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.SetsBox);
    // The set saved last is the current one, at index 1. One step up moves to index 0 and must
    // also load that set into the controls.
    QTest::keyClick(f.SetsBox, Qt::Key_Up);
    EXPECT_EQ(f.SetsBox->currentText(), "ALL JA");
    // The controls held the first-start values until now, so equality in every field shows that
    // all of them came from the file.
    EXPECT_EQ(f.CurrentValues().inputs, allJa);

    // VARDIN.ini takes what the controls hold at close.
    f.FormClose();
    WindowSettings stored = DesignValues(f.AppFolder);
    LoadSettings(Sjis(SettingsPath()), stored);
    // Takes DatabasePath out of the comparison by making both sides equal; the other fields must
    // have come through VARDIN.ini.
    stored.inputs.DatabasePath = allJa.DatabasePath;
    EXPECT_EQ(stored.inputs, allJa);

    // A set written by hand in UTF-8 is read as such, and said so.
    WriteAll(Path("VARDIN.6m and down.ini"),
             QStringLiteral("[zLog]\nContestName=6m and Down コンテスト\n").toUtf8());
    // The file was written behind the form's back, so the list has to be filled again before the
    // new name can be found.
    f.ShowSets();
    const int index = f.SetsBox->findText("6m and down");
    ASSERT_GE(index, 0);
    f.SetsBox->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the test sends the signal itself to have the set loaded.
    emit f.SetsBox->activated(index);
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("6m and Down コンテスト"));
    EXPECT_EQ(f.Edit1->text(), "1200");  // not in that set: as it was
    EXPECT_TRUE(f.StaticText1->text().contains("UTF-8"));
}

TEST_F(FormSetsTest, ReplacingASetAsksFirst) {
    TForm1& f = CreateForm();
    f.ShowValues(ContestInputs(f, QStringLiteral("ALL JA")));
    dialogs.setNameAnswer = QStringLiteral("ALL JA");
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    const QByteArray old = ReadAll(Path("VARDIN.ALL JA.ini"));

    // Changes one value so that a save would alter the file. Otherwise equal bytes after the
    // answer "no" would prove nothing.
    PutText(f.Edit3, QStringLiteral("ALL JA 2025"));
    dialogs.yesNoAnswer = false;
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].contains(QStringLiteral("「ALL JA」")));
    EXPECT_EQ(ReadAll(Path("VARDIN.ALL JA.ini")), old);

    dialogs.yesNoAnswer = true;
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 2);
    EXPECT_NE(ReadAll(Path("VARDIN.ALL JA.ini")), old);
    // The replaced content is kept byte for byte under the same name with the ending .BAK.
    EXPECT_EQ(ReadAll(Path("VARDIN.ALL JA.BAK")), old);
    EXPECT_EQ(Listed(f.SetsBox), QStringList({"ALL JA"}));
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

TEST_F(FormSetsTest, DeletingASetAsksFirst) {
    TForm1& f = CreateForm();
    EXPECT_FALSE(f.SetDeleteButton->isEnabled());  // nothing chosen
    dialogs.setNameAnswer = QStringLiteral("Field Day");
    // A set just saved becomes the chosen one, and that is what enables the delete button.
    QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
    ASSERT_TRUE(f.SetDeleteButton->isEnabled());

    dialogs.yesNoAnswer = false;
    QTest::mouseClick(f.SetDeleteButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].contains(QStringLiteral("「Field Day」")));
    EXPECT_TRUE(QFile::exists(Path("VARDIN.Field Day.ini")));

    dialogs.yesNoAnswer = true;
    QTest::mouseClick(f.SetDeleteButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 2);
    EXPECT_FALSE(QFile::exists(Path("VARDIN.Field Day.ini")));
    // Deleting leaves a .BAK behind, and the empty list below shows that such a file does not
    // count as a set.
    EXPECT_TRUE(QFile::exists(Path("VARDIN.Field Day.BAK")));
    EXPECT_EQ(f.SetsBox->count(), 0);
    EXPECT_FALSE(f.SetDeleteButton->isEnabled());
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

TEST_F(FormSetsTest, ANameNoFileCanHaveIsRefusedWithTheReason) {
    TForm1& f = CreateForm();
    // The name with the NUL is built with an explicit length of 6, because a conversion that stops
    // at the first NUL would shorten it to the valid name "ALL".
    const struct {
        QString name;
        QString said;
    } cases[] = {
        {QStringLiteral("ALL/JA"), QStringLiteral("「/」は使えません")},
        {QString::fromUtf16(u"ALL\0JA", 6), QStringLiteral("制御文字")},
        {QStringLiteral("Field Day."), QStringLiteral("末尾に「.」や空白は使えません")},
    };
    for (const auto& c : cases) {
        // Cleared for each row so that the size of 1 below counts only this name's message.
        errorBox.shown.clear();
        dialogs.setNameAnswer = c.name;
        QTest::mouseClick(f.SetSaveButton, Qt::LeftButton);
        ASSERT_EQ(errorBox.shown.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(errorBox.shown[0].contains(c.said)) << errorBox.shown[0].toStdString();
    }
    // Each name must be refused before anything is written, so the folder holds no files at all,
    // not even a partly written one.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(f.SetsBox->count(), 0);
}

// A set with a byte it cannot read gives what it could read and names the
// line, as VARDIN.ini does; a set that cannot be read says so in words about
// reading.
TEST_F(FormSetsTest, ASetWithABadLineLoadsNamingItAndAnUnreadableSetSaysWhy) {
    TForm1& f = CreateForm();
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable;
        QString said;  // in the status line when readable, else in the error box
    } rows[] = {
        {"Shift-JIS", "[zLog]\r\nContestName=ALL JA\r\nMemo=\xFF\r\nMyCall=JA1BAD\r\n", true,
         QStringLiteral("設定セット「Shift-JIS」3行目が読めません")},
        {"UTF-8", "\xEF\xBB\xBF[zLog]\nMemo=\x80\nContestName=ALL JA\nMyCall=JA1BAD\n", true,
         QStringLiteral("設定セット「UTF-8」2行目にUTF-8でない文字")},
        {"Unreadable", "[zLog]\r\nMyCall=JA1BAD\r\n", false,
         QStringLiteral("設定セット「Unreadable」を読めません（読み取りが許可されていません）")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Path(QStringLiteral("VARDIN.%1.ini").arg(row.name));
        WriteAll(path, row.bytes);
        // The order of the tests matters: chmod runs only for the unreadable row and only when not
        // root, for whom removing the permissions would change nothing. The row is skipped if the
        // file cannot be made unreadable.
        if (!row.readable &&
            (::geteuid() == 0 || ::chmod(path.toLocal8Bit().constData(), 0) != 0)) {
            SkipRow(row.name, "root reads any file");
            continue;
        }
        // Empties both boxes so that values left from the previous row cannot pass for ones loaded
        // from this set.
        PutText(f.Edit3, "");
        PutText(f.Edit6, "");
        errorBox.shown.clear();
        f.ShowSets();
        const int index = f.SetsBox->findText(row.name);
        ASSERT_GE(index, 0);
        f.SetsBox->setCurrentIndex(index);
        emit f.SetsBox->activated(index);
        if (row.readable) {
            EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
            EXPECT_EQ(f.Edit3->text(), "ALL JA");
            EXPECT_EQ(f.Edit6->text(), "JA1BAD");
            EXPECT_EQ(f.StaticText1->text(), row.said);
        } else {
            ASSERT_EQ(errorBox.shown.size(), 1);
            EXPECT_TRUE(errorBox.shown[0].startsWith(row.said)) << errorBox.shown[0].toStdString();
            // The box was emptied above and must still be empty, since a set that cannot be read
            // must change nothing here.
            EXPECT_EQ(f.Edit6->text(), "");
        }
    }
}

// Runs `answer` on the modal widget once it is open.
template <typename Widget, typename Answer>
void WhenOpen(Answer answer) {
    // A modal question blocks its caller, so the answer has to be scheduled beforehand and runs
    // inside the question's own event loop. The callable is copied into the timer's lambda because
    // WhenOpen has returned by then.
    QTimer::singleShot(50, [answer] {
        auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
        ASSERT_NE(widget, nullptr);
        answer(*widget);
    });
}

TEST_F(FormSetsTest, TheRealQuestionsTakeOnlyAnExplicitYesAndATypedName) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    // The other tests answer through the fixture's `dialogs`; this one opens the real Qt boxes.
    QtFormDialogs real;
    // Enter and Escape both keep the set: only "はい" replaces or deletes.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        WhenOpen<QMessageBox>([key](QMessageBox& box) { QTest::keyClick(&box, key); });
        EXPECT_FALSE(real.AskYesNo(&f, QStringLiteral("削除しますか？")));
    }
    // Filled while the box is open, as the button is not available once AskYesNo has returned, and
    // compared afterwards.
    QString yes;
    WhenOpen<QMessageBox>([&yes](QMessageBox& box) {
        yes = box.button(QMessageBox::Yes)->text();
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(real.AskYesNo(&f, QStringLiteral("削除しますか？")));
    EXPECT_EQ(yes, QStringLiteral("はい"));

    WhenOpen<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.comboBoxItems(), QStringList({"ALL JA", "Field Day"}));
        EXPECT_EQ(d.textValue(), "ALL JA");
        // This name is not among the items offered, so accepting it shows that the list also takes
        // typed names.
        d.setTextValue(QStringLiteral("6m and down"));
        d.accept();
    });
    EXPECT_EQ(real.AskSetName(&f, {"ALL JA", "Field Day"}, "ALL JA"), "6m and down");
    WhenOpen<QInputDialog>([](QInputDialog& d) { d.reject(); });
    // A cancelled question gives nullopt rather than an empty name, so callers can tell the two
    // apart.
    EXPECT_EQ(real.AskSetName(&f, {}, ""), std::nullopt);
}

}  // namespace
}  // namespace vardin::testing
