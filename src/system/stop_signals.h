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

// Whether a stop signal the parent left ignored stays ignored. An ignored
// SIGHUP is what nohup asks for (go on after the terminal has gone), and an
// ignored SIGINT what a shell without job control gives a program it starts
// in the background (the Ctrl+C typed for the foreground program is not for
// it): both are kept, so the user's Ctrl+C and logout do what they expect.
// No tool ignores SIGTERM on purpose: an inherited ignore of it is a
// parent's leftover, and kill or a session's end must still stop the program.
constexpr bool KeepsInheritedIgnore(int signal) {
    return signal == SIGHUP || signal == SIGINT;
}

// Installs `handler` for every stop signal; `flags` as for sigaction. Once,
// at the start, before any thread: the signals are also taken out of the
// mask the parent may have left blocking them, so they reach the program
// whatever started it. A signal kept ignored (see above) stays so.
inline void SetStopSignalHandler(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) {
        sigaddset(&stops, signal);
        struct sigaction inherited {};
        if (KeepsInheritedIgnore(signal) && ::sigaction(signal, nullptr, &inherited) == 0 &&
            inherited.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
    // After the handler is there, so a signal that waited in the mask is
    // taken as one that came now.
    ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

// Gives every stop signal its default action again; one kept ignored stays so.
inline void RestoreStopSignals() {
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            ::signal(signal, SIG_DFL);
        }
    }
}

}  // namespace vardin
