// SIGINT, SIGTERM and SIGHUP for vardin-convert. Before a run starts and
// after it has ended, nothing is half written, so the first one ends the
// program at once, whatever it is waiting for (a settings file that is a
// FIFO, a full pipe). While a run goes, the handler only notes the signal
// and the run leaves at the next record boundary, so the file keeps whole
// records and a .ZLOX its right count.
#pragma once

#include <atomic>

namespace vardin::cli {

// Installs the handler (restarting interrupted system calls during a run).
void CatchStopSignals();

// Tells the handler whether a run is going: from the run's start until its
// file is finished.
void SetRunGoing(bool going);

// 0 until one of the signals has come during a run, then the first one's
// number.
const std::atomic<int>& StopSignal();

}  // namespace vardin::cli
