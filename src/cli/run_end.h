// How vardin-convert ended, whatever it was asked to do, and the one table
// that turns each end into the exit code (the codes --help, README and the
// manual page list). Nothing else in the program makes an exit code.
#pragma once

#include "convert/conversion_run.h"

namespace vardin::cli {

enum class RunEnd {
    Converted,         // a file with at least one QSO written
    DamagedTable,      // the same from a damaged database: QSOs are missing from it
    Answered,          // --help, --version, --find, --profiles or --list said what was asked
    NothingFound,      // --find found no HAMLOG folder a conversion can use
    NothingConverted,  // no QSO kept: no file written, an old one untouched
    UsageError,        // an option, a value or the settings it names
    SettingsRefused,   // the power or transmitter number
    ZlogNotChosen,     // unset ZlogVersion mattered and --zlog was not given
    NameRefused,       // the output's name
    DatabaseNotOpened,
    OutputFailed,     // created, replaced or written: nothing of an old file lost
    StoppedOnRecord,  // a record's date or time
    UnexpectedError,  // an exception no other end covers
    Stopped,          // a stop signal: 128 + its number
    ReaderGone,       // the reader of standard output went away: as SIGPIPE would end it
};

// The end of a run that returned `result`.
RunEnd EndOf(const RunResult& result);

// `signal`: the number of the signal that stopped the program, for Stopped.
int ExitCodeOf(RunEnd end, int signal = 0);

}  // namespace vardin::cli
