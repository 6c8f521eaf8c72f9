// The whole of vardin-convert once the process is set up: the command line
// read, the settings built, the conversion run through the terminal's
// window, and what it ended with said and turned into the exit code.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "formats/hamlog_access.h"

namespace vardin::cli {

struct Terminal {
    std::FILE* out;
    std::FILE* err;
    bool errIsTerminal;  // the progress bar is drawn only then
    // The clock the run paces itself and its progress by; empty: the steady
    // clock. Tests set their own to step a run record by record.
    std::function<std::chrono::steady_clock::time_point()> runClock = {};
};

// `arguments`: those after the program's name; `workingFolder`: the current
// folder (UTF-8), empty when unknown; `stopSignal`: see StopSignal().
int ConvertMain(const std::vector<std::string>& arguments, const Utf8String& workingFolder,
                Language language, const Terminal& terminal, HamlogAccess& library,
                const std::atomic<int>& stopSignal);

}  // namespace vardin::cli
