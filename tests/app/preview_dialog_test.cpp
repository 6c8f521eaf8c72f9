// The preview through the real window and the sample database: the button,
// the dialog's table against the file the conversion writes, the refresh
// after a change of the inputs, and the period that fills the range.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

#include "app/preview_dialog.h"
#include "fakes.h"
#include "formats/zlo_record.h"
#include "support/zlo_fields.h"

namespace vardin::testing {
namespace {

class PreviewDialogTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, Path("Hamlog.hdb")));
    }

    PreviewDialog& Open(TForm1& f) {
        f.show();
        f.PreviewButton->click();
        auto* dialog = f.findChild<PreviewDialog*>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    static QString Cell(const PreviewDialog& d, int row, int column) {
        return d.model->data(d.model->index(row, column)).toString();
    }
};

TEST_F(PreviewDialogTest, ButtonOpensTheSamplesQsosAsTheConversionWritesThem) {
    TForm1& f = CreateForm();
    f.RadioButton7->setChecked(true);  // search Rmks1 for the design's word
    PreviewDialog& d = Open(f);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    EXPECT_TRUE(d.databaseLine->text().startsWith(
        QStringLiteral("レコード数 50　最初のQSO 2024/06/15 21:00J　最後のQSO 2024/06/17 20:30J")))
        << d.databaseLine->text().toStdString();
    EXPECT_TRUE(d.countsLine->text().startsWith(
        QStringLiteral("変換されるQSO 48 件（スキップ: 検索外 2 件、削除 0 件、読めない 0 件）")))
        << d.countsLine->text().toStdString();
    ASSERT_EQ(d.model->rowCount(), 50);
    EXPECT_EQ(d.model->ProblemText(48), QStringLiteral("検索ワードなし"));
    EXPECT_EQ(d.model->ProblemText(49), QStringLiteral("検索ワードなし"));
    EXPECT_EQ(d.model->data(d.model->index(49, PreviewModel::kCall), Qt::BackgroundRole).isValid(),
              true);

    // The conversion of the same settings writes these 48 QSOs, in this order.
    dialogs.saveAnswer = Path("TEST.ZLO");
    f.Button4->click();
    const QByteArray file = ReadAll(Path("TEST.ZLO"));
    ASSERT_EQ(file.size(), 256 * 49);
    for (int row = 0; row < 48; ++row) {
        SCOPED_TRACE(row);
        const std::string_view record(file.constData() + 256 * (row + 1), 256);
        EXPECT_EQ(Cell(d, row, PreviewModel::kCall).toStdString(), ZloText(record, zlo::kCallSign));
        EXPECT_EQ(Cell(d, row, PreviewModel::kRcvd).toStdString(),
                  ZloText(record, zlo::kRcvdNumber));
        EXPECT_EQ(Cell(d, row, PreviewModel::kSent).toStdString(),
                  ZloText(record, zlo::kSentNumber));
        EXPECT_TRUE(d.model->ProblemText(row).isEmpty());
    }

    // Selected rows copy as tab-separated text.
    d.table->setFocus();
    d.table->selectRow(0);
    QTest::keySequence(d.table, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1\t24/06/15\t21:00J\tJA1YAA\t7M\tCW\t7012.0\t31M\t1001\t\t\n"));

    // Sorted by call sign through the header.
    d.table->sortByColumn(PreviewModel::kCall, Qt::AscendingOrder);
    QStringList calls;
    for (int row = 0; row < d.model->rowCount(); ++row) {
        calls << Cell(d, row, PreviewModel::kCall);
    }
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    EXPECT_EQ(calls.size(), 50);

    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(PreviewDialogTest, ReceivedColumnFollowsTheTopColumnAfterARefresh) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    ASSERT_EQ(d.model->rowCount(), 50);
    EXPECT_EQ(Cell(d, 0, PreviewModel::kRcvd), QStringLiteral("1001"));
    f.Edit7->setText(QStringLiteral("2"));  // ③ top
    // Typing only schedules the refresh.
    EXPECT_TRUE(d.refreshTimer->isActive());
    EXPECT_EQ(Cell(d, 0, PreviewModel::kRcvd), QStringLiteral("1001"));
    // While the window's conversion runs (here: its save dialog is open) a
    // refresh waits rather than running inside it.
    QString duringRun;
    dialogs.saveAnswer.reset();
    dialogs.whileSaveDialogOpen = [&] {
        d.refreshButton->click();
        duringRun = Cell(d, 0, PreviewModel::kRcvd);
    };
    f.Button4->click();
    EXPECT_EQ(duringRun, QStringLiteral("1001"));
    EXPECT_TRUE(d.refreshTimer->isActive());
    d.refreshButton->click();
    EXPECT_FALSE(d.refreshTimer->isActive());
    EXPECT_EQ(Cell(d, 0, PreviewModel::kRcvd), QStringLiteral("001"));
}

TEST_F(PreviewDialogTest, PeriodFillsTheRangeAndMarksTheRowsOutsideIt) {
    const struct {
        int zone;  // 0 Japan time, 1 UTC
        QDateTime since;
        QDateTime until;
    } cases[] = {
        {0, QDateTime(QDate(2024, 6, 16), QTime(0, 0), Qt::UTC),
         QDateTime(QDate(2024, 6, 16), QTime(9, 15), Qt::UTC)},
        {1, QDateTime(QDate(2024, 6, 15), QTime(15, 0), Qt::UTC),
         QDateTime(QDate(2024, 6, 16), QTime(0, 15), Qt::UTC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        TForm1& f = CreateForm();
        PreviewDialog& d = Open(f);
        d.zoneBox->setCurrentIndex(c.zone);
        d.sinceEdit->setDateTime(c.since);
        d.untilEdit->setDateTime(c.until);
        d.periodButton->click();
        // 00:03 Japan time on the 16th is record 25; the DX QSO at 00:15 UTC
        // (09:15 Japan time) record 49.
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("25"));
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("49"));
        ASSERT_EQ(d.model->rowCount(), 25);
        EXPECT_EQ(Cell(d, 0, PreviewModel::kCall), QStringLiteral("JA1MMM"));
        for (int row = 0; row < 25; ++row) {
            EXPECT_TRUE(d.model->ProblemText(row).isEmpty()) << row;
        }
        // An earlier end leaves the range as it is and marks the rows after it.
        d.untilEdit->setDateTime(c.until.addSecs(-75 * 60));  // 08:00 Japan time
        int outside = 0;
        for (int row = 0; row < 25; ++row) {
            outside += d.model->ProblemText(row) == QStringLiteral("期間外") ? 1 : 0;
        }
        EXPECT_EQ(outside, 6);
        EXPECT_EQ(d.model->ProblemText(24), QStringLiteral("期間外"));
        form.reset();
    }
}

TEST_F(PreviewDialogTest, LongPreviewShowsProgressAndStopsOnCancel) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    ASSERT_EQ(d.model->rowCount(), 50);
    // Every look at the clock is a tenth of a second later: the run's pacing
    // shows the progress after half a second, then the user cancels.
    auto now = std::chrono::steady_clock::time_point{};
    d.paceClock = [&now] { return now += std::chrono::milliseconds(100); };
    bool sawProgress = false;
    std::function<void()> watch = [&] {
        if (d.progressBar->isVisible() && d.cancelButton->isVisible()) {
            sawProgress = true;
            d.cancelButton->click();
        } else {
            QTimer::singleShot(0, &d, watch);
        }
    };
    QTimer::singleShot(0, &d, watch);
    d.refreshButton->click();
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(d.progressBar->isVisible());
    EXPECT_GT(d.model->rowCount(), 0);
    EXPECT_LT(d.model->rowCount(), 50);
    EXPECT_TRUE(d.countsLine->text().endsWith(QStringLiteral("中止しました: 途中までの結果です")))
        << d.countsLine->text().toStdString();
}

}  // namespace
}  // namespace vardin::testing
