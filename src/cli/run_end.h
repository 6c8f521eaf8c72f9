// How a vardin-convert run ended, and the one table that turns each end into
// the exit code (the codes --help, README and the manual page list).
#pragma once

#include "convert/conversion_run.h"

namespace vardin::cli {

enum class RunEnd {
    Converted,         // a file with at least one QSO written
    NothingConverted,  // no QSO kept: no file written, an old one untouched
    SettingsRefused,   // the power or transmitter number
    ZlogNotChosen,     // unset ZlogVersion mattered and --zlog was not given
    NameRefused,       // the output's name
    DatabaseNotOpened,
    OutputFailed,     // created, replaced or written: nothing of an old file lost
    StoppedOnRecord,  // a record's date or time
    UnexpectedError,  // an exception no other end covers
    Stopped,          // a signal between two records: 128 + its number
};

// The end of a run that returned `result`.
RunEnd EndOf(const RunResult& result);

// `signal`: the number of the signal that stopped the run, for Stopped.
int ExitCodeOf(RunEnd end, int signal = 0);

}  // namespace vardin::cli
