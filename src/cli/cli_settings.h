// What a vardin-convert run converts with: the window's settings semantics
// (design values, then the settings file, then what the user typed) with the
// command line's values in place of typing, and the output path the save
// dialog would have given.
#pragma once

#include <optional>
#include <vector>

#include "cli/cli_options.h"
#include "convert/log_format.h"
#include "formats/conversion_settings.h"
#include "formats/hamlog_access.h"
#include "places/hamlog_search.h"
#include "text/bytes.h"

namespace vardin::cli {

struct RunInputs {
    ConversionSettings settings;
    SjisString output;  // the full path, code page 932
    // --list's format, from --format; null: the one the settings' output
    // name chooses.
    const LogFormatFacts* listFormat = nullptr;
    // Said once before the run: the settings file was read as UTF-8.
    std::optional<Utf8String> settingsNote;
    // Said once before the run, on standard error: the HAMLOG folder taken
    // when neither --hamlog nor the current folder named it.
    std::optional<Utf8String> folderNote;
};

// `workingFolder`: the process's current folder (UTF-8), which relative paths
// start from. Reads the settings file (never writes it). Throws CliError: a
// text or path that code page 932 cannot spell exactly, a text the window's
// box would not take (its field rule) or a settings file that cannot be read
// or is not a regular file of at most 1 MiB (usage error), a
// database path that cannot name a HAMLOG database (database error), an
// output that cannot be spelled or, without `force`, already exists (output
// error).
// Without --hamlog the database is the one in the current folder, else in
// the folder used last, else in the only HAMLOG folder of `places`' Wine
// prefixes; several found is a usage error that lists them.
RunInputs BuildRunInputs(const CliOptions& options, const Utf8String& workingFolder,
                         Language language, const UserPlaces& places);

// The names of the settings sets beside the database (UTF-8, in the order
// the window lists them), the database found as BuildRunInputs finds it. Throws CliError as
// BuildRunInputs does for the database, and as a conversion refuses a
// database `library` cannot open (database error).
std::vector<Utf8String> SetsBesideDatabase(const CliOptions& options,
                                           const Utf8String& workingFolder, Language language,
                                           const UserPlaces& places, HamlogAccess& library);

// A text as an edit box hands it back after the program put it there: shown
// in Unicode, taken again in code page 932, a character it cannot hold
// becoming "?". Settings file values reach the run through this.
SjisString AsWindowTakesIt(const SjisString& sjis);

}  // namespace vardin::cli
