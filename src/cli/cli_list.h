// vardin-convert --list: the QSOs a conversion with the same options would
// write, as tab-separated UTF-8 lines on standard output, the counts and
// notes on standard error; no file is written.
#pragma once

#include <atomic>

#include "cli/cli_main.h"
#include "cli/cli_settings.h"
#include "cli/progress_line.h"
#include "formats/hamlog_access.h"

namespace vardin::cli {

// The exit code: as a conversion's (0, 1 on a record the run would stop
// on, 3 for the database, 4 when the table, counts or notes could not be
// written whole, 128+N after signal N; 141, as SIGPIPE, when the reader went
// away). `progress` may be null.
int ListQsos(const RunInputs& inputs, const Terminal& terminal, Language language, bool quiet,
             HamlogAccess& library, const std::atomic<int>& stopSignal, ProgressLine* progress);

}  // namespace vardin::cli
