// The signals that ask either program to stop, and the exit code they end
// it with. The window and vardin-convert both read them from here, so a user
// who stops one knows what the other does.
#pragma once

#include <signal.h>

#include <array>

namespace vardin {

// SIGINT from the terminal, SIGTERM from kill or a session's end, SIGHUP from
// a terminal that went away.
inline constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// A program a stop signal ended says so the way a shell reports a program
// the signal killed.
constexpr int SignalExitCode(int signal) {
    return 128 + signal;
}

// Installs `handler` for every stop signal; `flags` as for sigaction.
inline void SetStopSignalHandler(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

// Gives every stop signal its default action again.
inline void RestoreStopSignals() {
    for (const int signal : kStopSignals) {
        ::signal(signal, SIG_DFL);
    }
}

}  // namespace vardin
