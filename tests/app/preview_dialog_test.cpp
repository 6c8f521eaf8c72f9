// The preview through the real window and the sample database: the button,
// the dialog's table against the file the conversion writes, the refresh
// after a change of the inputs, the period that fills the range, the work on
// its own thread against the window's conversion, and the table as a contest
// log (its place, its columns, the duplicates zLog will count).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/preview_dialog.h"
#include "fakes.h"
#include "formats/zlo_record.h"
#include "hamlog_writer.h"
#include "support/jarl_examples.h"
#include "support/qsos.h"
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
        WaitIdle(*dialog);
        return *dialog;
    }

    // Until the work under way (and any it starts when it ends) is shown.
    static void WaitIdle(const PreviewDialog& d) {
        while (d.Busy()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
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
    // A record left out still shows which QSO it is.
    EXPECT_EQ(Cell(d, 48, PreviewModel::kDate), QStringLiteral("24/06/16"));
    EXPECT_EQ(Cell(d, 48, PreviewModel::kTime), QStringLiteral("00:15U"));
    EXPECT_EQ(Cell(d, 48, PreviewModel::kCall), QStringLiteral("KH6/W1AW"));
    EXPECT_EQ(Cell(d, 48, PreviewModel::kBand), QString());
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
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("番号\t日付\t時刻\tコール\tバンド\tモード\t周波数 (kHz)\t送信ナンバー\t"
                       "受信ナンバー\tメモ\t問題\n"
                       "1\t24/06/15\t21:00J\tJA1YAA\t7M\tCW\t7012.0\t31M\t1001\t\t\n"));
    // Single cells copy as they are.
    d.table->selectionModel()->select(d.model->index(0, PreviewModel::kCall),
                                      QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(d.table, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("JA1YAA\n"));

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
    WaitIdle(d);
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
        WaitIdle(d);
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
    // Every look at the clock is a tenth of a second later: the pacing shows
    // the progress after half a second. From the tenth look on, the worker
    // waits for the user's cancel, so the dialog must answer meanwhile.
    auto now = std::chrono::steady_clock::time_point{};
    int looks = 0;
    d.paceClock = [&] {
        if (++looks >= 10) {
            while (!d.WorkCancelled()) {
                std::this_thread::yield();
            }
        }
        return now += std::chrono::milliseconds(100);
    };
    d.refreshButton->click();
    while (!d.cancelButton->isVisible()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    EXPECT_TRUE(d.progressBar->isVisible());
    EXPECT_TRUE(d.Busy());
    d.cancelButton->click();
    WaitIdle(d);
    EXPECT_FALSE(d.progressBar->isVisible());
    EXPECT_GT(d.model->rowCount(), 0);
    EXPECT_LT(d.model->rowCount(), 50);
    EXPECT_TRUE(d.countsLine->text().endsWith(QStringLiteral("中止しました: 途中までの結果です")))
        << d.countsLine->text().toStdString();
}

TEST_F(PreviewDialogTest, ConvertingDuringARefreshStopsItFirstAndRefreshesAfter) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    ASSERT_EQ(Cell(d, 0, PreviewModel::kRcvd), QStringLiteral("1001"));
    f.Edit7->setText(QStringLiteral("2"));  // ③ top: the next preview shows "001"
    // The worker holds inside its record walk until it is cancelled.
    std::atomic<bool> walking{false};
    d.paceClock = [&] {
        walking = true;
        while (!d.WorkCancelled()) {
            std::this_thread::yield();
        }
        return std::chrono::steady_clock::time_point{};
    };
    d.refreshButton->click();
    while (!walking) {
        std::this_thread::yield();
    }
    d.paceClock = nullptr;  // for the refresh after the run

    bool previewBusyDuringRun = true;
    dialogs.saveAnswer = Path("TEST.ZLO");
    dialogs.whileSaveDialogOpen = [&] { previewBusyDuringRun = d.Busy(); };
    f.Button4->click();
    EXPECT_FALSE(previewBusyDuringRun);
    EXPECT_EQ(dialogs.saveDialogCalls, 1);
    EXPECT_EQ(ReadAll(Path("TEST.ZLO")).size(), 256 * 51);
    // The cancelled preview is never shown; the one after the run is.
    EXPECT_TRUE(d.Busy());
    WaitIdle(d);
    EXPECT_EQ(d.model->rowCount(), 50);
    EXPECT_EQ(Cell(d, 0, PreviewModel::kRcvd), QStringLiteral("001"));
    EXPECT_FALSE(d.countsLine->text().contains(QStringLiteral("中止")));
    EXPECT_EQ(dialogs.saveDialogCalls, 1);
}

TEST_F(PreviewDialogTest, ClosingTheWindowStopsThePreviewUnderWay) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    std::atomic<bool> walking{false};
    d.paceClock = [&] {
        walking = true;
        while (!d.WorkCancelled()) {
            std::this_thread::yield();
        }
        return std::chrono::steady_clock::time_point{};
    };
    d.refreshButton->click();
    while (!walking) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(d.Busy());
    form.reset();  // the dialog goes with the window
}

TEST_F(PreviewDialogTest, ClosedPreviewStartsNoNewWork) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    std::atomic<bool> walking{false};
    const auto holdUntilCancelled = [&] {
        walking = true;
        while (!d.WorkCancelled()) {
            std::this_thread::yield();
        }
        return std::chrono::steady_clock::time_point{};
    };
    bool startedWhileClosed = false;
    const auto noteStart = [&] {
        startedWhileClosed = true;
        return std::chrono::steady_clock::time_point{};
    };
    const auto holdAWalk = [&] {
        d.paceClock = holdUntilCancelled;
        walking = false;
        d.refreshButton->click();
        while (!walking) {
            std::this_thread::yield();
        }
        d.paceClock = noteStart;
    };

    // A refresh asked for during the work is dropped with it on closing.
    holdAWalk();
    d.refreshButton->click();
    d.close();
    WaitIdle(d);
    EXPECT_FALSE(startedWhileClosed);

    // ⑧ stops the work of a closed preview and makes none after the run.
    d.show();
    d.paceClock = nullptr;
    d.refreshButton->click();
    WaitIdle(d);
    holdAWalk();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    dialogs.saveAnswer.reset();  // the run ends at its save dialog
    f.Button4->click();
    EXPECT_FALSE(d.Busy());
    WaitIdle(d);
    EXPECT_FALSE(startedWhileClosed);

    // Opened again, it is made again.
    d.paceClock = nullptr;
    f.PreviewButton->click();
    EXPECT_TRUE(d.Busy());
    WaitIdle(d);
    EXPECT_EQ(d.model->rowCount(), 50);
}

TEST_F(PreviewDialogTest, PeriodOfADatabaseThatCannotBeOpenedSaysSo) {
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    ASSERT_TRUE(QFile::remove(Path("Hamlog.hdb")));
    d.periodButton->click();
    WaitIdle(d);
    EXPECT_TRUE(d.countsLine->text().startsWith(QStringLiteral("HAMLOGデータベースを開けません: ")))
        << d.countsLine->text().toStdString();
    EXPECT_TRUE(d.countsLine->text().contains(Path("Hamlog.hdb")));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("1"));  // the range as it was
}

// On the screen the test program runs on (the offscreen platform, given
// each size and scale of a table of screens by the test's registration): the
// preview lies wholly on the screen, shows at least 12 rows and every column
// up to the received number whole with its notes shown (and a text format's
// lines), and stands beside the window where the screen has room for it.
TEST_F(PreviewDialogTest, OpensOnTheScreenShowingTheTableWithColumnsAsWideAsTheirContent) {
    // The first start's settings (zLog's format), and a text format with its
    // file's pane under the rows.
    const char* const outputs[] = {nullptr, "LOG.TXT"};
    for (const char* output : outputs) {
        SCOPED_TRACE(output != nullptr ? output : "first start");
        if (output != nullptr) {
            WriteAll(SettingsPath(), "[zLog]\r\nOutputFilename=" + Path(output).toUtf8() + "\r\n");
        }
        TForm1& f = CreateForm();
        const QRect screen = f.screen()->availableGeometry();
        f.show();
        f.move(screen.center() -
               QPoint(f.frameGeometry().width() / 2, f.frameGeometry().height() / 2));
        PreviewDialog& d = Open(f);
        ASSERT_FALSE(d.notesText->text().isEmpty());  // "MY CALL" is said
        EXPECT_TRUE(screen.contains(d.frameGeometry()))
            << screen.width() << "x" << screen.height() << " " << d.frameGeometry().x() << ","
            << d.frameGeometry().y() << " " << d.frameGeometry().width() << "x"
            << d.frameGeometry().height();
        const QHeaderView* header = d.table->horizontalHeader();
        const int rowHeight = d.table->verticalHeader()->defaultSectionSize();
        EXPECT_GE(d.table->viewport()->height() / rowHeight, 12);
        EXPECT_LE(header->sectionViewportPosition(PreviewModel::kRcvd) +
                      header->sectionSize(PreviewModel::kRcvd),
                  d.table->viewport()->width());
        if (screen.width() - f.frameGeometry().width() >= 2 * 860) {
            // Room for the whole preview on either side: none of the window covered.
            EXPECT_FALSE(d.frameGeometry().intersects(f.frameGeometry()));
        }

        // Every column fits its content and header; at the dialog's own size the
        // last one, the problems, starts in view and takes the rest.
        d.resize(860, 520);
        QCoreApplication::processEvents();
        const QAbstractItemView* view = d.table;  // where the content's width is public
        int before = 0;
        for (int column = 0; column < PreviewModel::kProblem; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(d.table->columnWidth(column), view->sizeHintForColumn(column));
            EXPECT_GE(d.table->columnWidth(column), header->sectionSizeHint(column));
            before += d.table->columnWidth(column);
        }
        // Sized to content, the time column is narrower than the call column.
        EXPECT_LT(d.table->columnWidth(PreviewModel::kTime),
                  d.table->columnWidth(PreviewModel::kCall));
        const int viewport = d.table->viewport()->width();
        EXPECT_LT(before, viewport);
        EXPECT_EQ(before + d.table->columnWidth(PreviewModel::kProblem), viewport);
        EXPECT_EQ(d.fileText->isVisible(), output != nullptr);
        form.reset();
    }
}

TEST_F(PreviewDialogTest, MarksTheQsosZLogCountsAsDuplicates) {
    using testing::TableQso;
    const std::vector<hamlog_writer::Qso> qsos = {
        TableQso("JA1ABC", 2024, 6, 15, 21, 0, "7.012", "CW", "1"),
        TableQso("JA1ABC/1", 2024, 6, 15, 21, 1, "7.015", "CW", "2"),  // dupe of 1
        TableQso("JA1ABC", 2024, 6, 15, 21, 2, "7.1", "SSB", "3"),     // another mode
        TableQso("JA1ABC", 2024, 6, 15, 21, 3, "7.1", "FM", "4"),      // phone again: dupe of 3
        TableQso("KH6/JE3HHT", 2024, 6, 15, 21, 4, "14.025", "CW", "5"),
        TableQso("KH6/JE3HHT", 2024, 6, 15, 21, 5, "14.03", "CW", "6"),  // dupe of 5
        TableQso("KH6/JE3HHX", 2024, 6, 15, 21, 6, "14.03", "CW", "7"),
        TableQso("JA1ABC", 2024, 6, 15, 21, 7, "3.5", "CW", "8"),  // another band
    };
    QFile::remove(Path("Hamlog.hdb"));
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    ASSERT_EQ(d.model->rowCount(), 8);
    const QString expected[] = {
        "",
        "重複（最初は番号 1）",
        "別モードで交信済み（番号 1）",
        "重複（最初は番号 3）",
        "",
        "重複（最初は番号 5）",
        "",
        "",
    };
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(d.model->ProblemText(row), expected[row]) << row;
        EXPECT_EQ(
            d.model->data(d.model->index(row, PreviewModel::kCall), Qt::BackgroundRole).isValid(),
            !expected[row].isEmpty())
            << row;
    }
    EXPECT_TRUE(
        d.notesText->text().contains(QStringLiteral("zLogで重複となるQSO 3 件（番号 2, 4, 6）")))
        << d.notesText->text().toStdString();
    // A duplicate outside the period says both.
    d.sinceEdit->setDateTime(QDateTime(QDate(2024, 6, 15), QTime(21, 2), Qt::UTC));
    EXPECT_EQ(d.model->ProblemText(1), QStringLiteral("期間外、重複（最初は番号 1）"));
    // zLog never opens a text format's file: its notes say nothing of zLog's marks.
    form.reset();
    WriteAll(SettingsPath(), "[zLog]\r\nOutputFilename=" + Path("T.cbr").toUtf8() + "\r\n");
    PreviewDialog& text = Open(CreateForm());
    ASSERT_EQ(text.model->rowCount(), 8);
    EXPECT_FALSE(text.notesText->text().contains(QStringLiteral("zLog")))
        << text.notesText->text().toStdString();
}

// A text format's file under the rows: the rows selected show the lines it
// gets for their QSOs, in the file's order whatever the table's, and with
// none selected its start, each as vardin-convert --list --format prints
// the file for the same settings; zLog's own formats have no such pane.
TEST_F(PreviewDialogTest, ShowsTheLinesTheFileGetsForTheSelectedRows) {
    QFile::remove(Path("Hamlog.hdb"));
    WriteDatabase(kAllJaExample);
    // The day the e-log's summary is dated, in Japan.
    const auto japanDay = [] { return QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date(); };
    const struct {
        const char* output;
        const char* format;  // --format; null: a format of zLog's
    } cases[] = {{"ALLJA.TXT", "jarl"}, {"ALLJA.CBR", "cabrillo"}, {"ALLJA.ZLO", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        WriteAll(SettingsPath(),
                 "[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\nSendCols=8\r\n"
                 "[zLog]\r\nMyCall=7K6ABC\r\nZlogVersion=2\r\nOutputFilename=" +
                     Path(c.output).toUtf8() +
                     "\r\n[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n"
                     "[Summary]\r\nNAME=Ichiro\r\nADDRESS=Tokyo\r\nEMAIL=7k6abc@example.jp\r\n"
                     "POWER=50\r\nSIGNATURE=Ichiro\r\n");
        const QDate dayBefore = japanDay();
        TForm1& f = CreateForm();
        PreviewDialog& d = Open(f);
        ASSERT_EQ(d.model->rowCount(), 7);
        if (c.format == nullptr) {
            EXPECT_FALSE(d.fileText->isVisible());
            EXPECT_FALSE(d.fileTitle->isVisible());
            form.reset();
            continue;
        }
        EXPECT_TRUE(d.fileText->isVisible());
        EXPECT_TRUE(d.fileText->isReadOnly());

        QProcess list;
        list.start(QStringLiteral(VARDIN_CONVERT),
                   {"--hamlog", Folder(), "--list", "--format", c.format});
        ASSERT_TRUE(list.waitForFinished(30000));
        ASSERT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
        QStringList file = QString::fromUtf8(list.readAllStandardOutput()).split('\n');
        ASSERT_EQ(file.takeLast(), QString());  // the last line's end
        // Seven QSO lines, then the one that ends the file.
        ASSERT_GT(file.size(), 8);
        QStringList head = file.mid(0, file.size() - 8);
        const QStringList lines = file.mid(file.size() - 8, 7);

        // Nothing selected: the file's start. The summary's date is the day
        // of writing: it may differ only when the day changed in between.
        EXPECT_EQ(d.fileTitle->text(),
                  QStringLiteral("書き込まれるファイルの先頭（QSOの行を選ぶと、そのQSOの行）"));
        QStringList shownHead = d.fileText->toPlainText().split('\n');
        if (japanDay() != dayBefore) {
            shownHead.replaceInStrings(QRegularExpression("^<DATE>.*"), QString());
            head.replaceInStrings(QRegularExpression("^<DATE>.*"), QString());
        }
        EXPECT_EQ(shownHead, head);

        // Rows picked out of order, and again with the table sorted the other
        // way round: the lines in the file's order.
        const auto select = [&d](std::initializer_list<int> numbers) {
            d.table->clearSelection();
            for (int row = 0; row < d.model->rowCount(); ++row) {
                if (std::find(numbers.begin(), numbers.end(),
                              Cell(d, row, PreviewModel::kNumber).toInt()) != numbers.end()) {
                    d.table->selectionModel()->select(
                        d.model->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
            }
        };
        select({5, 2});
        EXPECT_EQ(d.fileTitle->text(),
                  QStringLiteral("選んだQSO 2 件の、書き込まれる行（ファイルの順）"));
        EXPECT_EQ(d.fileText->toPlainText(), lines[1] + "\n" + lines[4]);
        d.table->sortByColumn(PreviewModel::kNumber, Qt::DescendingOrder);
        select({7, 1, 3});
        EXPECT_EQ(d.fileText->toPlainText(), lines[0] + "\n" + lines[2] + "\n" + lines[6]);
        d.table->clearSelection();
        EXPECT_EQ(d.fileText->toPlainText().split('\n').size(), head.size());
        form.reset();
    }

    // No summary values: the pane says the file would not be written, and why.
    WriteAll(SettingsPath(),
             "[Hamlog]\r\nSearchSel=2\r\n[zLog]\r\nMyCall=7K6ABC\r\nOutputFilename=" +
                 Path("ALLJA.TXT").toUtf8() + "\r\n[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n");
    PreviewDialog& d = Open(CreateForm());
    EXPECT_TRUE(d.fileText->isVisible());
    EXPECT_EQ(d.fileText->toPlainText(),
              QStringLiteral("このままではファイルは書かれません: JARL電子ログのサマリーに ADDRESS "
                             "がありません（[Summary] ADDRESS）"));
}

// One table, one rule: vardin-convert --list over the same database and
// settings gives the preview's rows, problem column and notes, word for word.
TEST_F(PreviewDialogTest, ListGivesThePreviewsRowsProblemsAndNotes) {
    using testing::TableQso;
    const std::vector<hamlog_writer::Qso> qsos = {
        TableQso("JA1ABC", 2024, 6, 15, 21, 0, "7.074", "FT4", "1"),
        TableQso("JA1ABC", 2024, 6, 15, 21, 1, "7.041", "FT8", "2"),   // dupe of 1
        TableQso("JA1ABC", 2024, 6, 15, 21, 2, "7.012", "RTTY", "3"),  // other group
        TableQso("JA\x93\x8C", 2024, 6, 15, 21, 3, "7.01", "CW", "4"),
        TableQso("JA\x93\x8C/1", 2024, 6, 15, 21, 4, "7.01", "CW", "5"),      // not a dupe
        TableQso("JA1ABC/1/QRPP", 2024, 6, 15, 21, 5, "7.012", "RTTY", "6"),  // cut, dupe of 3
        TableQso("JA1DDD", 2024, 6, 15, 21, 6, "4,36", "CW", "7"),            // no band
        TableQso("JA1EEE", 2024, 6, 15, 21, 7, "24G", "SSB", "8"),            // zLog 3: 24G
    };
    QFile::remove(Path("Hamlog.hdb"));
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    PreviewDialog& d = Open(f);
    QStringList shown;
    for (int row = 0; row < d.model->rowCount(); ++row) {
        shown << Cell(d, row, PreviewModel::kNumber) + "\t" + d.model->ProblemText(row);
    }
    const QStringList expected = {
        "1\t",
        "2\t重複（最初は番号 1）",
        "3\t別モードで交信済み（番号 1）",
        "4\t",
        "5\t",
        "6\t重複（最初は番号 3）、コールサインを 12 バイトに切り詰め",
        "7\tバンドなし（zLogでの表示: zLog 2: 10G+, zLog 3: 10.1G）",
        "8\tzLog 3 では 24G SSB",
    };
    EXPECT_EQ(shown, expected);

    QProcess list;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    list.setProcessEnvironment(environment);
    list.start(QStringLiteral(VARDIN_CONVERT), {"--hamlog", Folder(), "--list"});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    const QStringList out =
        QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList listed;
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QStringList cells = out[i].split('\t');
        ASSERT_EQ(cells.size(), 11) << out[i].toStdString();
        listed << cells.front() + "\t" + cells.back();
    }
    EXPECT_EQ(listed, expected);
    // The notes, after the counts line, as the preview shows them.
    QStringList err =
        QString::fromUtf8(list.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(err.isEmpty());
    err.removeFirst();
    EXPECT_EQ(err, d.notesText->text().split('\n'));
    EXPECT_TRUE(
        d.notesText->text().contains(QStringLiteral("zLogで重複となるQSO 2 件（番号 2, 6）")))
        << d.notesText->text().toStdString();
}

// A text format's rows name the band and mode as its file writes them,
// give the frequency whole and no memo (none of them writes one), in the
// preview and in vardin-convert --list alike; zLog's own formats keep zLog's.
TEST_F(PreviewDialogTest, TextFormatsRowsNameTheirOwnBandsAndModes) {
    using testing::TableQso;
    QFile::remove(Path("Hamlog.hdb"));
    WriteDatabase({
        TableQso("JA1AAA", 2024, 6, 15, 21, 0, "24G", "SSB", "1"),
        TableQso("JA1BBB", 2024, 6, 15, 21, 1, "430.1", "FM", "2"),
        TableQso("JA1CCC", 2024, 6, 15, 21, 2, "7.074", "FT4", "3"),
        TableQso("JA1DDD", 2024, 6, 15, 21, 3, "1295", "DV", "4"),
        TableQso("JA1EEE", 2024, 6, 15, 21, 4, "135G", "CW", "5"),
        TableQso("JA1FFF", 2024, 6, 15, 21, 5, "4,36", "ssb", "6"),  // no band
    });
    // Each row: band, mode, frequency in kHz, memo.
    const struct {
        const char* output;
        QStringList rows;
    } cases[] = {
        {"T.TXT",
         {"24G|SSB|24000000.0|", "430|FM|430100.0|", "7|FT4|7074.0|", "1200|DV|1295000.0|",
          "135G|CW|135000000.0|", "4,36|SSB|4360.0|"}},
        {"T.CBR",
         {"24G|PH|24000000.0|", "432|FM|430100.0|", "7074|DG|7074.0|", "1.2G|DV|1295000.0|",
          "134G|CW|135000000.0|", "4360|PH|4360.0|"}},
        {"T.ADI",
         {"1.25cm|SSB|24000000.0|", "70cm|FM|430100.0|", "40m|MFSK FT4|7074.0|",
          "23cm|DIGITALVOICE DSTAR|1295000.0|", "2mm|CW|135000000.0|", "|SSB|4360.0|"}},
        {"T.ZLOX",
         {"24G|SSB|24000000.0|M", "430M|FM|430100.0|M", "7M|FT4|7074.0|M", "1200M|DV|1295000.0|M",
          "135G|CW||M", "10.1G|SSB|4360.0|M"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        WriteAll(SettingsPath(), "[zLog]\r\nZlogVersion=3\r\nMemo=M\r\nOutputFilename=" +
                                     Path(c.output).toUtf8() + "\r\n");
        PreviewDialog& d = Open(CreateForm());
        QStringList shown;
        for (int row = 0; row < d.model->rowCount(); ++row) {
            shown << QStringList{Cell(d, row, PreviewModel::kBand),
                                 Cell(d, row, PreviewModel::kMode),
                                 Cell(d, row, PreviewModel::kFreq),
                                 Cell(d, row, PreviewModel::kMemo)}
                         .join('|');
        }
        EXPECT_EQ(shown.join('\n').toStdString(), c.rows.join('\n').toStdString());
        form.reset();

        QProcess list;
        list.start(QStringLiteral(VARDIN_CONVERT), {"--hamlog", Folder(), "--no-search", "--list"});
        ASSERT_TRUE(list.waitForFinished(30000));
        ASSERT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
        QStringList out =
            QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(out.isEmpty());
        out.removeFirst();
        QStringList listed;
        for (const QString& line : out) {
            const QStringList cells = line.split('\t');
            ASSERT_EQ(cells.size(), 11) << line.toStdString();
            listed << QStringList{cells[4], cells[5], cells[6], cells[9]}.join('|');
        }
        EXPECT_EQ(listed.join('\n').toStdString(), c.rows.join('\n').toStdString());
    }
}

}  // namespace
}  // namespace vardin::testing
