// The contest chosen in the window: the preview's rows and table and the
// box after the run give the score --list gives, on JARL's ALL JA example.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/preview_dialog.h"
#include "fakes.h"
#include "hamlog_writer.h"
#include "support/jarl_examples.h"

namespace vardin::testing {
namespace {

class ContestWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteDatabase(kAllJaExample);
        // Received in Rmks1, sent in Rmks2, every record.
        WriteAll(SettingsPath(),
                 "[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\nSendCols=8\r\n"
                 "[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n");
    }
};

TEST_F(ContestWindowTest, PreviewAndRunGiveTheExamplesScore) {
    TForm1& f = CreateForm();
    EXPECT_EQ(f.RulesBox->currentText(), QStringLiteral("ALLJA"));
    EXPECT_EQ(f.CategoryBox->currentText(), QStringLiteral("XAM"));
    EXPECT_GE(f.RulesBox->findText(QStringLiteral("ACAG")), 0);
    EXPECT_EQ(f.CategoryBox->count(), 70);  // ALL JA's categories, CHECKLOG included

    f.show();
    f.PreviewButton->click();
    auto* d = f.findChild<PreviewDialog*>();
    ASSERT_NE(d, nullptr);
    while (d->Busy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    ASSERT_EQ(d->model->rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        const QString scored =
            d->model->data(d->model->index(row, PreviewModel::kMultiplier)).toString() + " " +
            d->model->data(d->model->index(row, PreviewModel::kPoints)).toString();
        EXPECT_EQ(scored.toStdString(), kAllJaScored[row]) << row;
    }
    EXPECT_TRUE(d->scoreText->text().endsWith(QStringLiteral("得点 36")))
        << d->scoreText->text().toStdString();
    EXPECT_TRUE(
        d->notesText->text().contains(QStringLiteral("重複QSO（同じ局・同じバンド）が 1 件")))
        << d->notesText->text().toStdString();

    dialogs.saveAnswer = Path("TEST.ZLO");
    f.Button4->click();
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations[0].endsWith(QStringLiteral("得点 36")))
        << dialogs.informations[0].toStdString();

    // No contest: no score, no score columns.
    f.RulesBox->setCurrentIndex(0);
    d->Refresh();
    while (d->Busy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(d->model->columnCount(), PreviewModel::kProblem + 1);
    EXPECT_FALSE(d->scoreText->isVisible());
}

}  // namespace
}  // namespace vardin::testing
