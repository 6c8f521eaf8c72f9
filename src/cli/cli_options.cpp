#include "cli/cli_options.h"

#include <string_view>

#include "convert/qso_period.h"

namespace vardin::cli {
namespace {

// The window's record number boxes hold eight digits.
constexpr std::int32_t kLargestRecordNumber = 99999999;

CliError Usage(Language language, Text text, std::string_view detail) {
    return CliError(kUsageError, Say(language, text) + Utf8String(detail));
}

// A whole decimal number from `low` to `high`, the whole text and nothing else.
std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t low,
                                        std::int32_t high) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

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

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& arguments, Language language) {
    CliOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> attached;
        if (name.rfind("--", 0) == 0) {
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                attached = name.substr(equals + 1);
                name.resize(equals);
            }
        } else if (name.size() > 2 && name.rfind("-o", 0) == 0) {
            attached = name.substr(2);
            name = "-o";
        }
        const auto flag = [&](bool& field) {
            if (attached) {
                throw Usage(
                    language,
                    {"this option takes no value: ", "このオプションに値は指定できません: "},
                    arguments[i]);
            }
            field = true;
        };
        const auto value = [&]() -> std::string {
            if (attached) {
                return *attached;
            }
            if (i + 1 >= arguments.size()) {
                throw Usage(language,
                            {"this option needs a value: ", "このオプションには値が必要です: "},
                            name);
            }
            return arguments[++i];
        };
        const auto number = [&](std::int32_t low, std::int32_t high) {
            const std::string text = value();
            const std::optional<std::int32_t> parsed = WholeNumber(text, low, high);
            if (!parsed) {
                const std::string range = std::to_string(low) + "-" + std::to_string(high);
                throw CliError(kUsageError,
                               language == Language::Japanese
                                   ? name + " には " + range + " の整数を指定して下さい: " + text
                                   : name + " takes a whole number " + range + ": " + text);
            }
            return *parsed;
        };

        if (name == "--help" || name == "-h") {
            flag(options.help);
        } else if (name == "--version") {
            flag(options.version);
        } else if (name == "--quiet" || name == "-q") {
            flag(options.quiet);
        } else if (name == "--force") {
            flag(options.force);
        } else if (name == "--no-search") {
            flag(options.noSearch);
        } else if (name == "--hamlog") {
            options.hamlog = value();
        } else if (name == "--settings") {
            options.settings = value();
        } else if (name == "-o" || name == "--output") {
            options.output = value();
        } else if (name == "--from") {
            options.from = number(1, kLargestRecordNumber);
        } else if (name == "--to") {
            options.to = number(1, kLargestRecordNumber);
        } else if (name == "--search") {
            options.search = value();
        } else if (name == "--in") {
            const std::string field = value();
            if (SameLetters(field, "rmks1")) {
                options.searchIn = 0;
            } else if (SameLetters(field, "rmks2")) {
                options.searchIn = 1;
            } else {
                throw Usage(
                    language,
                    {"--in takes rmks1 or rmks2: ", "--in には rmks1 か rmks2 を指定して下さい: "},
                    field);
            }
        } else if (name == "--contest") {
            options.contest = value();
        } else if (name == "--call") {
            options.call = value();
        } else if (name == "--power") {
            const std::string code = value();
            const char letter =
                code.size() == 1 ? static_cast<char>(code[0] | 0x20) : '\0';  // lower case
            const std::size_t index = std::string_view("plmh").find(letter);
            if (index == std::string_view::npos) {
                throw Usage(language,
                            {"--power takes P, L, M or H: ",
                             "--power には P, L, M, H のどれかを指定して下さい: "},
                            code);
            }
            options.power = static_cast<std::int32_t>(index);
        } else if (name == "--tx") {
            options.tx = number(0, 15);
        } else if (name == "--memo") {
            options.memo = value();
        } else if (name == "--list") {
            flag(options.list);
        } else if (name == "--since" || name == "--until") {
            const std::string text = value();
            const std::optional<std::int64_t> end = ParsePeriodEnd(text);
            if (!end) {
                throw CliError(kUsageError,
                               language == Language::Japanese
                                   ? name +
                                         " には 2024-06-15T21:00 の形の日時を指定して下さい"
                                         "（末尾に Z で UTC、無ければ日本時間）: " +
                                         text
                                   : name +
                                         " takes a date and time like 2024-06-15T21:00 "
                                         "(Z at the end for UTC, else Japan time): " +
                                         text);
            }
            (name == "--since" ? options.since : options.until) = end;
        } else if (name.size() > 1 && name[0] == '-') {
            throw Usage(language, {"unknown option: ", "不明なオプションです: "}, arguments[i]);
        } else {
            throw Usage(language, {"unexpected argument: ", "余分な引数です: "}, arguments[i]);
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (options.noSearch && (options.search || options.searchIn)) {
        throw Usage(language,
                    {"--no-search cannot be given with --search or --in",
                     "--no-search は --search や --in と同時に指定できません"},
                    "");
    }
    if (!options.list && (!options.output || options.output->empty())) {
        throw Usage(language,
                    {"no output file: give -o FILE",
                     "出力ファイルがありません: -o ファイル を指定して下さい"},
                    "");
    }
    return options;
}

}  // namespace vardin::cli
