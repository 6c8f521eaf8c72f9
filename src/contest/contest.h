// A contest's rules as its file gives them (data/contests/*.contest): the
// period, bands, modes, exchanges, power letters, points, multipliers,
// duplicates, score and categories, with the code lists the exchanges are
// checked against. Plain values; no file is read here but through the
// loader's own function (contest/contest_files.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardin::contest {

// The kind of number sent and received on a band.
enum class Exchange : std::uint8_t { Area, City };

struct BandRule {
    std::string band;  // JARL's name, e.g. "1.9", "430", "2400", "10.1G"
    Exchange exchange = Exchange::Area;
    int points = 1;
};

// Watts, with the bands that differ.
struct Watts {
    int watts = 0;
    std::vector<std::pair<std::string, int>> byBand;
    int On(std::string_view band) const;
};

// A power letter and the watts it stands above.
struct PowerLetter {
    char letter = 'P';
    Watts above;
};

struct Category {
    std::string code;
    std::vector<std::string> bands;  // empty: every band of the contest
    bool cw = false;
    bool phone = false;
    std::vector<std::string> modes;  // modes named on their own (e.g. "DV")
    Watts most;                      // 0: the licence's limit, none of the contest's
    bool needsPhone = false;
    bool twoTransmitters = false;
    bool checkLog = false;
    std::optional<std::int64_t> since;  // in the contest's zone, minutes
    std::optional<std::int64_t> until;  // excluded
};

struct Contest {
    std::string name;   // the file's name, e.g. "ALLJA"
    std::string title;  // its Name, e.g. "第68回 ALL JAコンテスト"
    // Minutes from 30 December 1899 in the contest's zone; the end excluded.
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool utc = false;  // Zone=UTC; else JST
    std::vector<std::string> modes;
    std::vector<std::string> phoneModes;
    bool dupesByMode = false;
    bool coefficient = false;       // the score is multiplied by the entrant's coefficient
    std::vector<int> coefficients;  // those the entrant may claim
    std::vector<BandRule> bands;
    std::vector<PowerLetter> letters;
    // The most a Japanese licence allows on a band (0: not known): a received
    // letter that stands above it is implausible there.
    Watts licence;
    // The most any entrant may use (0: the category's or the licence's own).
    int mostWatts = 0;
    std::vector<Category> categories;
    std::set<std::string> areas;
    std::set<std::string> cities;

    const BandRule* Band(std::string_view band) const;
    const PowerLetter* Letter(char letter) const;
    const Category* FindCategory(std::string_view code) const;
    bool TakesMode(std::string_view mode) const;
    bool IsPhone(std::string_view mode) const;
};

// A contest file that cannot be read or makes no sense: `line` (from 1; 0 for
// the whole file) and what is wrong, in English for logs and tests.
class ContestFileError : public std::runtime_error {
public:
    ContestFileError(std::string file, int line, const std::string& what)
        : std::runtime_error(what), file_(std::move(file)), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// The text of a code list named in a contest file, or nullopt when there is none.
using ListReader = std::function<std::optional<std::string>(const std::string& fileName)>;

// Parses a contest file's text (UTF-8). Throws ContestFileError.
Contest ParseContest(std::string_view name, std::string_view text, const ListReader& lists);

// The codes of a list: the first column of every line but a header ("code...").
std::set<std::string> ParseCodeList(std::string_view text);

// "YYYY-MM-DD hh:mm" (or with a "T") as minutes from 30 December 1899.
std::optional<std::int64_t> ParseMinute(std::string_view text);

// The station a call names for duplicates: cut at a "/" after its fourth
// character ("JA1ABC/1" is JA1ABC; "KH6/JE3HHT" stays whole).
std::string_view CoreCall(std::string_view call);

}  // namespace vardin::contest
