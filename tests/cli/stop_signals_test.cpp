// A stop signal before a run has started ends the program at once with 128 +
// the signal, even while it waits in a system call that would otherwise go on
// waiting: here writing to a pipe that is full and that no one reads. So it
// does whatever mask the parent left blocking it.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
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

// True when the kernel's mask `field` ("SigIgn:", "SigBlk:") of `pid` holds `signal`.
bool InMask(pid_t pid, const std::string& field, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(field.size()), nullptr, 16);
            return (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// The three signals blocked, as some parents leave them to their children.
void BlockStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stops, signal);
    }
    ::sigprocmask(SIG_BLOCK, &stops, nullptr);
}

// vardin-convert --version, its standard output a pipe that is full, so the
// program's first write waits for a reader that never comes. The started
// program has its handler for `caught` in place.
class WaitingProgram {
public:
    WaitingProgram(const TempFolder& folder, int caught, const std::function<void()>& inChild) {
        EXPECT_EQ(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0);
        const std::string block(4096, 'x');
        while (::write(ends_[1], block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(::fcntl(ends_[1], F_SETFL, 0), 0);
        run_.emplace(std::vector<std::string>{"--version"}, folder.path(), "C", -1, ends_[1],
                     std::vector<std::string>{}, inChild);
        ::close(ends_[1]);
        while (!Catches(run_->pid(), caught) && run_->Running() &&
               std::chrono::steady_clock::now() < deadline_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~WaitingProgram() { ::close(ends_[0]); }

    ProgramRun& Run() { return *run_; }

    // The exit code once the signals sent have ended it; a program that let
    // the write go on would wait for good, which the deadline turns into a
    // failure here.
    int Ended() {
        while (run_->Running() && std::chrono::steady_clock::now() < deadline_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(run_->Running()) << "still waiting after the signal";
        return run_->Running() ? -1 : run_->Wait().code;
    }

private:
    int ends_[2] = {-1, -1};
    const std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::optional<ProgramRun> run_;
};

TEST(StopSignals, BeforeARunTheFirstSignalEndsTheProgramAtOnce) {
    TempFolder folder;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        WaitingProgram program(folder, signal, {});
        ASSERT_TRUE(program.Run().Running()) << "ended before the signal";
        ASSERT_TRUE(Catches(program.Run().pid(), signal));
        ::kill(program.Run().pid(), signal);
        EXPECT_EQ(program.Ended(), 128 + signal);
    }
}

// A parent's mask that blocks the three (SigBlk 0x4003) is not the program's:
// each still ends it.
TEST(StopSignals, BlockedByTheParentTheyStillEndTheProgram) {
    TempFolder folder;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        WaitingProgram program(folder, signal, BlockStopSignals);
        ASSERT_TRUE(program.Run().Running()) << "ended before the signal";
        ASSERT_TRUE(Catches(program.Run().pid(), signal));
        ::kill(program.Run().pid(), signal);
        EXPECT_EQ(program.Ended(), 128 + signal);
    }
}

// An ignore the parent set is kept for SIGHUP (nohup) and SIGINT (a job a
// shell without job control starts in the background), never for SIGTERM.
// HUP and INT are sent first: caught, either would end the program with its
// own code before TERM.
TEST(StopSignals, InheritedIgnoreHoldsForHangUpAndInterruptOnly) {
    TempFolder folder;
    WaitingProgram program(folder, SIGTERM, [] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            ::signal(signal, SIG_IGN);
        }
        BlockStopSignals();
    });
    const pid_t pid = program.Run().pid();
    ASSERT_TRUE(program.Run().Running()) << "ended before the signal";
    ASSERT_TRUE(Catches(pid, SIGTERM));
    EXPECT_TRUE(InMask(pid, "SigIgn:", SIGHUP));
    EXPECT_TRUE(InMask(pid, "SigIgn:", SIGINT));
    EXPECT_FALSE(InMask(pid, "SigIgn:", SIGTERM));
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGINT);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(program.Ended(), 128 + SIGTERM);
}

}  // namespace
}  // namespace vardin::testing
