// A stop signal before a run has started ends the program at once with 128 +
// the signal, even while it waits in a system call that would otherwise go on
// waiting: here writing to a pipe that is full and that no one reads.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "program.h"

namespace vardin::testing {
namespace {

// True once `pid` has a handler of its own for `signal` (its start-up has
// got that far), read from the kernel's SigCgt mask.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

TEST(StopSignals, BeforeARunTheFirstSignalEndsTheProgramAtOnce) {
    TempFolder folder;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        // Full, so the program's first write waits for a reader that never comes.
        const std::string block(4096, 'x');
        while (::write(ends[1], block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(::fcntl(ends[1], F_SETFL, 0), 0);
        ProgramRun run({"--version"}, folder.path(), "C", -1, ends[1]);
        ::close(ends[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Catches(run.pid(), signal) && run.Running() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(run.Running()) << "ended before the signal";
        ASSERT_TRUE(Catches(run.pid(), signal));
        ::kill(run.pid(), signal);
        // A program that let the write go on would wait here for good.
        while (run.Running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(run.Running()) << "still waiting after the signal";
        EXPECT_EQ(run.Wait().code, 128 + signal);
        ::close(ends[0]);
    }
}

}  // namespace
}  // namespace vardin::testing
