/*
 * Shares two lock-free atomics with the signal handler: `runGoing` decides whether a signal ends
 * the process at once or is stored in `stopSignal` for the run to read.
 */
#include "cli/stop_signals.h"

#include <unistd.h>

#include "system/stop_signals.h"

namespace vardin::cli {
namespace {

std::atomic<int> stopSignal{0};
std::atomic<bool> runGoing{false};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

extern "C" void OnStopSignal(int signal) {
    if (!runGoing.load()) {
        ::_exit(SignalExitCode(signal));
    }
    int none = 0;
    // Stores only while the value is still 0, so a later signal does not replace the first.
    stopSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void CatchStopSignals() {
    SetStopSignalHandler(OnStopSignal, SA_RESTART);
}

void SetRunGoing(bool going) {
    runGoing.store(going);
}

const std::atomic<int>& StopSignal() {
    return stopSignal;
}

}  // namespace vardin::cli
