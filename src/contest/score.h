// The claimed score of a log for one contest and category, and the checks a
// careful log checker makes: each QSO's points and new multiplier, the
// per-band table, the total, and notes naming the records they are about.
// Nothing is rewritten: a received number is judged as it was logged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "messages/message.h"

namespace vardin::contest {

// One QSO as the log holds it (ASCII texts, blanks around them dropped).
struct ContestQso {
    std::int32_t record = 0;  // HAMLOG's record number, for the notes
    std::int64_t minute = 0;  // minutes from 30 December 1899, in the record's own zone
    bool utc = false;         // the record's own zone mark
    std::string band;         // JARL's band name ("7", "2400", "10.1G"); empty for none
    std::string mode;         // "CW", "SSB", "FM", "AM", "DV", ...
    std::string call;
    std::string sentRst;
    std::string rcvdRst;
    std::string sent;  // the exchange without RST: "10M", "120101P"
    std::string rcvd;
    std::int32_t transmitter = 0;  // its transmitter number (a two-transmitter entry's series)
};

struct QsoScore {
    int points = 0;
    std::string multiplier;  // the code it first gives on its band, else empty
    bool dupe = false;
    bool counted = false;  // in the category and valid: it scores
};

struct BandScore {
    std::string band;
    std::int64_t qsos = 0;  // those that score
    std::int64_t points = 0;
    std::int64_t multipliers = 0;
};

struct Score {
    std::vector<QsoScore> qsos;    // one per QSO given, in order
    std::vector<BandScore> bands;  // the category's bands that have QSOs, in the contest's order
    std::int64_t points = 0;
    std::int64_t multipliers = 0;
    int coefficient = 1;
    std::int64_t total = 0;
    // The checks' findings, each naming its first records (MessageKind::Contest...).
    std::vector<Message> notes;
};

// Scores a log QSO by QSO, in the log's order, keeping only what later QSOs
// are judged by (so a run of any length scores without holding its QSOs).
// Refers to `contest` and `category`, which must outlive it. `coefficient`
// counts only where the contest's score has one.
class Scorer {
public:
    Scorer(const Contest& contest, const Category& category, int coefficient = 1);
    ~Scorer();
    Scorer(Scorer&&) noexcept;
    Scorer& operator=(Scorer&&) = delete;

    QsoScore Add(const ContestQso& qso);
    // The score of the QSOs added (Score::qsos left empty), the notes made.
    Score Result() const;

private:
    struct State;
    const Contest& contest_;
    const Category& category_;
    int coefficient_;
    std::unique_ptr<State> state_;
};

// Scores `qsos` for `category` of `contest` (a category of it), each QSO's
// score in Score::qsos.
Score ScoreLog(const Contest& contest, const Category& category, std::span<const ContestQso> qsos,
               int coefficient = 1);

// The parts of an exchange as logged: the number and its power letter.
struct ExchangeParts {
    std::string code;
    char letter = 0;         // 0: none
    bool blank = true;       // nothing logged
    bool malformed = false;  // a blank inside, or something but digits and one letter
};
ExchangeParts SplitExchange(std::string_view exchange);

// A QSO time in the contest's zone, the record read by its own zone mark.
std::int64_t ContestMinute(const Contest& contest, const ContestQso& qso);

}  // namespace vardin::contest
