// Signals taken as a close of the window, during a conversion run. The run
// needs the save dialog answered, so the window runs here in the test program
// with its seams answered, and the signals are sent to the test program.
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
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

    // Starts a run and sends `count` SIGTERMs during it: the first at the
    // run's first record, each further one once the close is held back.
    // Returns the event loop's exit code.
    int RunWithSignals(int count) {
        TForm1& f = CreateForm();
        new CloseOnSignals(f, [this](int code) {
            terminations.push_back(code);
            outputAtTermination = QFileInfo(output).size();
        });
        f.show();
        dialogs.saveAnswer = output;
        auto* during = new QTimer(&f);
        during->setInterval(0);
        QObject::connect(during, &QTimer::timeout, &f, [&, count] {
            if (sent == 0 || (sent < count && f.CloseUnderWay())) {
                ++sent;
                ::raise(SIGTERM);
            }
            if (f.CloseUnderWay()) {
                heldBack = heldBack || (f.isVisible() && !QFile::exists(SettingsPath()));
            }
        });
        dialogs.whileSaveDialogOpen = [during] { during->start(); };
        QTimer::singleShot(0, &f, [&f] { f.Button4->click(); });
        QTimer::singleShot(60000, &f, [] { QCoreApplication::exit(99); });
        return QApplication::exec();
    }

    QString output;
    int sent = 0;
    bool heldBack = false;
    std::vector<int> terminations;
    qint64 outputAtTermination = -1;
};

TEST_F(CloseOnSignalsTest, SignalDuringARunClosesAfterTheWholeFileAndSaves) {
    EXPECT_EQ(RunWithSignals(1), 0);

    EXPECT_TRUE(heldBack);  // in sight, nothing saved, while the run went on
    EXPECT_TRUE(terminations.empty());
    EXPECT_EQ(QFileInfo(output).size(), 256 * (kRecords + 1));
    EXPECT_TRUE(ReadAll(SettingsPath()).contains(("OutputFilename=" + output + "\r\n").toUtf8()));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CloseOnSignalsTest, SecondSignalDuringTheWaitEndsAtARecordBoundary) {
    RunWithSignals(2);

    ASSERT_EQ(terminations, std::vector<int>{128 + SIGTERM});
    EXPECT_EQ(outputAtTermination % 256, 0);
    EXPECT_GT(outputAtTermination, 256);  // past the header, mid-run
    EXPECT_LT(outputAtTermination, 256 * (kRecords + 1));
}

}  // namespace
}  // namespace vardin::testing
