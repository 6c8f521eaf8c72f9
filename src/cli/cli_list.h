// vardin-convert --list: the QSOs a conversion with the same options would
// write, as tab-separated UTF-8 lines on standard output, the counts and
// notes on standard error; no file is written.
#pragma once

#include <atomic>

#include "cli/cli_main.h"
#include "cli/cli_settings.h"
#include "cli/progress_line.h"
#include "cli/run_end.h"
#include "formats/hamlog_access.h"

namespace vardin::cli {

// How it ended, as a conversion would (StoppedOnRecord on a record the run
// would stop on, DatabaseNotOpened, OutputFailed when the table, counts or
// notes could not be written whole, Stopped after a stop signal, ReaderGone
// when the reader went away). `progress` may be null.
RunEnd ListQsos(const RunInputs& inputs, const Terminal& terminal, Language language, bool quiet,
                HamlogAccess& library, const std::atomic<int>& stopSignal, ProgressLine* progress);

}  // namespace vardin::cli
