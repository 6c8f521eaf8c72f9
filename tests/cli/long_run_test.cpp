// Runs long enough to be stopped or to show progress: a stop signal ends the
// run between two records with a whole file, and the progress bar is drawn on
// a terminal only. The terminal program's whole (options, run, messages, exit
// code) runs here in the test program and paces itself by the test's clock,
// a millisecond later at every reading (about one a record), so the signal
// comes after the record the test chooses and the run lasts the same on any
// machine.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/cli_main.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/temp_folder.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

constexpr std::uint32_t kRecords = 5000;

// What a run printed on its standard output and error.
struct Printed {
    int code = -1;
    std::string out;
    std::string err;
};

class LongRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder / "Hamlog.hdb", kRecords));
    }

    // Runs vardin-convert with `arguments` in the folder; the stop signal
    // `signal` (0: none) comes at the clock's `signalAt`th reading.
    Printed Run(const std::vector<std::string>& arguments, bool errIsTerminal, int signal = 0,
                long signalAt = 0) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        std::atomic<int> stop{0};
        long readings = 0;
        std::chrono::steady_clock::time_point now{};
        cli::Terminal terminal{out, err, errIsTerminal};
        terminal.runClock = [&] {
            if (++readings == signalAt) {
                stop = signal;
            }
            return now += std::chrono::milliseconds(1);
        };
        Hamlog50Library library;
        Printed printed;
        printed.code = cli::ConvertMain(arguments, folder.path(), cli::Language::English, terminal,
                                        library, stop);
        printed.out = Contents(out);
        printed.err = Contents(err);
        return printed;
    }

    static std::string Contents(std::FILE* file) {
        std::string text;
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;) {
            text += static_cast<char>(c);
        }
        std::fclose(file);
        return text;
    }

    TempFolder folder;
};

TEST_F(LongRun, SignalStopsBetweenTwoRecordsWithTheCountRight) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string output = folder / "out.ZLOX";
        fs::remove(output);
        const Printed printed =
            Run({"-o", "out.ZLOX", "--power", "H", "--zlog", "2"}, false, signal, 1000);

        EXPECT_EQ(printed.code, 128 + signal);
        EXPECT_NE(printed.err.find("stopped by signal"), std::string::npos) << printed.err;
        const ZloxFile file = ReadZlox(output);
        EXPECT_TRUE(file.magic);
        EXPECT_EQ(file.tailBytes, 0u);
        // Taken between two records, within a few of the one it came after.
        EXPECT_GE(file.qsos.size(), 995u);
        EXPECT_LE(file.qsos.size(), 1000u);
        EXPECT_EQ(file.count, static_cast<std::int32_t>(file.qsos.size()));
    }
}

TEST_F(LongRun, ProgressOnlyOnATerminal) {
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "file");
        fs::remove(folder / "out.ZLO");
        const Printed printed = Run({"-o", "out.ZLO"}, terminal);

        ASSERT_EQ(printed.code, 0) << printed.err;
        EXPECT_NE(printed.out.find("5000 QSOs converted"), std::string::npos) << printed.out;
        if (terminal) {
            const std::string& shown = printed.err;
            EXPECT_NE(shown.find("] "), std::string::npos) << shown;
            EXPECT_NE(shown.find(" / 5000  "), std::string::npos) << shown;
            EXPECT_NE(shown.find(" records/s"), std::string::npos) << shown;
            // Erased at the end.
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K");
        } else {
            EXPECT_EQ(printed.err, "");
        }
    }
}

}  // namespace
}  // namespace vardin::testing
