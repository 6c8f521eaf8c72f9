/*
 * Turns the program's arguments into a CliOptions, or throws a CliError that already carries its
 * exit kind and its wording in the run's language. One loop cuts each argument into a name and an
 * optional attached value, and small lambdas then read the rest in the form the option needs.
 * Names fixed in the code are tried first, then the options of the settings table, whose values
 * are gathered by setting name. Checks between options run only after the loop, so the order on
 * the command line does not matter to them, and modes that need no output file return part way
 * through them.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "convert/log_format.h"
#include "convert/qso_period.h"
#include "settings/setting_table.h"

namespace vardin::cli {
namespace {

// Builds the error without throwing it, so each caller writes the throw itself. Convert in
// cli_main.cpp catches it, prints the text and returns its end.
CliError Usage(Language language, const Message& message) {
    return CliError(RunEnd::UsageError, InLanguage(language, message));
}

// Compares without regard to ASCII case, but folds `text` alone: `lowerCase` must hold no
// capitals, or they would never match. Adding 32 turns 'A' (65) into 'a' (97); bytes outside A to
// Z are compared as they are.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

// The row whose option is `name`, or nullptr.
const Setting* SettingOfOption(std::string_view name) {
    for (const Setting& setting : AllSettings()) {
        // Rows of form None are passed over before their names are looked at, so a setting without
        // an option cannot be reached from the command line.
        if (setting.option.form != OptionForm::None &&
            (name == setting.option.name || name == setting.option.offName)) {
            return &setting;
        }
    }
    return nullptr;
}

// --format's choices: every log format's own word (LogFormatFacts::option), in the
// format table's order (the index chosen is the format's place there).
std::string FormatChoices() {
    std::string choices;
    for (const LogFormatFacts* format : LogFormats()) {
        // The bar goes before every word but the first, since choice() would read a leading bar as
        // an empty first choice and shift each index by one.
        choices += choices.empty() ? "" : "|";
        choices += format->option;
    }
    return choices;
}

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& arguments, Language language) {
    CliOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the name is cut at its value below; arguments[i] keeps the whole
        // argument for the messages that quote it.
        std::string name = arguments[i];
        if (optionsEnded) {
            // The program takes no arguments of its own.
            throw Usage(language, {.kind = MessageKind::UnexpectedArgument, .text = name});
        }
        if (name == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> attached;
        if (name.rfind("--", 0) == 0) {
            // Only the first '=' divides, so --output=a=b gives the value "a=b". With --output=
            // the value is present but empty, and the next argument is not taken in its place.
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                attached = name.substr(equals + 1);
                name.resize(equals);
            }
        } else if (name.size() > 2 && name.rfind("-o", 0) == 0) {
            // -ofile becomes -o with the value "file". A bare -o has only two characters, stays
            // whole and takes the next argument.
            attached = name.substr(2);
            name = "-o";
        }
        const auto flag = [&](bool& field) {
            if (attached) {
                throw Usage(language,
                            {.kind = MessageKind::OptionTakesNoValue, .text = arguments[i]});
            }
            field = true;
        };
        // Taking the next argument moves `i`, so this must be called just once for an option, and
        // messages after it must use `name`, as arguments[i] may by then be the value. The next
        // argument is taken even when it begins with '-': --output --list names a file "--list".
        const auto value = [&]() -> std::string {
            if (attached) {
                return *attached;
            }
            if (i + 1 >= arguments.size()) {
                throw Usage(language, {.kind = MessageKind::OptionNeedsValue, .text = name});
            }
            return arguments[++i];
        };
        // A number checked by the rule of the window's box it stands for.
        const auto number = [&](const FieldRule& rule) {
            const std::string text = value();
            // A result from CheckField means refusal, so std::stol below sees only text that has
            // passed the rule.
            if (CheckField(rule, text)) {
                throw Usage(language, {.kind = MessageKind::OptionTakesNumber,
                                       .count = rule.low,
                                       .other = rule.high,
                                       .text = name,
                                       .otherText = text});
            }
            return static_cast<std::int32_t>(std::stol(text));
        };
        // One of `choices` (any case), as its index.
        const auto choice = [&](std::string_view choiceList) {
            std::vector<std::string_view> choices;
            // The <= lets the last choice through: for "2|3" the begins are 0 and 2, the second
            // finds no bar and ends at the size, 3, and the next begin, 4, ends the loop.
            for (std::size_t begin = 0; begin <= choiceList.size();) {
                const std::size_t bar = std::min(choiceList.find('|', begin), choiceList.size());
                choices.push_back(choiceList.substr(begin, bar - begin));
                begin = bar + 1;
            }
            const std::string text = value();
            std::int32_t index = 0;
            Message refusal{
                .kind = MessageKind::OptionTakesChoice, .text = name, .otherText = text};
            // Each choice passed over is added to the refusal, so when none matches the message
            // lists them all.
            for (const std::string_view candidate : choices) {
                if (SameLetters(text, candidate)) {
                    return index;
                }
                refusal.names.emplace_back(candidate);
                ++index;
            }
            throw Usage(language, refusal);
        };

        if (name == "--help" || name == "-h") {
            flag(options.help);
        } else if (name == "--version" || name == "-V") {
            flag(options.version);
        } else if (name == "--quiet" || name == "-q") {
            flag(options.quiet);
        } else if (name == "--force") {
            flag(options.force);
        } else if (name == "--find") {
            flag(options.find);
        } else if (name == "--hamlog") {
            options.hamlog = value();
        } else if (name == "--settings") {
            options.settings = value();
        } else if (name == "--profile") {
            options.profile = value();
        } else if (name == "--profiles") {
            flag(options.profiles);
        } else if (name == "-o" || name == "--output") {
            options.output = value();
        } else if (name == "--list") {
            flag(options.list);
        } else if (name == "--zlog") {
            // Index 0 or 1 plus 2 gives the number that was typed, 2 or 3.
            options.zlog = choice("2|3") + 2;
        } else if (name == "--format") {
            options.format = choice(FormatChoices());
        } else if (name == "--cabrillo-time") {
            options.cabrilloJst = choice("utc|jst") == 1;
        } else if (name == "--since" || name == "--until") {
            const std::string text = value();
            // Both options share this parse; the name then picks which end of the period is set.
            const std::optional<std::int64_t> end = ParsePeriodEnd(text);
            if (!end) {
                throw Usage(
                    language,
                    {.kind = MessageKind::OptionTakesTime, .text = name, .otherText = text});
            }
            (name == "--since" ? options.since : options.until) = end;
        } else if (const Setting* setting = SettingOfOption(name)) {
            const SettingOption& option = setting->option;
            GivenSetting given;
            switch (option.form) {
                case OptionForm::None:
                    break;
                case OptionForm::Number:
                    given.number = number(setting->rule);
                    break;
                case OptionForm::Text:
                    given.text = value();
                    break;
                case OptionForm::Choice:
                    if (name == option.offName) {
                        // The flag is thrown away: flag() is called only to refuse an attached
                        // value. The number stored is the count of choices, one past the last
                        // index: "a|b|c" has two bars and gives 3, where choice() gives 0 to 2.
                        bool off = false;
                        flag(off);
                        given.number = static_cast<std::int32_t>(
                            std::count(option.choices.begin(), option.choices.end(), '|') + 1);
                    } else {
                        given.number = choice(option.choices);
                    }
                    break;
                case OptionForm::Letter: {
                    const std::string code = value();
                    // Anything but a single character becomes '\0', which is refused below. The
                    // letter is raised to a capital before the search, so either case is taken,
                    // and its position in `choices` is the number stored.
                    const char letter = code.size() == 1 ? AsciiUpper(code[0]) : '\0';
                    const std::size_t index = option.choices.find(letter);
                    if (letter == '\0' || index == std::string_view::npos) {
                        throw Usage(language, {.kind = MessageKind::OptionTakesPowerLetter,
                                               .text = name,
                                               .otherText = code});
                    }
                    given.number = static_cast<std::int32_t>(index);
                    break;
                }
                case OptionForm::Switch: {
                    // As above, the flag only refuses a value; which of the two names was used
                    // decides between 1 and 0.
                    bool on = false;
                    flag(on);
                    given.number = name == option.name ? 1 : 0;
                    break;
                }
            }
            // A repeated option overwrites the earlier value, so the last one counts, while
            // `named` keeps both the on and the off name if both were given.
            options.given[setting->name] = given;
            options.named.insert(name == option.name ? option.name : option.offName);
        } else if (name.size() > 1 && name[0] == '-') {
            // A lone "-" is too short for this branch and is reported as an unexpected argument
            // instead.
            throw Usage(language, {.kind = MessageKind::UnknownOption, .text = arguments[i]});
        } else {
            throw Usage(language, {.kind = MessageKind::UnexpectedArgument, .text = arguments[i]});
        }
    }
    // These modes need neither an output file nor agreeing options, so they leave before the
    // checks below. A malformed argument has already thrown by now, even beside --help.
    if (options.help || options.version || options.find) {
        return options;
    }
    const Setting& searchSel = SettingNamed("SearchSel");
    // Asks `named` and not `given`, where the later of two opposite options would have hidden the
    // earlier one; the clash is refused in either order.
    if (options.named.contains(searchSel.option.offName) &&
        (options.named.contains(searchSel.option.name) ||
         options.named.contains(SettingNamed("SearchWord").option.name))) {
        throw Usage(language, {.kind = MessageKind::NoSearchWithSearch});
    }
    // Stands before the return for --profiles, so that mode refuses the pair too.
    if (options.profile && options.settings) {
        throw Usage(language, {.kind = MessageKind::ProfileWithSettings});
    }
    if (options.profiles) {
        return options;
    }
    // An empty name, as from --output=, counts as no file.
    if (!options.list && (!options.output || options.output->empty())) {
        throw Usage(language, {.kind = MessageKind::NoOutputFile});
    }
    if (options.list && options.output) {
        // A file named beside the list would look written.
        throw Usage(language, {.kind = MessageKind::OutputWithList});
    }
    // Equal ends pass, and so does a period with just one end given.
    if (options.since && options.until && *options.since > *options.until) {
        // No QSO could fall between them: a slip of the dates, not an empty log.
        throw Usage(language, {.kind = MessageKind::SinceAfterUntil});
    }
    if (options.output && *options.output == "-") {
        // The log is reopened for every record and its count fixed at the
        // end, which a pipe cannot take.
        throw Usage(language, {.kind = MessageKind::OutputToStandardOutput});
    }
    return options;
}

}  // namespace vardin::cli
