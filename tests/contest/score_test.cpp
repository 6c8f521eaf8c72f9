/*
 * Feeds small handmade logs to ScoreLog and compares the multiplier and points of single QSOs, the
 * totals and the notes. Qso builds the records, Shipped loads each contest once for the whole
 * program, and ExpectScore compares a score QSO by QSO. The tests go from two complete example
 * logs to logs with one fault each, then to logs without a note, the coefficient, and the two
 * rules of the two-transmitter categories. The expected totals are points times multipliers, so a
 * changed log needs its numbers worked out again.
 */
#include "contest/score.h"

#include <gtest/gtest.h>

#include "contest/contest_files.h"

namespace vardin::contest {
namespace {

// Loads a contest on first use and keeps it for later tests. The returned reference stays valid
// while other contests are added, because a std::map does not move its elements. The result of
// LoadContest is dereferenced unchecked, so the name must be one that loads.
const Contest& Shipped(const std::string& name) {
    static std::map<std::string, Contest> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        found = loaded.emplace(name, *LoadContest(name, {VARDIN_CONTEST_DATA})).first;
    }
    return found->second;
}

// "2026-04-25 21:01" and a zone mark "J" or "U", as a record holds it.
ContestQso Qso(std::int32_t record, std::string_view time, char zone, std::string band,
               std::string mode, std::string call, std::string sent, std::string rcvd) {
    ContestQso qso;
    qso.record = record;
    qso.minute = *ParseMinute(time);
    qso.utc = zone == 'U';
    qso.band = std::move(band);
    qso.mode = std::move(mode);
    qso.call = std::move(call);
    // Read from qso.mode, since the parameter mode has been moved from by now.
    const bool cw = qso.mode == "CW";
    // Both reports follow from the mode, not from the text of the exchanges. A case that changes
    // the mode later must change the reports too, or it becomes a cross-mode QSO.
    qso.sentRst = cw ? "599" : "59";
    qso.rcvdRst = qso.sentRst;
    // Drops the report before the first blank: "599 10M" gives "10M". Without a blank, npos + 1
    // wraps to 0 and the whole text is kept.
    const auto split = [](const std::string& exchange) {
        const std::size_t blank = exchange.find(' ');
        return exchange.substr(blank + 1);
    };
    qso.sent = split(sent);
    qso.rcvd = split(rcvd);
    return qso;
}

// Points and multiplier are separate: "-" with 0 points is a QSO that does not count, "-" with 1
// point is one that counts but brings a multiplier already worked on that band.
struct Expected {
    std::string multi;  // "-" for none
    int points;
};

void ExpectScore(const Score& score, const std::vector<Expected>& expected) {
    // Guards the indexing below. A failure here leaves this helper only; the calling test goes on.
    ASSERT_EQ(score.qsos.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string multi = score.qsos[i].multiplier.empty() ? "-" : score.qsos[i].multiplier;
        EXPECT_EQ(multi, expected[i].multi) << "QSO " << i + 1;
        EXPECT_EQ(score.qsos[i].points, expected[i].points) << "QSO " << i + 1;
    }
}

// The two complete logs of JARL's e-log examples, their Multi and PTS columns.
TEST(ScoreTest, JarlExamplesComeToTheirTotals) {
    const Contest& allja = Shipped("ALLJA");
    const std::vector<ContestQso> allja_log = {
        Qso(1, "2026-04-25 21:01", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13M"),
        Qso(2, "2026-04-25 21:03", 'J', "7", "CW", "JA3BBB", "599 10M", "599 25H"),
        Qso(3, "2026-04-25 21:10", 'J', "7", "SSB", "JA1AAA", "59 10M", "59 13M"),
        Qso(4, "2026-04-25 21:15", 'J', "7", "SSB", "JA8CCC", "59 10M", "59 106M"),
        Qso(5, "2026-04-26 08:02", 'J', "21", "CW", "JA6DDD", "599 10M", "599 40P"),
        Qso(6, "2026-04-26 08:05", 'J', "21", "SSB", "JA1AAA", "59 10M", "59 13M"),
        Qso(7, "2026-04-26 20:59", 'J', "3.5", "CW", "JA7EEE", "599 10M", "599 02M"),
    };
    const Score a = ScoreLog(allja, *allja.FindCategory("XAM"), allja_log);
    ExpectScore(a, {{"13", 1}, {"25", 1}, {"-", 0}, {"106", 1}, {"40", 1}, {"13", 1}, {"02", 1}});
    // Six QSOs score a point, the duplicate none. The multipliers count per band: 02 on 3.5, then
    // 13, 25 and 106 on 7, then 40 and again 13 on 21, six in all, so 6 * 6 = 36.
    EXPECT_EQ(a.total, 36);
    ASSERT_EQ(a.bands.size(), 3u);
    // The bands come in order of frequency, not of the log: 3.5 is logged last and stands first.
    // Bands without a QSO are left out, so there are three entries.
    EXPECT_EQ(a.bands[0].band, "3.5");
    EXPECT_EQ(a.bands[1].band, "7");
    // Four QSOs were logged on 7, but the duplicate adds no point.
    EXPECT_EQ(a.bands[1].points, 3);
    EXPECT_EQ(a.bands[1].multipliers, 3);
    EXPECT_EQ(a.bands[2].points, 2);
    ASSERT_EQ(a.notes.size(), 1u);
    // JA1AAA was worked on 7 in CW and again in SSB. In this contest another mode does not make a
    // new QSO.
    EXPECT_EQ(a.notes[0].kind, MessageKind::ContestDuplicates);
    EXPECT_EQ(a.notes[0].records, std::vector<std::int32_t>{3});

    const Contest& sixd = Shipped("6D");
    const std::vector<ContestQso> sixd_log = {
        Qso(1, "2026-07-04 21:05", 'J', "50", "CW", "JA2AAA", "599 10M", "599 20M"),
        Qso(2, "2026-07-04 21:20", 'J', "50", "SSB", "JA2AAA", "59 10M", "59 20M"),
        Qso(3, "2026-07-05 09:00", 'J', "144", "FM", "JA1BBB", "59 10L", "59 12L"),
        Qso(4, "2026-07-05 09:30", 'J', "144", "SSB", "JA1CCC", "59 10L", "59 12M"),
        Qso(5, "2026-07-05 10:00", 'J', "2400", "FM", "JA1DDD", "59 100116P", "59 120101P"),
        Qso(6, "2026-07-05 14:59", 'J', "2400", "CW", "JA1EEE", "599 100116P", "599 110101P"),
    };
    const Score b = ScoreLog(sixd, *sixd.FindCategory("XA"), sixd_log);
    // Area 12 is already taken on 144 by QSO 3, so QSO 4 keeps its point but brings no multiplier.
    // A QSO on 2400 is worth two points here.
    ExpectScore(b, {{"20", 1}, {"-", 0}, {"12", 1}, {"-", 1}, {"120101", 2}, {"110101", 2}});
    EXPECT_EQ(b.points, 7);
    EXPECT_EQ(b.multipliers, 4);
    // Points 1 + 0 + 1 + 1 + 2 + 2 = 7, multipliers 20, 12, 120101 and 110101, so 7 * 4 = 28.
    EXPECT_EQ(b.total, 28);
}

// Each check on a small log of its own: the note it gives and the records it names.
TEST(ScoreTest, EachCheckNamesItsRecords) {
    struct Case {
        const char* what;
        const char* contest;
        const char* category;
        std::vector<ContestQso> log;
        MessageKind note;
        // Empty for a note about the log as a whole, as with ContestNeedsPhone; its count is then
        // 0.
        std::vector<std::int32_t> records;
        std::int64_t total;
    };
    // The sound QSO that most logs below start with. Alone it gives one point and one multiplier,
    // a total of 1.
    const ContestQso good =
        Qso(1, "2026-04-25 22:00", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13M");
    // Copies good under a new record number and another call, so that the copy is no duplicate.
    // The change runs last and can therefore put the call back, as the duplicate case does.
    const auto with = [&](std::int32_t record, auto change) {
        ContestQso qso = good;
        qso.record = record;
        qso.call = "JA2ZZZ";
        change(qso);
        return qso;
    };
    // The total tells whether the noted QSO still scores. Next to good, a scoring copy adds a
    // point but no new multiplier, because both received 13: 2 * 1 = 2. A copy that does not score
    // leaves the total at 1. So a bad sent number is noted and still scores, while an unknown
    // received number, a wrong time, band or mode, or a duplicate costs the QSO its point.
    const std::vector<Case> cases = {
        {"sent blank",
         "ALLJA",
         "XAM",
         {good, with(2, [](ContestQso& q) { q.sent = ""; })},
         MessageKind::ContestSentNumberBad,
         {2},
         2},
        {"sent with a blank inside",
         "ALLJA",
         "XAM",
         {good, with(2, [](ContestQso& q) { q.sent = "10 M"; })},
         MessageKind::ContestSentNumberBad,
         {2},
         2},
        {"sent area on 2400 MHz",
         "6D",
         "XA",
         {Qso(5, "2026-07-05 10:00", 'J', "2400", "FM", "JA1DDD", "59 10P", "59 120101P")},
         MessageKind::ContestSentNumberBad,
         {5},
         2},
        {"received designated city",
         "ACAG",
         "XAM",
         {Qso(3, "2026-10-10 22:00", 'J', "7", "CW", "JA8AAA", "599 100116M", "599 0101M")},
         MessageKind::ContestRcvdNumberUnknown,
         {3},
         0},
        {"received 01 in ALL JA",
         "ALLJA",
         "XAM",
         {good, with(4, [](ContestQso& q) { q.rcvd = "01M"; })},
         MessageKind::ContestRcvdNumberUnknown,
         {4},
         1},
        {"received leading zero dropped",
         "ALLJA",
         "XAM",
         {good, with(6, [](ContestQso& q) { q.rcvd = "2M"; })},
         MessageKind::ContestRcvdLeadingZero,
         {6},
         1},
        {"received letter missing",
         "ALLJA",
         "XAM",
         {good, with(7, [](ContestQso& q) { q.rcvd = "25"; })},
         MessageKind::ContestPowerLetterBad,
         {7},
         1},
        {"H in Field Day",
         "FD",
         "XA",
         {Qso(2, "2026-08-01 22:00", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13H")},
         MessageKind::ContestPowerLetterBad,
         {2},
         0},
        {"end minute excluded",
         "ALLJA",
         "XAM",
         {good, with(8, [](ContestQso& q) { q.minute = *ParseMinute("2026-04-26 21:00"); })},
         MessageKind::ContestOutsidePeriod,
         {8},
         1},
        {"UTC record read as UTC",
         "ALLJA",
         "XAM",
         // 12:00 UTC is 21:00 JST, the start: inside; 11:59 UTC is outside.
         {with(2, [](ContestQso& q) { q.minute = *ParseMinute("2026-04-25 12:00"), q.utc = true; }),
          with(3,
               [](ContestQso& q) {
                   // Gets a call of its own because both records here come from the same lambda;
                   // with JA2ZZZ twice, the case would also touch the duplicate check.
                   q.minute = *ParseMinute("2026-04-25 11:59"), q.utc = true, q.call = "JA3ZZZ";
               })},
         MessageKind::ContestOutsidePeriod,
         {3},
         1},
        {"144 MHz in ALL JA",
         "ALLJA",
         "XAM",
         {good, with(9, [](ContestQso& q) { q.band = "144"; })},
         MessageKind::ContestNotInContest,
         {9},
         1},
        {"FT8",
         "ALLJA",
         "XAM",
         {good, with(9, [](ContestQso& q) { q.mode = "FT8"; })},
         MessageKind::ContestNotInContest,
         {9},
         1},
        {"cross-mode",
         "ALLJA",
         "XAM",
         {good, with(10, [](ContestQso& q) { q.mode = "SSB", q.sentRst = "59"; })},
         MessageKind::ContestCrossMode,
         {10},
         1},
        {"duplicate across modes, portable cut",
         "ALLJA",
         "XAM",
         {good, with(11, [](ContestQso& q) { q.mode = "SSB", q.call = "JA1AAA/1"; })},
         MessageKind::ContestDuplicates,
         {11},
         1},
        {"phone QSO in a CW category",
         "ALLJA",
         "CAM",
         {good, with(12, [](ContestQso& q) { q.mode = "SSB", q.sentRst = q.rcvdRst = "59"; })},
         MessageKind::ContestOutsideCategory,
         {12},
         1},
        {"other band in a single-band category",
         "ALLJA",
         "X7M",
         {good, with(13, [](ContestQso& q) { q.band = "21"; })},
         MessageKind::ContestOutsideCategory,
         {13},
         1},
        {"M sent in a QRP category",
         "ALLJA",
         "XAP",
         {with(14, [](ContestQso& q) { q.sent = "10M"; })},
         MessageKind::ContestCategoryPower,
         {14},
         1},
        {"CW and phone code without phone",
         "ALLJA",
         "XAM",
         {good},
         MessageKind::ContestNeedsPhone,
         {},
         1},
        // Letters the licences do not allow on the band: noted, scored as logged.
        {"H received on 144 MHz",
         "6D",
         "XA",
         {Qso(1, "2026-07-04 22:00", 'J', "144", "CW", "JA1AAA", "599 10M", "599 12H")},
         MessageKind::ContestRcvdPowerImplausible,
         {1},
         1},
        {"L received on 2400 MHz",
         "6D",
         "XA",
         {Qso(2, "2026-07-05 10:00", 'J', "2400", "FM", "JA1DDD", "59 100116P", "59 120101L")},
         MessageKind::ContestRcvdPowerImplausible,
         {2},
         2},
        {"M received on 1200 MHz in Field Day",
         "FD",
         "XA",
         {Qso(3, "2026-08-01 22:00", 'J', "1200", "CW", "JA1AAA", "599 10L", "599 13M")},
         MessageKind::ContestRcvdPowerImplausible,
         {3},
         1},
        // Our number changed; its letter may change from QSO to QSO.
        {"own number changed",
         "ALLJA",
         "XAM",
         {good, with(2, [](ContestQso& q) { q.sent = "11M"; }),
          with(3, [](ContestQso& q) { q.sent = "10H", q.call = "JA3ZZZ"; })},
         MessageKind::ContestSentNumberChanged,
         {2},
         3},
    };
    for (const Case& c : cases) {
        const Contest& contest = Shipped(c.contest);
        const Score score = ScoreLog(contest, *contest.FindCategory(c.category), c.log);
        // Looked up by kind, because a log may draw further notes: good alone in XAM, for
        // instance, already gives ContestNeedsPhone for lack of a phone QSO.
        const auto note = std::find_if(score.notes.begin(), score.notes.end(),
                                       [&](const Message& m) { return m.kind == c.note; });
        // Must come before the dereferences below. It ends the test, so the cases after a failing
        // one are not run.
        ASSERT_NE(note, score.notes.end()) << c.what;
        EXPECT_EQ(note->records, c.records) << c.what;
        EXPECT_EQ(note->count, static_cast<std::int64_t>(c.records.size())) << c.what;
        EXPECT_EQ(score.total, c.total) << c.what;
    }
}

// A clean log of each contest gives no note at all.
TEST(ScoreTest, CleanLogsGiveNoNotes) {
    struct Case {
        const char* contest;
        const char* category;
        std::vector<ContestQso> log;
        std::int64_t total;
    };
    // Each log holds both CW and phone, since a log with CW alone in XAM would draw a note. In the
    // first, 12:30 UTC is 21:30 JST, inside the period, and three QSOs with three multipliers give
    // 9. In 6D the points are 1 + 1 + 2, times three multipliers 12. In FD the QSO on 5600 is
    // worth one point, so 2 * 2 = 4.
    const std::vector<Case> cases = {
        // The same station with another number on another band is legal.
        {"ALLJA",
         "XAM",
         {Qso(1, "2026-04-25 21:00", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13M"),
          Qso(2, "2026-04-25 12:30", 'U', "7", "SSB", "JA3BBB", "59 10M", "59 25H"),
          Qso(3, "2026-04-26 08:00", 'J', "21", "CW", "JA1AAA", "599 10L", "599 12M")},
         9},
        {"FD",
         "XA",
         {Qso(1, "2026-08-01 21:00", 'J', "50", "CW", "JA1AAA/1", "599 10M", "599 13M"),
          Qso(2, "2026-08-02 10:00", 'J', "5600", "FM", "JA1BBB", "59 100116P", "59 120101P")},
         4},
        // Area numbers below 2400 MHz, city numbers from there: each kind its own.
        {"6D",
         "XA",
         {Qso(1, "2026-07-04 21:05", 'J', "50", "CW", "JA2AAA", "599 10M", "599 20H"),
          Qso(2, "2026-07-05 09:00", 'J', "144", "FM", "JA2AAA", "59 10L", "59 21M"),
          Qso(3, "2026-07-05 10:00", 'J', "2400", "FM", "JA1DDD", "59 100116P", "59 120101P")},
         12},
        {"ACAG",
         "XAM",
         {Qso(1, "2026-10-10 21:00", 'J', "7", "CW", "JA1AAA", "599 100116M", "599 110101M"),
          Qso(2, "2026-10-10 21:01", 'J', "7", "SSB", "JA2AAA", "59 100116M", "59 10007P")},
         4},
    };
    for (const Case& c : cases) {
        const Contest& contest = Shipped(c.contest);
        const Score score = ScoreLog(contest, *contest.FindCategory(c.category), c.log);
        // The streamed text is evaluated only when the check fails, and then notes has a first
        // element; on an empty vector notes[0] would be undefined.
        EXPECT_TRUE(score.notes.empty())
            << c.contest << ": " << score.notes.size() << " notes, the first "
            << static_cast<int>(score.notes[0].kind);
        EXPECT_EQ(score.total, c.total) << c.contest;
    }
}

// Field Day's coefficient multiplies; a check log scores nothing.
TEST(ScoreTest, CoefficientAndCheckLog) {
    const Contest& fd = Shipped("FD");
    const std::vector<ContestQso> log = {
        Qso(1, "2026-08-01 21:00", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13M")};
    // One point times one multiplier times the coefficient 2.
    EXPECT_EQ(ScoreLog(fd, *fd.FindCategory("XA"), log, 2).total, 2);
    EXPECT_EQ(ScoreLog(fd, *fd.FindCategory("CHECKLOG"), log, 2).total, 0);
    // The morning category takes Sunday 06:00 to 12:00 only.
    EXPECT_EQ(ScoreLog(fd, *fd.FindCategory("CAR"), log).total, 0);
    const Contest& allja = Shipped("ALLJA");
    // The coefficient given is ignored in this contest, so the total stays 1 * 1.
    EXPECT_EQ(ScoreLog(allja, *allja.FindCategory("XAM"),
                       std::vector<ContestQso>{Qso(1, "2026-04-25 21:00", 'J', "7", "CW", "JA1AAA",
                                                   "599 10M", "599 13M")},
                       2)
                  .total,
              1);
}

// A two-transmitter category needs its QSOs on exactly two transmitter
// numbers; any other category takes whatever numbers they carry.
TEST(ScoreTest, TwoTransmitterCategoryNeedsTwoSeries) {
    const Contest& allja = Shipped("ALLJA");
    // Twenty minutes on each band: the ten-minute rule holds on any series.
    const auto log = [](std::vector<std::int32_t> transmitters) {
        std::vector<ContestQso> qsos = {
            Qso(1, "2026-04-25 21:00", 'J', "7", "CW", "JA1AAA", "599 10M", "599 13M"),
            Qso(2, "2026-04-25 21:20", 'J', "21", "SSB", "JA3BBB", "59 10M", "59 25H"),
            Qso(3, "2026-04-25 21:40", 'J', "14", "CW", "JA8CCC", "599 10M", "599 106M")};
        // Indexes transmitters by QSO, so each list passed in needs at least three numbers.
        for (std::size_t i = 0; i < qsos.size(); ++i) {
            qsos[i].transmitter = transmitters[i];
        }
        return qsos;
    };
    const struct {
        const char* category;
        std::vector<std::int32_t> transmitters;
        std::int64_t noted;  // the numbers the note counts; 0: no note
        // The distinct transmitter numbers as the note's text shows them: 3, 3, 3 becomes "3". It
        // also tells the cases of one category apart in the trace.
        const char* named;
    } cases[] = {
        {"XM2M", {0, 0, 0}, 1, "0"}, {"CM2H", {3, 3, 3}, 1, "3"}, {"XM2M", {0, 1, 2}, 3, "0, 1, 2"},
        {"XM2M", {1, 0, 1}, 0, ""},  {"XMAM", {0, 0, 0}, 0, ""},  {"XAM", {0, 1, 2}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.named);
        const Score score = ScoreLog(allja, *allja.FindCategory(c.category), log(c.transmitters));
        const auto note = std::find_if(
            score.notes.begin(), score.notes.end(),
            [](const Message& m) { return m.kind == MessageKind::ContestTwoTransmitters; });
        // Two numbers satisfy an M2 category in whatever order they occur, as 1, 0, 1 shows; XMAM
        // and XAM have no such demand, so one or three numbers pass there.
        if (c.noted == 0) {
            EXPECT_EQ(note, score.notes.end());
            continue;
        }
        ASSERT_NE(note, score.notes.end());
        // Counts transmitter numbers here, not records as in the other notes: three QSOs on number
        // 3 give 1.
        EXPECT_EQ(note->count, c.noted);
        EXPECT_EQ(note->text, c.named);
        // The series says nothing of the score.
        EXPECT_EQ(score.total,
                  ScoreLog(allja, *allja.FindCategory(c.category), log({0, 1, 0})).total);
    }
}

// The ten-minute rule of the two-transmitter categories, per transmitter:
// what each QSO scores and the records the note names. Another category
// scores the same logs as if there were no rule.
TEST(ScoreTest, TwoTransmittersStayTenMinutesOnABand) {
    struct Row {
        std::int32_t transmitter;
        // Five characters of time and one zone letter, which the loop below cuts apart by
        // position.
        const char* time;  // on 2026-04-25, with the record's zone mark
        const char* band;
        const char* mode;
        const char* call;
        const char* rcvd;  // the area received, letter M
        // A QSO that breaks the rule has 0 here and is listed in noted; a 0 without an entry there
        // has another cause, such as a duplicate.
        int points;        // under the rule
        const char* multi;
    };
    struct Case {
        const char* what;
        const char* category;
        std::vector<Row> rows;
        std::vector<std::int32_t> noted;  // the ten-minute note's records
        // Points before multipliers, with the QSOs that broke the rule counted again unless
        // something else rules them out.
        std::int64_t otherPoints;         // in the multi-op category without the rule
    };
    // A transmitter may change band once ten minutes have passed since its first QSO on the
    // present band. In the first case it starts on 7 at 21:00, so 21:09 is too early, also when
    // written as 12:09 UTC, and 21:10 is allowed. In the fourth, the duplicate at 21:20 moves it
    // to 7, so 21 at 21:25 is refused; the SSB QSO at 21:30 moves it to 14, so 7 at 21:35 is
    // refused too. The last two cases hold the same QSOs on two transmitters and on one.
    const std::vector<Case> cases = {
        {"10 minutes after the first QSO, fine; 9, never made; a UTC record read as UTC",
         "XM2M",
         {{0, "21:00J", "7", "CW", "JA1AAA", "13", 1, "13"},
          {0, "21:09J", "21", "CW", "JA3BBB", "25", 0, "-"},
          {0, "12:09U", "14", "CW", "JA8CCC", "106", 0, "-"},
          {0, "21:10J", "21", "CW", "JA6DDD", "40", 1, "40"},
          {0, "12:25U", "7", "CW", "JA7EEE", "02", 1, "02"}},
         {2, 3},
         5},
        // JARL's own example: the change that broke the rule is no change,
        // the transmitter stays on 14 MHz and its clock runs from 21:20.
        {"a broken change does not restart the clock",
         "XM2M",
         {{0, "21:10J", "7", "CW", "JA1ABC", "13", 1, "13"},
          {0, "21:20J", "14", "CW", "JA1RL", "10", 1, "10"},
          {0, "21:21J", "14", "CW", "JA2RL", "20", 1, "20"},
          {0, "21:22J", "21", "CW", "JA3ABC", "25", 0, "-"},
          {0, "21:29J", "14", "CW", "JA4RL", "31", 1, "31"},
          {0, "21:33J", "21", "CW", "JA5YRL", "36", 1, "36"}},
         {4},
         6},
        {"a QSO never made leaves no duplicate and no multiplier behind",
         "XM2M",
         {{0, "21:00J", "7", "CW", "JA1AAA", "13", 1, "13"},
          {0, "21:05J", "21", "CW", "JA3BBB", "25", 0, "-"},
          {0, "21:10J", "21", "CW", "JA3BBB", "25", 1, "25"}},
         {2},
         2},
        {"a duplicate and a QSO outside the category still move the transmitter",
         "CM2H",
         {{0, "21:00J", "7", "CW", "JA1AAA", "13", 1, "13"},
          {0, "21:10J", "21", "CW", "JA3BBB", "25", 1, "25"},
          {0, "21:20J", "7", "CW", "JA1AAA", "13", 0, "-"},
          {0, "21:25J", "21", "CW", "JA8CCC", "106", 0, "-"},
          {0, "21:30J", "14", "SSB", "JA6DDD", "40", 0, "-"},
          {0, "21:35J", "7", "CW", "JA7EEE", "02", 0, "-"}},
         {4, 6},
         4},
        {"each transmitter keeps its own clock",
         "XM2M",
         {{0, "21:00J", "7", "CW", "JA1AAA", "13", 1, "13"},
          {1, "21:02J", "21", "CW", "JA3BBB", "25", 1, "25"},
          {0, "21:10J", "14", "CW", "JA8CCC", "106", 1, "106"},
          {1, "21:11J", "28", "CW", "JA6DDD", "40", 0, "-"},
          {0, "21:11J", "14", "CW", "JA7EEE", "02", 1, "02"},
          {1, "21:12J", "28", "CW", "JA6DDD", "40", 1, "40"}},
         {4},
         5},
        {"the same QSOs on one transmitter",
         "XM2M",
         {{0, "21:00J", "7", "CW", "JA1AAA", "13", 1, "13"},
          {0, "21:02J", "21", "CW", "JA3BBB", "25", 0, "-"},
          {0, "21:10J", "14", "CW", "JA8CCC", "106", 1, "106"},
          {0, "21:11J", "28", "CW", "JA6DDD", "40", 0, "-"},
          {0, "21:11J", "14", "CW", "JA7EEE", "02", 1, "02"},
          {0, "21:12J", "28", "CW", "JA6DDD", "40", 0, "-"}},
         {2, 4, 6},
         5},
    };
    const Contest& allja = Shipped("ALLJA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContestQso> log;
        std::vector<Expected> expected;
        std::int64_t points = 0;
        for (const Row& row : c.rows) {
            const std::string time(row.time);
            // The report only supplies the blank at which Qso splits the exchange; Qso sets the
            // reports itself from the mode.
            const std::string rst = std::string_view(row.mode) == "CW" ? "599 " : "59 ";
            // The size is read before the push, so the records are numbered from 1 in the order of
            // the rows, which is what noted refers to.
            log.push_back(Qso(static_cast<std::int32_t>(log.size() + 1),
                              "2026-04-25 " + time.substr(0, 5), time.back(), row.band, row.mode,
                              row.call, rst + "10M", rst + row.rcvd + "M"));
            // Set afterwards because Qso takes no transmitter.
            log.back().transmitter = row.transmitter;
            expected.push_back({row.multi, row.points});
            // Summed from the rows, so the total points are checked against the same numbers as
            // the single QSOs.
            points += row.points;
        }
        const Score score = ScoreLog(allja, *allja.FindCategory(c.category), log);
        ExpectScore(score, expected);
        EXPECT_EQ(score.points, points);
        const auto note = std::find_if(
            score.notes.begin(), score.notes.end(),
            [](const Message& m) { return m.kind == MessageKind::ContestTenMinuteRule; });
        // Each case above breaks the rule at least once, so a missing note is a failure.
        ASSERT_NE(note, score.notes.end());
        EXPECT_EQ(note->records, c.noted);
        EXPECT_EQ(note->count, static_cast<std::int64_t>(c.noted.size()));

        // A multi-op category of no two-transmitter kind has no such rule.
        const Score other =
            ScoreLog(allja, *allja.FindCategory(c.category[0] == 'C' ? "CMAH" : "XMAM"), log);
        // The category's first letter chose the counterpart: CMAH for CM2H, so that its SSB QSO
        // stays outside here as well, and XMAM for the rest. In the third case both ways give 2
        // points, but here the QSO at 21:05 scores and the one at 21:10 is its duplicate.
        EXPECT_EQ(other.points, c.otherPoints);
        // Looks for this one kind, since the same log can still draw other notes, for example for
        // its duplicates.
        EXPECT_TRUE(std::none_of(other.notes.begin(), other.notes.end(), [](const Message& m) {
            return m.kind == MessageKind::ContestTenMinuteRule;
        }));
    }
}

}  // namespace
}  // namespace vardin::contest
