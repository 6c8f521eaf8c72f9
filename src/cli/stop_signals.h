// SIGINT, SIGTERM and SIGHUP ask a vardin-convert run to stop: the handler
// only notes the signal, and the run leaves at the next record boundary, so
// the file keeps whole records and a .ZLOX its right count.
#pragma once

#include <atomic>

namespace vardin::cli {

// Installs the handler (restarting interrupted system calls).
void CatchStopSignals();

// 0 until one of the signals has come, then the first one's number.
const std::atomic<int>& StopSignal();

}  // namespace vardin::cli
