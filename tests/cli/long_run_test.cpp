// Runs long enough to be stopped or to show progress: a signal ends the run
// between two records with a whole file, and the progress bar is drawn on a
// terminal only. The program is held with SIGSTOP while the test acts, so
// where it stands does not depend on the machine's speed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "hamlog_writer.h"
#include "program.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

constexpr std::uint32_t kRecords = 100000;
constexpr std::size_t kZloxRecord = 384;

class LongRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder / "Hamlog.hdb", kRecords));
    }

    // Waits until the run has written `records` records, then stops it
    // there; false when it ended first.
    static bool HoldAfter(ProgramRun& run, const std::string& output, std::size_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (run.Running() && std::chrono::steady_clock::now() < deadline) {
            std::error_code ignored;
            if (fs::file_size(output, ignored) >= bytes && !ignored) {
                ::kill(run.pid(), SIGSTOP);
                return run.Running();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TempFolder folder;
};

TEST_F(LongRun, SignalStopsBetweenTwoRecordsWithTheCountRight) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string output = folder / "out.ZLOX";
        fs::remove(output);
        ProgramRun run({"-o", "out.ZLOX", "--power", "H"}, folder.path());
        if (!HoldAfter(run, output, 1000 * kZloxRecord)) {
            GTEST_SKIP() << "the run ended before it could be held";
        }
        ::kill(run.pid(), signal);
        ::kill(run.pid(), SIGCONT);
        const Outcome outcome = run.Wait();

        EXPECT_EQ(outcome.code, 128 + signal);
        EXPECT_NE(outcome.err.find("stopped by signal"), std::string::npos) << outcome.err;
        const ZloxFile file = ReadZlox(output);
        EXPECT_TRUE(file.magic);
        EXPECT_EQ(file.tailBytes, 0u);
        EXPECT_GE(file.qsos.size(), 1000u);
        EXPECT_LT(file.qsos.size(), kRecords);
        EXPECT_EQ(file.count, static_cast<std::int32_t>(file.qsos.size()));
    }
}

// Standard error of the run: a terminal the test holds, or a file.
TEST_F(LongRun, ProgressOnlyOnATerminal) {
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "file");
        const std::string output = folder / "out.ZLO";
        fs::remove(output);
        int master = -1;
        int slave = -1;
        if (terminal) {
            master = ::posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master, 0);
            ASSERT_EQ(::grantpt(master), 0);
            ASSERT_EQ(::unlockpt(master), 0);
            slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
            ASSERT_GE(slave, 0);
        }
        ProgramRun run({"-o", "out.ZLO"}, folder.path(), "C", slave);
        if (slave >= 0) {
            ::close(slave);
        }
        if (!HoldAfter(run, output, 1000 * 256)) {
            GTEST_SKIP() << "the run ended before it could be held";
        }
        // Held past the half second after which a run shows its progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ::kill(run.pid(), SIGCONT);
        // What the terminal shows, until the program has closed it.
        std::string shown;
        for (char buffer[4096]; master >= 0;) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(master);
                master = -1;
            } else {
                shown.append(buffer, static_cast<std::size_t>(got));
            }
        }
        const Outcome outcome = run.Wait();
        ASSERT_EQ(outcome.code, 0);
        EXPECT_NE(outcome.out.find("100000 QSOs converted"), std::string::npos) << outcome.out;
        if (terminal) {
            EXPECT_NE(shown.find("] "), std::string::npos) << shown;
            EXPECT_NE(shown.find(" / 100000  "), std::string::npos) << shown;
            EXPECT_NE(shown.find(" records/s"), std::string::npos) << shown;
            // Erased at the end.
            EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K");
        } else {
            EXPECT_EQ(outcome.err, "");
        }
    }
}

}  // namespace
}  // namespace vardin::testing
