// The JARL e-log from the window: a missing summary value asked for in the
// summary dialog, and the hand-off to JARL's upload page after the write.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/summary_dialog.h"
#include "fakes.h"
#include "hamlog_writer.h"
#include "settings/setting_table.h"
#include "support/jarl_examples.h"

namespace vardin::testing {
namespace {

// Drives the main window through the e-log steps with fake dialogs and a temporary program folder.
// Each test has its settings file in place before CreateForm, presses Button4 or triggers the
// summary action, then reads back what the fakes recorded and what landed on disk. Changed
// settings are checked in VARDIN.ini only after FormClose. Two tests also build the real
// SummaryDialog, because the fake one never touches its fields.
constexpr const char* kPage = "https://contest.jarl.org/upload";

class ElogWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteDatabase(kAllJaExample);
        // Every value the e-log needs but NAME.
        WriteAll(SettingsPath(),
                 "[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\nSendCols=8\r\n"
                 "[zLog]\r\nMyCall=JA1ZLO\r\n"
                 "[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n"
                 "[Summary]\r\nADDRESS=Tokyo\r\nEMAIL=ja1zlo@example.jp\r\nPOWER=100\r\n"
                 "SIGNATURE=JA1ZLO\r\n");
        dialogs.saveAnswer = Path("ALLJA.TXT");
    }
    QString Elog() const { return Path("ALLJA.TXT"); }
};

TEST_F(ElogWindowTest, MissingValueIsAskedAndKept) {
    TForm1& f = CreateForm();
    // The fake answers yes unless told otherwise.
    dialogs.yesNoAnswer = false;  // no hand-off here
    SummaryValues given;
    dialogs.summaryAnswer = std::nullopt;
    f.Button4->click();
    // Cancelled: the refusal as before, nothing written.
    ASSERT_EQ(dialogs.summaryNotes.size(), 1);
    // The spaces around NAME keep a longer key that merely contains it from matching.
    EXPECT_TRUE(dialogs.summaryNotes[0].contains(QStringLiteral(" NAME ")))
        << dialogs.summaryNotes[0].toStdString();
    EXPECT_EQ(dialogs.summaryShown[0].Address, "Tokyo");  // prefilled
    ASSERT_EQ(errorBox.shown.size(), 1);
    EXPECT_TRUE(errorBox.shown[0].contains(QStringLiteral("[Summary] NAME")))
        << errorBox.shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(Elog()));

    // The fake puts the answer in place of the whole summary, so this starts from the values
    // shown. A fresh SummaryValues would blank ADDRESS and the other required values.
    given = dialogs.summaryShown[0];
    given.Name = "Taro Yamada";
    dialogs.summaryAnswer = given;
    f.Button4->click();
    // Still the one box from the cancelled click; the second click added none.
    EXPECT_EQ(errorBox.shown.size(), 1);
    EXPECT_TRUE(ReadAll(Elog()).contains("<NAME>Taro Yamada</NAME>\r\n"));
    f.FormClose();
    EXPECT_TRUE(ReadAll(SettingsPath()).contains("NAME=Taro Yamada\r\n"));
}

TEST_F(ElogWindowTest, HandOffCopiesTheFileAndOpensThePage) {
    // Accepted with a working browser, accepted with one that fails, and declined. Declined with a
    // failing browser is left out, since no page is opened then.
    const struct {
        bool wanted;
        bool openerFails;
    } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wanted << c.openerFails);
        // Replaces the fixture's settings with a set that includes NAME, so the run gets to the
        // hand-off without the summary dialog.
        WriteAll(SettingsPath(),
                 "[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\nSendCols=8\r\n"
                 "[zLog]\r\nMyCall=JA1ZLO\r\n[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n"
                 "[Summary]\r\nNAME=Taro\r\nADDRESS=Tokyo\r\nEMAIL=a@example.jp\r\n"
                 "POWER=100\r\nSIGNATURE=JA1ZLO\r\n");
        // The fake's lists grow over the rounds; without clearing them the count of one question
        // below would fail in the second round.
        dialogs.informations.clear();
        dialogs.yesNoQuestions.clear();
        dialogs.openedUrls.clear();
        dialogs.yesNoAnswer = c.wanted;
        dialogs.openUrlFails = c.openerFails;
        // The clipboard outlives the window, so a known text is needed to show that a declined
        // hand-off left it alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        TForm1& f = CreateForm();
        f.Button4->click();
        ASSERT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join('\n').toStdString();
        ASSERT_EQ(dialogs.yesNoQuestions.size(), 1);
        EXPECT_TRUE(dialogs.yesNoQuestions[0].contains(QString::fromUtf8(kPage)));
        const QByteArray written = ReadAll(Elog());
        ASSERT_TRUE(written.startsWith("<SUMMARYSHEET VERSION=R2.1>\r\n"));
        // Other notes may be in the list too, so it is searched for this text rather than counted.
        const bool notOpened = std::any_of(
            dialogs.informations.begin(), dialogs.informations.end(),
            [](const QString& text) { return text.contains(QStringLiteral("開けませんでした")); });
        if (c.wanted) {
            // The file holds Shift-JIS bytes while the clipboard holds Unicode, so the bytes are
            // decoded before comparing.
            EXPECT_EQ(QGuiApplication::clipboard()->text(),
                      QString::fromStdString(SjisToUtf8Lossy(written.toStdString())));
            // The fake records the address before it reports failure, so this holds for the
            // failing round as well.
            EXPECT_EQ(dialogs.openedUrls, QStringList{QString::fromUtf8(kPage)});
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            EXPECT_TRUE(dialogs.openedUrls.isEmpty());
        }
        EXPECT_EQ(notOpened, c.openerFails);
        // CreateForm builds the new window before its assignment drops the old one. Resetting here
        // keeps two windows from existing at once; f dangles from this point on.
        form.reset();
    }
}

TEST_F(ElogWindowTest, ContestRowOpensTheDialogAndItHoldsEverySummaryRow) {
    TForm1& f = CreateForm();
    auto* action = f.ContestPanel->findChild<QAction*>(QStringLiteral("SummaryAction"));
    ASSERT_NE(action, nullptr);
    // With ActionsContextMenu Qt builds the right-click menu from the widget's own actions, so
    // each of the three needs both the action and the policy.
    for (const QWidget* row :
         {static_cast<QWidget*>(f.ContestPanel), static_cast<QWidget*>(f.RulesBox),
          static_cast<QWidget*>(f.CategoryBox)}) {
        EXPECT_TRUE(row->actions().contains(action)) << row->objectName().toStdString();
        EXPECT_EQ(row->contextMenuPolicy(), Qt::ActionsContextMenu);
    }
    SummaryValues given;
    given.Name = Sjis(QStringLiteral("山田 太郎"));
    dialogs.summaryAnswer = given;
    action->trigger();
    ASSERT_EQ(dialogs.summaryShown.size(), 1);
    // Recorded before the answer is applied, so this is the 100 from the settings file and not the
    // empty Power in given.
    EXPECT_EQ(dialogs.summaryShown[0].Power, "100");
    f.FormClose();
    EXPECT_TRUE(ReadAll(SettingsPath()).contains("NAME=" + QByteArray::fromStdString(given.Name)));

    // The real dialog: one box per [Summary] row, the values in and out.
    SummaryValues current;
    current.Address = Sjis(QStringLiteral("東京都"));
    ConversionSettings currentSettings;
    currentSettings.Summary = current;
    SummaryDialog dialog(nullptr, QStringLiteral("note"), currentSettings);
    int rows = 0;
    // Walking the settings table makes a new [Summary] row without a box of the same name fail
    // here.
    for (const Setting& setting : AllSettings()) {
        if (setting.section != "Summary") {
            continue;
        }
        ++rows;
        auto* box = dialog.findChild<QLineEdit*>(
            QString::fromUtf8(setting.name.data(), qsizetype(setting.name.size())));
        ASSERT_NE(box, nullptr) << setting.name;
    }
    // A fixed count keeps the loop from passing when it matches no rows.
    EXPECT_EQ(rows, 16);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("ADDRESS"))->text(),
              QStringLiteral("東京都"));
    dialog.findChild<QLineEdit*>(QStringLiteral("OATH"))->setText(QStringLiteral("誓います"));
    const SummaryValues out = dialog.Values().Summary;
    EXPECT_EQ(out.Address, current.Address);
    EXPECT_EQ(out.Oath, Sjis(QStringLiteral("誓います")));
}

// The series rule has no box on the main form: the summary dialog shows and
// edits it, and the window keeps it as it keeps the summary.
TEST_F(ElogWindowTest, SummaryDialogHoldsTheSeriesRule) {
    WriteAll(SettingsPath(),
             "[Hamlog]\r\nSeriesStrSel=1\r\nSeriesTop=5\r\nSeriesCols=4\r\n"
             "[Contest]\r\nRules=ALLJA\r\nCategory=XM2M\r\n");
    TForm1& f = CreateForm();
    // An empty summary is still an acceptance. The fake replaces only the Summary part, so the
    // series values come back as the window passed them.
    dialogs.summaryAnswer = SummaryValues{};
    f.ContestPanel->findChild<QAction*>(QStringLiteral("SummaryAction"))->trigger();
    ASSERT_EQ(dialogs.summaryInputs.size(), 1u);
    EXPECT_EQ(dialogs.summaryInputs[0].SeriesStrSel, 1);
    EXPECT_EQ(dialogs.summaryInputs[0].SeriesTop, "5");
    f.FormClose();
    const QByteArray saved = ReadAll(SettingsPath());
    // One string for all three lines also checks their order and that nothing stands between them.
    EXPECT_TRUE(saved.contains("SeriesStrSel=1\r\nSeriesTop=5\r\nSeriesCols=4\r\n"))
        << saved.data();

    ConversionSettings current = dialogs.summaryInputs[0];
    SummaryDialog dialog(nullptr, QString(), current);
    auto* field = dialog.findChild<QComboBox*>(QStringLiteral("SeriesStrSel"));
    ASSERT_NE(field, nullptr);
    // The list index is the stored number itself: SeriesStrSel=1 selects entry 1.
    EXPECT_EQ(field->currentIndex(), 1);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("SeriesTop"))->text(),
              QStringLiteral("5"));
    field->setCurrentIndex(0);
    dialog.findChild<QLineEdit*>(QStringLiteral("SeriesCols"))->setText(QStringLiteral("3"));
    const ConversionSettings out = dialog.Values();
    EXPECT_EQ(out.SeriesStrSel, 0);
    EXPECT_EQ(out.SeriesTop, "5");
    EXPECT_EQ(out.SeriesCols, "3");
    // The expected result is the input with just the two edits made above, so comparing whole
    // structs also catches a field the dialog changed or dropped by itself.
    current.SeriesStrSel = 0;
    current.SeriesCols = "3";
    EXPECT_EQ(out, current);
}

}  // namespace
}  // namespace vardin::testing
