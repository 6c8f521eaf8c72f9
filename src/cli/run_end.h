// How a vardin-convert run ended, and the one table that turns each end into
// the exit code (the codes --help, README and the manual page list).
#pragma once

#include "cli/terminal_window.h"
#include "convert/conversion_run.h"

namespace vardin::cli {

enum class RunEnd {
    Converted,         // a file with at least one QSO written
    NothingConverted,  // no QSO kept: no file written, an old one untouched
    SettingsRefused,   // the power or transmitter number
    NameRefused,       // the output's name
    DatabaseNotOpened,
    OutputFailed,     // created, replaced or written: nothing of an old file lost
    StoppedOnRecord,  // a record's date or time
};

// The end of a run that returned `result` through `window`.
RunEnd EndOf(const RunResult& result, const TerminalWindow& window);

int ExitCodeOf(RunEnd end);

}  // namespace vardin::cli
