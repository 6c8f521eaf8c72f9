// What the built program does when its output is taken from it mid-run: a
// name replaced by a link, a disk that fills, a kill -9, a summary that
// cannot be written. A run is held with SIGSTOP once the test has seen the
// file grow past the records it wants, so where the run stands does not
// depend on the machine's speed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "hamlog_writer.h"
#include "program.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

constexpr std::uint32_t kRecords = 100000;

class WriteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder / "Hamlog.hdb", kRecords));
    }

    // Stops the run once `output` holds `bytes`; false when it ended first.
    static bool HoldAfter(ProgramRun& run, const std::string& output, std::size_t bytes) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (run.Running() && std::chrono::steady_clock::now() < bound) {
            std::error_code ignored;
            if (fs::file_size(output, ignored) >= bytes && !ignored) {
                return Stop(run);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Stops the run and waits until it is stopped; false when it ended.
    static bool Stop(ProgramRun& run) {
        ::kill(run.pid(), SIGSTOP);
        int status = 0;
        return ::waitpid(run.pid(), &status, WUNTRACED) == run.pid() && WIFSTOPPED(status);
    }

    TempFolder folder;
};

TEST_F(WriteFailure, OutputReplacedByALinkLeavesTheLinksTargetAlone) {
    const std::string output = folder / "contest.ZLO";
    const std::string kept = folder / "kept.ZLO";
    const std::string victim = folder / "notes.txt";
    WriteBytes(victim, "my notes");
    ProgramRun run({"-o", "contest.ZLO"}, folder.path());
    ASSERT_TRUE(HoldAfter(run, output, 1000 * 256)) << "the run ended before it could be held";
    fs::rename(output, kept);
    fs::create_symlink(victim, output);
    ::kill(run.pid(), SIGCONT);
    const Outcome outcome = run.Wait();

    EXPECT_EQ(outcome.code, 4);
    EXPECT_NE(
        outcome.err.find("cannot write " + output + " (replaced by another file during the run)"),
        std::string::npos)
        << outcome.err;
    EXPECT_EQ(ReadBytes(victim), "my notes");
    const std::string written = ReadBytes(kept);
    EXPECT_GE(written.size(), 1000u * 256);
    EXPECT_EQ(written.size() % 256, 0u);
}

// The one case on a real full disk (the other tests fill theirs through the
// write seam, as any user): a conversion and a --list table that both outgrow
// a small tmpfs.
TEST_F(WriteFailure, FullDiskNamesTheFileAndTheCause) {
    const fs::path small = folder.path() / "small";
    if (!folder.MountTmpfs(small, 64 * 1024)) {
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    }
    const std::string output = (small / "contest.ZLO").string();
    const Outcome outcome = RunProgram({"-o", output, "--to", "1000"}, folder.path());

    EXPECT_EQ(outcome.code, 4);
    EXPECT_NE(outcome.err.find("cannot write " + output + " (disk full)"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.out, "");  // no summary as after success
    EXPECT_EQ(ReadBytes(output).size() % 256, 0u);

    fs::remove(output);
    const std::string table = (small / "list.tsv").string();
    const int file = ::open(table.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const Outcome listed =
        ProgramRun({"--list", "--to", "5000"}, folder.path(), "C", -1, file).Wait();
    ::close(file);
    EXPECT_EQ(listed.code, 4);
    EXPECT_EQ(listed.err, "vardin-convert: cannot write the list to standard output (disk full)\n");
    EXPECT_GT(fs::file_size(table), 32u * 1024);
}

// Nothing runs after a kill -9, so the count is right only if it was right
// after every record.
TEST_F(WriteFailure, KillNineLeavesTheZloxCountOfTheWholeRecords) {
    constexpr std::size_t kRecord = 384;
    const std::string output = folder / "contest.ZLOX";
    ProgramRun run({"-o", "contest.ZLOX", "--power", "H"}, folder.path());
    ASSERT_TRUE(HoldAfter(run, output, 1000 * kRecord)) << "the run ended before it could be held";
    // A stop can fall between a record's two writes (the record, then its
    // count); such a stop is let go on, so the kill falls where every step
    // before it is done. It is stopped again only once it has written more:
    // on a busy machine a run stopped right after SIGCONT may not have run
    // at all, and the loop would wait on a run that never moves.
    for (ZloxFile file = ReadZlox(output);
         file.count != static_cast<std::int32_t>(file.qsos.size()); file = ReadZlox(output)) {
        const std::size_t size = fs::file_size(output);
        ::kill(run.pid(), SIGCONT);
        std::error_code ignored;
        while (run.Running() && fs::file_size(output, ignored) == size) {
        }
        ASSERT_TRUE(Stop(run)) << "the run ended before it could be held again";
    }
    const std::size_t held = fs::file_size(output);
    ::kill(run.pid(), SIGKILL);
    EXPECT_EQ(run.Wait().code, -SIGKILL);

    const ZloxFile file = ReadZlox(output);
    EXPECT_EQ(fs::file_size(output), held);
    EXPECT_TRUE(file.magic);
    EXPECT_EQ(file.tailBytes, 0u);
    EXPECT_GE(file.qsos.size(), 1000u);
    EXPECT_EQ(file.count, static_cast<std::int32_t>(file.qsos.size()));
}

TEST_F(WriteFailure, SummaryThatCannotBeWrittenIsNoSuccess) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const Outcome outcome =
        ProgramRun({"-o", "contest.ZLO", "--to", "3"}, folder.path(), "C", -1, full).Wait();
    ::close(full);

    EXPECT_NE(outcome.code, 0);
    EXPECT_NE(outcome.err.find("the summary could not be written"), std::string::npos)
        << outcome.err;
}

}  // namespace
}  // namespace vardin::testing
