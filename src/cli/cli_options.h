// The command line of vardin-convert, checked for form: which options were
// given, texts as typed (UTF-8), numbers and choices already read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_text.h"
#include "cli/run_end.h"
#include "text/bytes.h"

namespace vardin::cli {

// What ends the program before a run, with how it ends and the message.
class CliError : public std::runtime_error {
public:
    CliError(RunEnd end, const Utf8String& message) : std::runtime_error(message), end_(end) {}
    RunEnd end() const { return end_; }

private:
    RunEnd end_;
};

// A setting given as an option: its value as the option's form reads it
// (settings/setting_table.h).
struct GivenSetting {
    std::int32_t number = 0;  // Number, Choice, Letter, Switch (1 on, 0 off)
    Utf8String text;          // Text, as typed (UTF-8)
};

struct CliOptions {
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool force = false;
    bool find = false;  // --find: list the HAMLOG folders in the Wine prefixes
    std::optional<Utf8String> hamlog;
    std::optional<Utf8String> settings;
    // --profile: the settings set of that name beside the database instead
    // of VARDIN.ini; --profiles: list the sets there, nothing else.
    std::optional<Utf8String> profile;
    bool profiles = false;
    std::optional<Utf8String> output;
    // --list: the QSOs to standard output instead of a file; --since and
    // --until: the period's ends (UTC minutes, see QsoPeriod).
    bool list = false;
    // --zlog: the zLog that reads the file (2 or 3); --format: the log format
    // (its place in the format table) written or listed, where no -o names one;
    // --cabrillo-time jst: Cabrillo's times in Japan time.
    std::optional<std::int32_t> zlog;
    std::optional<std::int32_t> format;
    bool cabrilloJst = false;
    std::optional<std::int64_t> since;
    std::optional<std::int64_t> until;
    // The settings given, by their key (the last option of a key counts),
    // and every option name given of them.
    std::map<std::string_view, GivenSetting> given;
    std::set<std::string_view> named;
};

// The arguments after the program's name. "--name value", "--name=value" and
// "-o FILE" forms; a later option overrides an earlier one; "--" ends the
// options (what follows is an argument even when it starts with "-"). Throws CliError
// (usage error) for an unknown option or argument, a missing or bad value
// (numbers by the rule of the window's box they stand for), a missing output
// or "-o -" (unless --help, --version, --find, --list or --profiles), -o
// beside --list, a --since after --until and options that contradict.
CliOptions ParseOptions(const std::vector<std::string>& arguments, Language language);

}  // namespace vardin::cli
