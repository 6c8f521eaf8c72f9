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
#include <utility>
#include <vector>

#include "app/close_on_signals.h"
#include "fakes.h"
#include "hamlog_writer.h"
#include "support/zlox_reader.h"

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
        WriteDatabase(qsos);
        output = Path("TEST.ZLO");
        CloseOnSignals::Catch();
    }
    void TearDown() override { CloseOnSignals::Restore(); }

    // QSO records in the output file so far.
    qint64 Written() const {
        return std::max<qint64>(QFileInfo(output).size() / recordSize - 1, 0);
    }

    // Starts a run and sends a SIGTERM in the events pass after each record
    // number of `signalAt`. Returns the event loop's exit code.
    int RunWithSignals(std::vector<qint64> signalAt) {
        TForm1& f = CreateForm();
        f.runClock = [this] { return now += std::chrono::seconds(1); };
        new CloseOnSignals(f, [this, &f](int code) {
            terminations.push_back(code);
            writtenAtTermination = Written();
            outputAtTermination = QFileInfo(output).size();
            runGoingAtTermination = f.RunGoing();
            if (recordSize == 384) {
                zloxAtTermination = ReadZlox(output.toStdString());
            }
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
    qint64 recordSize = 256;
    std::chrono::steady_clock::time_point now{};
    std::size_t sent = 0;
    std::vector<qint64> passes;  // records written at each events pass
    bool heldBack = false;
    std::vector<int> terminations;
    qint64 writtenAtTermination = -1;
    qint64 outputAtTermination = -1;
    bool runGoingAtTermination = true;
    ZloxFile zloxAtTermination;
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

// The second signal stops the run between two records; the program ends once
// the run has finished its file, so a .ZLOX holds the count of its records.
TEST_F(CloseOnSignalsTest, SecondSignalDuringTheWaitEndsAtARecordBoundary) {
    for (const auto& [name, size] : {std::pair{"TEST.ZLO", 256}, std::pair{"TEST.ZLOX", 384}}) {
        SCOPED_TRACE(name);
        output = Path(name);
        recordSize = size;
        RunWithSignals({10, 100});

        EXPECT_EQ(sent, 2u);
        ASSERT_EQ(terminations, std::vector<int>{128 + SIGTERM});
        EXPECT_FALSE(runGoingAtTermination);
        // Taken between two records, within a few records of the one it was sent after.
        EXPECT_EQ(outputAtTermination % size, 0);
        EXPECT_GE(writtenAtTermination, 100);
        EXPECT_LE(writtenAtTermination, 103);
        // The run stopped there, through its own end: nothing came after.
        EXPECT_EQ(Written(), writtenAtTermination);
        EXPECT_EQ(form->StaticText1->text(),
                  QStringLiteral("変換を中止しました（%1件変換済み）").arg(writtenAtTermination));
        if (size == 384) {
            EXPECT_TRUE(zloxAtTermination.magic);
            EXPECT_EQ(zloxAtTermination.count, writtenAtTermination);
            EXPECT_EQ(zloxAtTermination.qsos.size(),
                      static_cast<std::size_t>(writtenAtTermination));
        }
        sent = 0;
        passes.clear();
        terminations.clear();
    }
}

}  // namespace
}  // namespace vardin::testing
