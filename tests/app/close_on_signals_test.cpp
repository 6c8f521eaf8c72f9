// Signals taken as a close of the window, during a conversion run. The run
// needs the save dialog answered, so the window runs here in the test program
// with its seams answered, and the signals are sent to the test program. The
// run paces itself by the test's clock, a second later at every reading, so
// the window's events are processed after every record written and the test
// sends each signal after the record it chooses.
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "app/vardin_application.h"
#include "fakes.h"
#include "hamlog_writer.h"

namespace vardin::testing {
namespace {

constexpr int kRecords = 2000;

class CloseOnSignalsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        std::vector<hamlog_writer::Qso> qsos(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            qsos[i].call = "JA1AAA";
            qsos[i].minute = i % 60;
            qsos[i].his = qsos[i].my = "599";
            qsos[i].freq = "7.012";
            qsos[i].mode = "CW";
            qsos[i].rmk1 = "100";
        }
        const std::string table = hamlog_writer::BuildHdb(qsos);
        WriteAll(Path("Hamlog.hdb"),
                 QByteArray(table.data(), static_cast<qsizetype>(table.size())));
        output = Path("TEST.ZLO");
        CloseOnSignals::Catch();
    }
    void TearDown() override { CloseOnSignals::Restore(); }

    // QSO records in the output file so far.
    qint64 Written() const { return std::max<qint64>(QFileInfo(output).size() / 256 - 1, 0); }

    // Starts a run and sends a SIGTERM in the events pass after each record
    // number of `signalAt`. Returns the event loop's exit code.
    int RunWithSignals(std::vector<qint64> signalAt) {
        TForm1& f = CreateForm();
        f.runClock = [this] { return now += std::chrono::seconds(1); };
        new CloseOnSignals(f, [this](int code) {
            terminations.push_back(code);
            writtenAtTermination = Written();
            outputAtTermination = QFileInfo(output).size();
        });
        f.show();
        dialogs.saveAnswer = output;
        auto* during = new QTimer(&f);
        during->setInterval(0);
        QObject::connect(during, &QTimer::timeout, &f, [&f, this, signalAt] {
            const qint64 written = Written();
            passes.push_back(written);
            if (sent < signalAt.size() && written >= signalAt[sent]) {
                ++sent;
                ::raise(SIGTERM);
            }
            if (f.CloseUnderWay() && written < kRecords) {
                heldBack = heldBack || (f.isVisible() && !QFile::exists(SettingsPath()));
            }
        });
        dialogs.whileSaveDialogOpen = [during] { during->start(); };
        QTimer::singleShot(0, &f, [&f] { f.Button4->click(); });
        // Only bounds a hang; nothing here waits for it.
        QTimer::singleShot(120000, &f, [] { QCoreApplication::exit(99); });
        return QApplication::exec();
    }

    QString output;
    std::chrono::steady_clock::time_point now{};
    std::size_t sent = 0;
    std::vector<qint64> passes;  // records written at each events pass
    bool heldBack = false;
    std::vector<int> terminations;
    qint64 writtenAtTermination = -1;
    qint64 outputAtTermination = -1;
};

TEST_F(CloseOnSignalsTest, SignalDuringARunClosesAfterTheWholeFileAndSaves) {
    EXPECT_EQ(RunWithSignals({10}), 0);

    EXPECT_EQ(sent, 1u);
    // The events were let in after every record written.
    const std::set<qint64> seen(passes.begin(), passes.end());
    for (qint64 record = 1; record <= kRecords; ++record) {
        ASSERT_TRUE(seen.contains(record)) << record;
    }
    EXPECT_TRUE(heldBack);  // in sight, nothing saved, while the run went on
    EXPECT_TRUE(terminations.empty());
    EXPECT_EQ(QFileInfo(output).size(), 256 * (kRecords + 1));
    EXPECT_TRUE(ReadAll(SettingsPath()).contains(("OutputFilename=" + output + "\r\n").toUtf8()));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CloseOnSignalsTest, SecondSignalDuringTheWaitEndsAtARecordBoundary) {
    RunWithSignals({10, 100});

    EXPECT_EQ(sent, 2u);
    ASSERT_EQ(terminations, std::vector<int>{128 + SIGTERM});
    // Taken between two records, within a few records of the one it was sent after.
    EXPECT_EQ(outputAtTermination % 256, 0);
    EXPECT_GE(writtenAtTermination, 100);
    EXPECT_LE(writtenAtTermination, 103);
    // The run stopped there, through its own end: nothing came after.
    EXPECT_EQ(Written(), writtenAtTermination);
    EXPECT_EQ(form->StaticText1->text(),
              QStringLiteral("変換を中止しました（%1件変換済み）").arg(writtenAtTermination));
}

}  // namespace
}  // namespace vardin::testing
