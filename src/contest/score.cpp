#include "contest/score.h"

#include <algorithm>
#include <map>
#include <set>

namespace vardin::contest {
namespace {

// How many record numbers a note names.
constexpr std::size_t kNamed = 5;

// How long a two-transmitter entry's transmitter stays on a band it came to.
constexpr std::int64_t kStayMinutes = 10;

// The notes of one log, each kind counted with its first records.
class Notes {
public:
    void Add(MessageKind kind, std::int32_t record) {
        Message& note = Of(kind);
        if (note.records.size() < kNamed) {
            note.records.push_back(record);
        }
        ++note.count;
    }
    Message& Say(MessageKind kind) { return Of(kind); }
    std::vector<Message> Take() {
        std::vector<Message> notes;
        for (auto& [kind, note] : notes_) {
            notes.push_back(std::move(note));
        }
        return notes;
    }

private:
    Message& Of(MessageKind kind) {
        Message& note = notes_[kind];
        note.kind = kind;
        return note;
    }
    std::map<MessageKind, Message> notes_;  // in the order of the kinds
};

bool Digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t RstDigits(std::string_view rst) {
    std::size_t digits = 0;
    while (digits < rst.size() && rst[digits] >= '0' && rst[digits] <= '9') {
        ++digits;
    }
    return digits;
}

// One side CW (a tone figure: "599"), the other phone ("59").
bool CrossMode(const ContestQso& qso) {
    const std::size_t sent = RstDigits(qso.sentRst);
    const std::size_t rcvd = RstDigits(qso.rcvdRst);
    return (sent == 3 && rcvd == 2) || (sent == 2 && rcvd == 3);
}

const std::set<std::string>& ListFor(const Contest& contest, Exchange exchange) {
    return exchange == Exchange::Area ? contest.areas : contest.cities;
}

bool InCategory(const Contest& contest, const Category& category, const ContestQso& qso,
                std::int64_t minute) {
    if (!category.bands.empty() &&
        std::find(category.bands.begin(), category.bands.end(), qso.band) == category.bands.end()) {
        return false;
    }
    const bool phone = contest.IsPhone(qso.mode);
    const bool named =
        std::find(category.modes.begin(), category.modes.end(), qso.mode) != category.modes.end();
    if (!named && !(phone ? category.phone : category.cw)) {
        return false;
    }
    return (!category.since || minute >= *category.since) &&
           (!category.until || minute < *category.until);
}

}  // namespace

ExchangeParts SplitExchange(std::string_view exchange) {
    ExchangeParts parts;
    parts.blank = exchange.empty();
    if (parts.blank) {
        return parts;
    }
    std::string_view code = exchange;
    const char last = code.back();
    if (last >= 'A' && last <= 'Z') {
        parts.letter = last;
        code.remove_suffix(1);
    } else if (last >= 'a' && last <= 'z') {
        parts.letter = static_cast<char>(last - 'a' + 'A');
        code.remove_suffix(1);
    }
    parts.code = std::string(code);
    parts.malformed = !Digits(code);
    return parts;
}

std::int64_t ContestMinute(const Contest& contest, const ContestQso& qso) {
    constexpr std::int64_t kJapan = 9 * 60;
    if (contest.utc) {
        return qso.utc ? qso.minute : qso.minute - kJapan;
    }
    return qso.utc ? qso.minute + kJapan : qso.minute;
}

struct Scorer::State {
    Notes notes;
    std::set<std::string> worked;                        // station, band (and mode)
    std::map<std::string, std::set<std::string>> mults;  // per band
    std::map<std::string, BandScore> bands;
    std::string firstSent[2];  // the first area and city numbers sent
    bool phoneCounted = false;
    std::set<std::int32_t> transmitters;  // of every QSO, in or out of the contest
    // A two-transmitter entry's transmitters: the band each is on and the
    // minute of its first QSO there.
    struct Stay {
        std::string band;
        std::int64_t since = 0;
    };
    std::map<std::int32_t, Stay> stays;
};

Scorer::Scorer(const Contest& contest, const Category& category, int coefficient)
    : contest_(contest),
      category_(category),
      coefficient_(contest.coefficient ? coefficient : 1),
      state_(std::make_unique<State>()) {}
Scorer::~Scorer() = default;
Scorer::Scorer(Scorer&&) noexcept = default;

QsoScore Scorer::Add(const ContestQso& qso) {
    const Contest& contest = contest_;
    const Category& category = category_;
    State& s = *state_;
    Notes& notes = s.notes;
    QsoScore result;
    s.transmitters.insert(qso.transmitter);
    const BandRule* band = contest.Band(qso.band);
    if (band == nullptr || !contest.TakesMode(qso.mode)) {
        // A QSO with no band (its frequency names none) is no QSO on a band
        // the contest does not take: the conversion names it, with its fix.
        if (!qso.band.empty()) {
            notes.Add(MessageKind::ContestNotInContest, qso.record);
        }
        return result;
    }
    bool valid = true;
    const std::int64_t minute = ContestMinute(contest, qso);
    if (minute < contest.start || minute >= contest.end) {
        notes.Add(MessageKind::ContestOutsidePeriod, qso.record);
        valid = false;
    }
    // The ten-minute rule, as JARL judges it from the QSO times in the log's
    // order: a transmitter comes to a band with its first QSO there (the
    // contest's first QSO too) and stays at least 10 minutes, receiving
    // included; 10 minutes later it may change. A QSO on another band
    // sooner counts as never made, for points, multipliers and duplicates
    // alike, and so does its change: the transmitter stays on its band and
    // its clock runs on. Every QSO of the period on the contest's bands
    // moves it, a duplicate or one outside the category too: it was sent.
    bool tooSoon = false;
    if (category.twoTransmitters && valid) {
        const auto [stay, first] =
            s.stays.try_emplace(qso.transmitter, State::Stay{qso.band, minute});
        if (!first && stay->second.band != qso.band) {
            if (minute - stay->second.since >= kStayMinutes) {
                stay->second = State::Stay{qso.band, minute};
            } else {
                tooSoon = true;
                notes.Add(MessageKind::ContestTenMinuteRule, qso.record);
            }
        }
    }
    const std::set<std::string>& list = ListFor(contest, band->exchange);

    // Our own number: judged, but a wrong one costs the other station, not us.
    const ExchangeParts sent = SplitExchange(qso.sent);
    if (sent.blank || sent.malformed || !list.contains(sent.code)) {
        notes.Add(MessageKind::ContestSentNumberBad, qso.record);
    } else if (valid && !category.checkLog) {
        // One place for the whole contest: the number of each kind stays
        // what it was first (the letter may change from QSO to QSO). A check
        // log may gather several places.
        std::string& first = s.firstSent[band->exchange == Exchange::Area ? 0 : 1];
        if (first.empty()) {
            first = sent.code;
        } else if (first != sent.code) {
            notes.Add(MessageKind::ContestSentNumberChanged, qso.record);
        }
    }
    const PowerLetter* sentLetter = contest.Letter(sent.letter);
    const PowerLetter* rcvdLetter = nullptr;
    const ExchangeParts rcvd = SplitExchange(qso.rcvd);
    if (rcvd.blank || rcvd.malformed) {
        notes.Add(MessageKind::ContestRcvdNumberUnknown, qso.record);
        valid = false;
    } else if (!list.contains(rcvd.code)) {
        notes.Add(list.contains("0" + rcvd.code) ? MessageKind::ContestRcvdLeadingZero
                                                 : MessageKind::ContestRcvdNumberUnknown,
                  qso.record);
        valid = false;
    }
    if (!rcvd.blank) {
        rcvdLetter = contest.Letter(rcvd.letter);
    }
    // A letter standing above what a licence allows on the band: a typo, or
    // the other station's slip; scored as logged.
    const int licence = contest.licence.On(qso.band);
    if (rcvdLetter != nullptr && licence > 0 && rcvdLetter->above.On(qso.band) >= licence) {
        notes.Add(MessageKind::ContestRcvdPowerImplausible, qso.record);
    }
    if ((!sent.blank && sentLetter == nullptr) || (!rcvd.blank && rcvdLetter == nullptr)) {
        notes.Add(MessageKind::ContestPowerLetterBad, qso.record);
        valid = valid && rcvdLetter != nullptr;
    }
    if (CrossMode(qso)) {
        notes.Add(MessageKind::ContestCrossMode, qso.record);
        valid = false;
    }
    if (!valid || tooSoon) {
        return result;
    }
    if (category.checkLog || !InCategory(contest, category, qso, minute)) {
        notes.Add(MessageKind::ContestOutsideCategory, qso.record);
        return result;
    }
    // More power than the category allows, as the letter we sent tells.
    const int most = category.most.On(qso.band);
    if (sentLetter != nullptr && most > 0 && sentLetter->above.On(qso.band) >= most) {
        notes.Add(MessageKind::ContestCategoryPower, qso.record);
    }
    std::string station(CoreCall(qso.call));
    station += '\t' + qso.band;
    if (contest.dupesByMode) {
        station += '\t' + qso.mode;
    }
    if (!s.worked.insert(station).second) {
        result.dupe = true;
        notes.Add(MessageKind::ContestDuplicates, qso.record);
        return result;
    }
    result.counted = true;
    result.points = band->points;
    s.phoneCounted = s.phoneCounted || contest.IsPhone(qso.mode);
    BandScore& tally = s.bands[qso.band];
    ++tally.qsos;
    tally.points += band->points;
    if (s.mults[qso.band].insert(rcvd.code).second) {
        result.multiplier = rcvd.code;
        ++tally.multipliers;
    }
    return result;
}

Score Scorer::Result() const {
    Score score;
    score.coefficient = coefficient_;
    Notes notes = state_->notes;
    if (category_.needsPhone && !state_->phoneCounted) {
        notes.Say(MessageKind::ContestNeedsPhone);
    }
    // JARL tells a two-transmitter entry's QSOs apart by their series; a log
    // of one series (or three) reads as another category.
    const std::set<std::int32_t>& transmitters = state_->transmitters;
    if (category_.twoTransmitters && !transmitters.empty() && transmitters.size() != 2) {
        Message& note = notes.Say(MessageKind::ContestTwoTransmitters);
        note.count = static_cast<std::int64_t>(transmitters.size());
        for (const std::int32_t transmitter : transmitters) {
            note.text += (note.text.empty() ? "" : ", ") + std::to_string(transmitter);
        }
    }
    for (const BandRule& rule : contest_.bands) {
        const auto found = state_->bands.find(rule.band);
        if (found == state_->bands.end()) {
            continue;
        }
        BandScore band = found->second;
        band.band = rule.band;
        score.points += band.points;
        score.multipliers += band.multipliers;
        score.bands.push_back(band);
    }
    score.total = score.points * score.multipliers * score.coefficient;
    score.notes = notes.Take();
    return score;
}

Score ScoreLog(const Contest& contest, const Category& category, std::span<const ContestQso> qsos,
               int coefficient) {
    Scorer scorer(contest, category, coefficient);
    std::vector<QsoScore> each;
    each.reserve(qsos.size());
    for (const ContestQso& qso : qsos) {
        each.push_back(scorer.Add(qso));
    }
    Score score = scorer.Result();
    score.qsos = std::move(each);
    return score;
}

}  // namespace vardin::contest
