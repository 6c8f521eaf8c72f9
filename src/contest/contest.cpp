/*
 * Turns a contest's definition text into a Contest and answers lookups on it. ParseContest runs
 * one Parser over the lines; the section in force picks the handler that fills contest_, and
 * Finish then checks what only the whole text can show, such as a category naming a band that
 * [Bands] lacks. Sections can therefore come in any order. A refused line throws ContestFileError
 * with its number, so a half-filled Contest is never returned. Mode and category lookups ignore
 * ASCII case because both sides are upper-cased; band lookups compare exactly.
 */
#include "contest/contest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>

namespace vardin::contest {
namespace {

// Returns a view into the caller's text, not a copy. "\r" counts as blank because lines are cut at
// "\n" alone, so a CRLF file would otherwise leave it on the end of each value.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Runs of blanks count as one gap, so no word is empty and a blank text gives an empty list.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it: min turns npos into the text's size, which also
        // ends the loop.
        const std::size_t end = std::min(text.find_first_of(" \t", begin), text.size());
        words.emplace_back(text.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// Unlike Words, keeps empty fields, so positions hold: "all;;10" gives "all", "" and "10". There
// is at least one field, even for an empty text. The fields are views into `text`.
std::vector<std::string_view> Fields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = text.find(separator);
        fields.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(at + 1);
    }
}

// ASCII letters only, whatever the locale; other bytes pass unchanged and the length stays the
// same, which CategoryKey relies on when it cuts a flag by position.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool SameWord(std::string_view a, std::string_view b) {
    return Upper(a) == Upper(b);
}

// The whole text must be the number: from_chars stops at the "W" of "50W", so `end` falls short
// and it is refused. Empty text, a leading "+" or blank, a negative value and one too large for
// int are refused too.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Minutes since 1899-12-30 00:00, with no time zone applied. "1900-01-01 00:30" is 2 days and 30
// minutes on: 2 * 1440 + 30 = 2910. The length is checked first, so the fixed positions below are
// within the text.
std::optional<std::int64_t> ParseMinute(std::string_view text) {
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':') {
        return std::nullopt;
    }
    const auto y = Number(text.substr(0, 4));
    const auto mo = Number(text.substr(5, 2));
    const auto d = Number(text.substr(8, 2));
    const auto h = Number(text.substr(11, 2));
    const auto mi = Number(text.substr(14, 2));
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                              day{static_cast<unsigned>(*d)}};
    // The hour and minute were checked above; this refuses dates the calendar lacks, such as
    // 2023-02-29 or month 0, before sys_days would turn them into some other day.
    if (!date.ok()) {
        return std::nullopt;
    }
    const auto days = (sys_days{date} - sys_days{1899y / December / 30}).count();
    return static_cast<std::int64_t>(days) * 1440 + *h * 60 + *mi;
}

namespace {

std::optional<std::int64_t> Minute(std::string_view text) {
    return ParseMinute(text);
}

// Good for one Parse: the result is moved out, and seen_ and categoryLines_ are not reset. The
// list reader is held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::string_view name, const ListReader& lists) : name_(name), lists_(lists) {
        contest_.name = std::string(name);
    }

    Contest Parse(std::string_view text) {
        std::string section;
        int number = 0;
        while (!text.empty()) {
            // Blank and comment lines count as well, so the number in an error is the line's place
            // in the file.
            ++number;
            line_ = number;
            const std::size_t end = text.find('\n');
            const std::string_view line = Trim(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            // A comment needs its mark at the start of the line; a later ";" belongs to the value,
            // where a category uses it between fields.
            if (line.empty() || line.front() == ';' || line.front() == '#') {
                continue;
            }
            if (line.front() == '[') {
                const std::size_t close = line.find(']');
                if (close == std::string_view::npos) {
                    Fail("a section's name needs its \"]\"");
                }
                // Blanks inside the brackets and letter case don't matter: "[ bands ]" opens
                // BANDS. Text after the "]" is ignored.
                section = Upper(Trim(line.substr(1, close - 1)));
                if (section != "CONTEST" && section != "BANDS" && section != "POWER" &&
                    section != "CATEGORIES") {
                    Fail("unknown section [" + std::string(line.substr(1, close - 1)) + "]");
                }
                continue;
            }
            // The first "=" splits the line, so later ones stay in the value, as a category's
            // "since=..." flag needs.
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos || section.empty()) {
                Fail("a line must be a [section] or key=value within one");
            }
            const std::string_view key = Trim(line.substr(0, equals));
            const std::string_view value = Trim(line.substr(equals + 1));
            // Only [Contest] keys are upper-cased here. Band names and power letters reach their
            // handlers as written, and CategoryKey upper-cases its code itself.
            if (section == "CONTEST") {
                ContestKey(Upper(key), value);
            } else if (section == "BANDS") {
                BandKey(key, value);
            } else if (section == "POWER") {
                PowerKey(key, value);
            } else {
                CategoryKey(key, value);
            }
        }
        // Finish judges the text as a whole, so its errors carry 0 unless it sets a line of its
        // own.
        line_ = 0;
        Finish();
        return std::move(contest_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContestFileError(name_, line_, what);
    }

    void ContestKey(const std::string& key, std::string_view value) {
        // Marked so that Finish can tell a missing key from a default. A repeated key is not
        // refused: the later value replaces the earlier one, except for Coefficients, whose
        // numbers are added to the list.
        seen_[key] = true;
        if (key == "NAME") {
            contest_.title = std::string(value);
        } else if (key == "START" || key == "END") {
            const std::optional<std::int64_t> minute = Minute(value);
            if (!minute) {
                Fail(key + " must be a date and time \"YYYY-MM-DD hh:mm\"");
            }
            (key == "START" ? contest_.start : contest_.end) = *minute;
        } else if (key == "ZONE") {
            if (!SameWord(value, "JST") && !SameWord(value, "UTC")) {
                Fail("Zone must be JST or UTC");
            }
            // Only records the zone; Start and End are not shifted by it.
            contest_.utc = SameWord(value, "UTC");
        } else if (key == "MODES") {
            // Stored in capitals because TakesMode and IsPhone compare against an upper-cased
            // mode.
            contest_.modes = Words(Upper(value));
        } else if (key == "PHONE") {
            contest_.phoneModes = Words(Upper(value));
        } else if (key == "DUPLICATES") {
            const std::string rule = Upper(value);
            // Comparing words lets the spacing vary, but not the order: "band call" is refused.
            if (Words(rule) == std::vector<std::string>{"CALL", "BAND"}) {
                contest_.dupesByMode = false;
            } else if (Words(rule) == std::vector<std::string>{"CALL", "BAND", "MODE"}) {
                contest_.dupesByMode = true;
            } else {
                Fail("Duplicates must be \"call band\" or \"call band mode\"");
            }
        } else if (key == "SCORE") {
            const std::string score = Upper(value);
            // Compared as one string, so blanks around the "*" are refused.
            if (score == "POINTS*MULTIPLIERS") {
                contest_.coefficient = false;
            } else if (score == "POINTS*MULTIPLIERS*COEFFICIENT") {
                contest_.coefficient = true;
            } else {
                Fail("Score must be points*multipliers or points*multipliers*coefficient");
            }
        } else if (key == "COEFFICIENTS") {
            for (const std::string& word : Words(value)) {
                const std::optional<int> n = Number(word);
                if (!n || *n == 0) {
                    Fail("Coefficients must be whole numbers above 0");
                }
                contest_.coefficients.push_back(*n);
            }
        } else if (key == "LICENCE") {
            contest_.licence = ParseWatts(value);
        } else if (key == "MOSTWATTS") {
            const std::optional<int> n = Number(value);
            if (!n) {
                Fail("MostWatts must be a number of watts");
            }
            contest_.mostWatts = *n;
        } else if (key == "AREAS" || key == "CITIES") {
            // The list is fetched while parsing, and its absence is an error at this line. One
            // that is found but yields no codes passes here; Finish refuses it if a band takes
            // that list.
            const std::optional<std::string> list = lists_(std::string(value));
            if (!list) {
                Fail("the code list \"" + std::string(value) + "\" is not found");
            }
            (key == "AREAS" ? contest_.areas : contest_.cities) = ParseCodeList(*list);
        } else {
            Fail("unknown key " + key + " in [Contest]");
        }
    }

    void BandKey(std::string_view band, std::string_view value) {
        const std::vector<std::string> words = Words(value);
        // Without exactly two words `points` stays empty, and the test below then stops before it
        // reads words[0].
        const std::optional<int> points = words.size() == 2 ? Number(words[1]) : std::nullopt;
        if (!points || (!SameWord(words[0], "area") && !SameWord(words[0], "city"))) {
            Fail("a band takes \"area POINTS\" or \"city POINTS\"");
        }
        if (contest_.Band(band) != nullptr) {
            Fail("band " + std::string(band) + " given twice");
        }
        contest_.bands.push_back({std::string(band),
                                  SameWord(words[0], "city") ? Exchange::City : Exchange::Area,
                                  *points});
    }

    // "10 50:20": watts, then band:watts for the bands that differ.
    Watts ParseWatts(std::string_view text) {
        // For "10 50:20" the first word sets watts to 10 and the second adds {"50", 20} to byBand;
        // On("50") then gives 20 and any other band 10.
        Watts watts;
        const std::vector<std::string> words = Words(text);
        if (words.empty()) {
            Fail("watts are missing");
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::size_t colon = words[i].find(':');
            if (i == 0 && colon == std::string::npos) {
                const std::optional<int> n = Number(words[i]);
                if (!n) {
                    Fail("\"" + words[i] + "\" is not a number of watts");
                }
                watts.watts = *n;
                continue;
            }
            const std::optional<int> n =
                colon == std::string::npos ? std::nullopt : Number(words[i].substr(colon + 1));
            // The first word must be the plain number, since bands not listed fall back on it:
            // "50:20" alone is refused. A later word without a colon has an empty `n` and fails
            // here too.
            if (!n || i == 0) {
                Fail("\"" + words[i] + "\" is not band:watts");
            }
            watts.byBand.emplace_back(words[i].substr(0, colon), *n);
        }
        return watts;
    }

    void PowerKey(std::string_view letter, std::string_view value) {
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') {
            Fail("a power letter is one capital letter");
        }
        contest_.letters.push_back({letter[0], ParseWatts(value)});
    }

    // For example "7 14; PH; 100; phone since=2024-06-01T18:00" gives bands 7 and 14, phone, at
    // most 100 watts, needsPhone and a start of its own. The fourth field may be left out.
    void CategoryKey(std::string_view code, std::string_view value) {
        const std::vector<std::string_view> fields = Fields(value, ';');
        if (fields.size() < 3 || fields.size() > 4 || code.empty()) {
            Fail("a category takes \"bands; sections; watts\" and maybe \"; flags\"");
        }
        Category category;
        category.code = Upper(code);
        // "all" leaves the band list empty, and Finish then has no band names to check.
        if (!SameWord(fields[0], "all")) {
            category.bands = Words(fields[0]);
        }
        for (const std::string& word : Words(Upper(fields[1]))) {
            if (word == "CW") {
                category.cw = true;
            } else if (word == "PH") {
                category.phone = true;
            } else {
                // Any word but CW and PH is kept as a mode name, in capitals.
                category.modes.push_back(word);
            }
        }
        category.most = ParseWatts(fields[2]);
        if (fields.size() == 4) {
            for (const std::string& flag : Words(fields[3])) {
                const std::string upper = Upper(flag);
                if (upper == "PHONE") {
                    category.needsPhone = true;
                } else if (upper == "2TX") {
                    category.twoTransmitters = true;
                } else if (upper == "CHECK") {
                    category.checkLog = true;
                } else if (upper.starts_with("SINCE=") || upper.starts_with("UNTIL=")) {
                    // Both "since=" and "until=" are 6 characters long. The date needs its "T"
                    // form here: with a blank, Words would have split it from the time.
                    const std::optional<std::int64_t> minute = Minute(flag.substr(6));
                    if (!minute) {
                        Fail("\"" + flag + "\" needs a date and time YYYY-MM-DDThh:mm");
                    }
                    (upper.starts_with("SINCE=") ? category.since : category.until) = *minute;
                } else {
                    Fail("unknown category flag \"" + flag + "\"");
                }
            }
        }
        // Looked up before the push below, or the category would find itself.
        if (contest_.FindCategory(category.code) != nullptr) {
            Fail("category " + category.code + " given twice");
        }
        // Pushed together with the category, so index i in Finish names the same category in both
        // lists.
        categoryLines_.push_back(line_);
        contest_.categories.push_back(std::move(category));
    }

    void Finish() {
        for (const char* key : {"NAME", "START", "END", "MODES", "SCORE"}) {
            if (!seen_[key]) {
                Fail(std::string("[Contest] needs ") + key);
            }
        }
        // Equal times are refused as well: a contest must last at least a minute.
        if (contest_.end <= contest_.start) {
            Fail("End must come after Start");
        }
        if (contest_.bands.empty() || contest_.categories.empty()) {
            Fail("a contest needs [Bands] and [Categories]");
        }
        for (const BandRule& band : contest_.bands) {
            const std::set<std::string>& list =
                band.exchange == Exchange::Area ? contest_.areas : contest_.cities;
            // Only a list that some band takes is required; a contest with area bands alone needs
            // no Cities.
            if (list.empty()) {
                Fail("band " + band.band + " takes " +
                     (band.exchange == Exchange::Area ? "areas" : "cities") +
                     " but no such list is named");
            }
        }
        for (const std::string& mode : contest_.phoneModes) {
            if (!contest_.TakesMode(mode)) {
                Fail("phone mode " + mode + " is not among Modes");
            }
        }
        if (contest_.coefficient && contest_.coefficients.empty()) {
            Fail("a score with a coefficient needs Coefficients");
        }
        for (std::size_t i = 0; i < contest_.categories.size(); ++i) {
            for (const std::string& band : contest_.categories[i].bands) {
                if (contest_.Band(band) == nullptr) {
                    // Checked only now because [Bands] may follow [Categories]; the saved line
                    // makes the error point at the category instead of 0.
                    line_ = categoryLines_[i];
                    Fail("category " + contest_.categories[i].code + " names band " + band +
                         ", not in [Bands]");
                }
            }
        }
    }

    std::string name_;
    const ListReader& lists_;
    Contest contest_;
    std::map<std::string, bool> seen_;
    std::vector<int> categoryLines_;
    // The line Fail reports, counted from 1; 0 stands for the text as a whole.
    int line_ = 0;
};

}  // namespace

int Watts::On(std::string_view band) const {
    for (const auto& [name, value] : byBand) {
        if (name == band) {
            return value;
        }
    }
    return watts;
}

// Null when the band isn't listed. The pointer is into `bands`, so it must not be kept while bands
// are added.
const BandRule* Contest::Band(std::string_view band) const {
    const auto found = std::find_if(bands.begin(), bands.end(),
                                    [&](const BandRule& rule) { return rule.band == band; });
    return found == bands.end() ? nullptr : &*found;
}

const PowerLetter* Contest::Letter(char letter) const {
    const auto found = std::find_if(letters.begin(), letters.end(),
                                    [&](const PowerLetter& p) { return p.letter == letter; });
    return found == letters.end() ? nullptr : &*found;
}

const Category* Contest::FindCategory(std::string_view code) const {
    // CategoryKey stores codes in capitals, so upper-casing the argument is enough to ignore case.
    const std::string upper = Upper(code);
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const Category& c) { return c.code == upper; });
    return found == categories.end() ? nullptr : &*found;
}

bool Contest::TakesMode(std::string_view mode) const {
    return std::find(modes.begin(), modes.end(), Upper(mode)) != modes.end();
}

bool Contest::IsPhone(std::string_view mode) const {
    return std::find(phoneModes.begin(), phoneModes.end(), Upper(mode)) != phoneModes.end();
}

Contest ParseContest(std::string_view name, std::string_view text, const ListReader& lists) {
    return Parser(name, lists).Parse(text);
}

// Takes the first tab-separated column of each line: "1234\tTown" gives "1234", and a line without
// a tab is taken whole. Blank lines, comments and a "code" heading are skipped, and a repeated
// code is kept once.
std::set<std::string> ParseCodeList(std::string_view text) {
    std::set<std::string> codes;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view code = Trim(line.substr(0, line.find('\t')));
        if (!code.empty() && code != "code" && code.front() != ';' && code.front() != '#') {
            codes.emplace(code);
        }
    }
    return codes;
}

// The search starts at the fifth character, so a slash after a short prefix doesn't cut the call:
// "JA1ABC/1" gives "JA1ABC", "W1/JA1ABC/P" gives "W1/JA1ABC". A call under four characters comes
// back whole. The result is a view into `call`.
std::string_view CoreCall(std::string_view call) {
    const std::size_t slash = call.find('/', 4);
    return slash == std::string_view::npos ? call : call.substr(0, slash);
}

}  // namespace vardin::contest
