// The preview against what a conversion with the same settings writes, and
// the period that finds a range of record numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "conversion_fakes.h"
#include "convert/preview.h"
#include "convert/qso_period.h"
#include "hamlog50/hamlog50.h"
#include "support/temp_folder.h"
#include "support/zlo_fields.h"
#include "support/zlox_reader.h"
#include "zlo_files.h"

namespace vardin {
namespace {

using testing::FakeConversionWindow;
using testing::FakeHamlogLibrary;
using testing::Journal;

// "ｺﾝﾃｽﾄ" (contest, half-width katakana) in Shift-JIS.
#define SJIS_CONTEST "\xBA\xDD\xC3\xBD\xC4"

// Builds one library record. The reports are fixed at 599 and 579, two different values, so a
// mix-up of the two fields would show in a comparison.
HamlogRecordFields Record(const char* call, const char* date, const char* time, const char* code,
                          const char* freq, const char* mode, const char* rmks1,
                          const char* rmks2) {
    HamlogRecordFields f;
    f.Call = call;
    f.Date = date;
    f.Time = time;
    f.Code = code;
    f.ReportA = "599";
    f.ReportB = "579";
    f.Freq = freq;
    f.Mode = mode;
    f.Rmks1 = rmks1;
    f.Rmks2 = rmks2;
    return f;
}

// Double-byte texts around the cut points, J and U times, a deleted and an
// unreadable record, modes of both formats, a frequency with no band.
void FillLibrary(FakeHamlogLibrary& library) {
    // A record's number is its place here plus one: the deleted entry is record 3 and JE1XYZ
    // record 4. In record 1 the first remark has five single bytes and then double-byte
    // characters, so a cut of 3 bytes from byte 6 ends on byte 8, the first half of a character.
    // Its second remark starts with double-byte text, so a cut from byte 2 begins on a second
    // half.
    library.records = {
        Record("JA1YAA", "24/06/15", "21:00J", "100110", "7.012", "CW",
               "1001 \x83R\x83\x93\x83"
               "e\x83X\x83g " SJIS_CONTEST,
               "\x93\x8c\x8b\x9e 59"),
        Record("JH1ABC/1", "24/06/15", "12:02U", "1004", "14", "FT8", "\x83R\x83\x93 1004", "1004"),
        std::nullopt,
        Record("JE1XYZ", "24/06/15", "21:14J", "1301", "3.535", "SSB", "1301 " SJIS_CONTEST,
               "ragchew"),
        Record("JA0DEF", "24/06/15", "21:20J", "0901", "99999", "RTTY", "ABC1 " SJIS_CONTEST, ""),
        Record("JA7AAA", "24/06/16", "05:33J", "0601", "1.9", "FT4", "0601 " SJIS_CONTEST, "x"),
    };
    // The key is the record number, not the index, so this is JA7AAA. Its fields are filled in,
    // yet the read of it fails.
    library.readResults[6] = HAMLOG50_RECORD_UNREADABLE;
    // Becomes record 7, after the unreadable one, so a walk that ended at the failed read would
    // lose it. It also has an empty code and its mode in lower case.
    library.records.push_back(
        Record("KH6/W1AW", "24/06/16", "00:15U", "", "14.025", "cw", "1002 " SJIS_CONTEST, "DX"));
}

// One row of settings. The tops and column counts are text because the settings hold them as text.
struct Case {
    const char* name;
    std::int32_t searchSel;  // 2: no search
    std::int32_t recvSel;
    const char* recvTop;
    const char* recvCols;
    bool digitsOnly;
    std::int32_t sendSel;
    const char* sendTop;
    const char* sendCols;
    const char* output;
    bool autoName = false;  // the run proposes "<year>_<contest>.ZLO", taken as it is
};

class PreviewAgainstRun : public ::testing::TestWithParam<Case> {};

// Reads the text field at a zlo offset, for comparison with the preview's texts.
std::string Short(std::string_view record, std::size_t at) {
    return testing::ZloText(record, at);
}

// Converts first, then builds the preview from the same settings and library, and compares it with
// what was read back from the written file. Expected values come from the run itself, so a change
// to the cutting rules needs no new numbers here as long as both sides follow it.
TEST_P(PreviewAgainstRun, EveryQsoIsTheRecordTheRunWrites) {
    const Case& c = GetParam();
    testing::TempFolder folder;
    const std::string output = folder / c.output;
    Journal journal;
    FakeConversionWindow window(journal);
    FakeHamlogLibrary library(journal);
    FillLibrary(library);
    // A reference into the window: what is set here is what the run reads, and BuildPreview later
    // gets the same object.
    ConversionSettings& s = window.settings;
    s = testing::DesignSettings();
    s.RecordStart = "1";
    // Lies past the seven records, so the walk has to end at the library's count.
    s.RecordEnd = "99";
    s.SearchSel = c.searchSel;
    s.SearchWord = SJIS_CONTEST;
    s.RecvStrSel = c.recvSel;
    s.RecvTop = c.recvTop;
    s.RecvCols = c.recvCols;
    s.RecvNumOnly = c.digitsOnly;
    s.SendStrSel = c.sendSel;
    s.SendTop = c.sendTop;
    s.SendCols = c.sendCols;
    s.SendFix = "31M";
    s.Power = 1;
    s.Memo = "(7.012) PSE QSL";
    s.DatabasePath = "/db/Hamlog.hdb";
    s.OutputFilename = output;
    s.AutoFilename = c.autoName;
    s.ContestName = "TEST";  // a proposed name the test reads back as it is
    // With an automatic name the dialog's answer is the proposed .ZLO name, although the row's own
    // output is T.ZLOX. The proposal depends on the settings, so they must all be set before this
    // line.
    window.dialogAnswer = c.autoName ? ProposedOutputName(s, window.now) : output;
    const RunResult run = RunConversion(window, library);
    ASSERT_EQ(run.outcome, RunOutcome::Converted);
    const std::string written = *window.dialogAnswer;
    // Taken from the file actually written, not from the row: AutoNameOverZlox names T.ZLOX but
    // writes a .ZLO, and the preview has to reach the same format from the settings alone.
    const bool zlox = written.ends_with(".ZLOX");

    PreviewProgress quiet;
    const std::optional<Preview> preview = BuildPreview(s, library, quiet);
    ASSERT_TRUE(preview);
    // The preview must close the library it opened.
    EXPECT_FALSE(library.open);
    ASSERT_EQ(preview->format->suffix, zlox ? "ZLOX" : "ZLO");

    std::vector<std::string> records;  // the QSO records' first 256 bytes
    std::vector<std::string> freqs;
    if (zlox) {
        // A ZLOX record is compared by its first 256 bytes, so the same zlo offsets serve both
        // formats below. The frequency is collected separately.
        for (const testing::ZloxQso& qso : testing::ReadZlox(written).qsos) {
            records.push_back(qso.first256);
            freqs.push_back(qso.freq);
        }
    } else {
        records = testing::ReadZloRecords(written);
        // Erasing the first element of an empty vector is undefined, so an empty file has to stop
        // the test here.
        ASSERT_FALSE(records.empty());
        // The first record of a .ZLO file is not a QSO. Without it, records[i] and
        // preview->qsos[i] are the same QSO.
        records.erase(records.begin());
    }
    // Stops the test on a mismatch because the loop below indexes both vectors with one counter.
    ASSERT_EQ(preview->qsos.size(), records.size());
    EXPECT_EQ(preview->counts.converted, run.converted);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const PreviewQso& qso = preview->qsos[i];
        const PreviewTexts t = preview->Texts(qso);
        const std::string& r = records[i];
        EXPECT_EQ(std::string(t.call), Short(r, zlo::kCallSign));
        EXPECT_EQ(std::string(t.sent), Short(r, zlo::kSentNumber));
        EXPECT_EQ(std::string(t.rcvd), Short(r, zlo::kRcvdNumber));
        EXPECT_EQ(qso.band, testing::ZloByte(r, zlo::kBand));
        EXPECT_EQ(qso.mode, testing::ZloByte(r, zlo::kMode));
        // The file holds days as a double. A time of 21:00 is 0.875 of a day, and 0.875 * 1440 =
        // 1260 minutes; most minutes have no exact binary fraction, so the product is rounded, as
        // truncation could give the minute before.
        EXPECT_EQ(qso.minute, std::llround(testing::ZloDouble(r, zlo::kDateTime) * 1440));
        // The preview keeps one memo for the whole log, while the file repeats it in each QSO
        // record.
        EXPECT_EQ(preview->memo, Short(r, zlo::kMemo));
        if (zlox) {
            EXPECT_EQ(std::string(t.freq), freqs[i]);
        }
    }
    EXPECT_EQ(preview->counts.skippedBySearch, run.skippedBySearch);
    EXPECT_EQ(preview->counts.deleted, run.deleted);
    EXPECT_EQ(preview->counts.unreadable, run.unreadable);
    EXPECT_EQ(preview->counts.firstUnreadable, run.firstUnreadable);
    EXPECT_EQ(preview->counts.notes, run.notes);
    // Keeps the comparison of notes above from passing on two empty lists.
    EXPECT_FALSE(run.notes.empty());

    // Skips that do not depend on the settings, in record order: 3 is deleted and 6 cannot be
    // read.
    std::vector<std::pair<std::int32_t, SkipReason>> expected = {{3, SkipReason::Deleted},
                                                                 {6, SkipReason::Unreadable}};
    // Record 2 is the only readable one without the search word in either remark, so only a search
    // drops it. The sort puts it before record 3.
    if (c.searchSel == 0) {
        expected.insert(expected.begin() + 1, {2, SkipReason::OutsideSearch});
        std::sort(expected.begin(), expected.end());
    }
    std::vector<std::pair<std::int32_t, SkipReason>> skipped;
    for (const PreviewSkip& skip : preview->skipped) {
        skipped.emplace_back(skip.number, skip.reason);
    }
    EXPECT_EQ(skipped, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, PreviewAgainstRun, ::testing::Values(
    Case{"DesignValues", 2, 0, "1", "4", false, 2, "1", "3", "T.ZLO"},
    Case{"SearchCodeDigits", 0, 2, "2", "6", true, 0, "1", "4", "T.ZLO"},
    Case{"CutInsideDoubleByte", 0, 0, "6", "3", false, 1, "2", "3", "T.ZLOX"},
    Case{"Rmks2Received", 2, 1, "1", "4", true, 2, "1", "2", "T.ZLOX"},
    Case{"TopsOnTrailBytes", 2, 1, "2", "7", false, 1, "2", "3", "T.ZLO"},
    Case{"FixedSentCut", 2, 0, "1", "4", false, 2, "2", "2", "T.ZLOX"},
    Case{"AutoNameOverZlox", 2, 0, "1", "4", false, 2, "1", "3", "T.ZLOX", true}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });
// clang-format on

TEST(Preview, BadDateStopsWhereTheRunStops) {
    Journal journal;
    FakeConversionWindow window(journal);
    FakeHamlogLibrary library(journal);
    FillLibrary(library);
    // Index 3 is record 4, and 30 February is no date.
    library.records[3]->Date = "24/02/30";
    testing::TempFolder folder;
    ConversionSettings& s = window.settings;
    s = testing::DesignSettings();
    s.Power = 0;
    s.DatabasePath = "/db/Hamlog.hdb";
    window.dialogAnswer = folder / "T.ZLO";
    // The exception leaves the records written before it in the file, which is read back next.
    EXPECT_THROW(RunConversion(window, library), DateError);
    // Less one for the leading record that is not a QSO.
    const std::size_t written = testing::ReadZloRecords(*window.dialogAnswer).size() - 1;

    PreviewProgress quiet;
    const std::optional<Preview> preview = BuildPreview(s, library, quiet);
    ASSERT_TRUE(preview);
    // The preview reports the bad date in its result instead of throwing, and keeps the QSOs
    // before it.
    EXPECT_EQ(preview->qsos.size(), written);
    EXPECT_EQ(preview->stopsAt, 4);
    EXPECT_EQ(Japanese(preview->stopMessage), "日付に変換できない値が渡されました");
    ASSERT_FALSE(preview->skipped.empty());
    // Nothing is walked after the bad date, so its record is the last one skipped.
    EXPECT_EQ(preview->skipped.back().reason, SkipReason::BadDate);
    // The record stopped on shows what it holds; the deleted one before it
    // has nothing to show.
    const PreviewTexts stopped = preview->Texts(preview->skipped.back());
    EXPECT_EQ(stopped.date, "24/02/30");
    EXPECT_EQ(stopped.time, "21:14J");
    EXPECT_EQ(stopped.call, "JE1XYZ");
    EXPECT_EQ(preview->skipped.front().reason, SkipReason::Deleted);
    EXPECT_TRUE(preview->Texts(preview->skipped.front()).call.empty());
    // This status was set by the run; the preview is never given the window.
    EXPECT_EQ(window.status, "レコード番号 4 で変換を中止しました");
}

// The problem column speaks of the file being written: zLog's cut call and
// its band for no band, or a text format's own band and a call kept whole.
TEST(Preview, ProblemsAreTheFormatsOwn) {
    Journal journal;
    FakeHamlogLibrary library(journal);
    FillLibrary(library);
    // Becomes record 8. Its call has 15 characters and its frequency has no band, so the zLog
    // format should report two problems and the text formats one.
    library.records.push_back(Record("JA1ABC/1/QRPQRP", "24/06/16", "00:20J", "1001", "99999", "CW",
                                     "1001 " SJIS_CONTEST, ""));
    ConversionSettings s = testing::DesignSettings();
    s.Power = 0;
    s.DatabasePath = "/db/Hamlog.hdb";
    s.ZlogVersion = kZlog2;
    const struct {
        const char* output;
        // The lists are compared in order: a cut call comes before a missing band.
        std::vector<MessageKind> bandless;  // JA0DEF on "99999"
        std::vector<MessageKind> longCall;  // and a call longer than zLog keeps
        const char* band;
    } cases[] = {
        {"T.ZLO",
         {MessageKind::ProblemNoBand},
         {MessageKind::ProblemCutCall, MessageKind::ProblemNoBand},
         "10G+"},
        {"T.cbr",
         {MessageKind::ProblemNoBandText},
         {MessageKind::ProblemNoBandText},
         "HAMLOGの周波数のまま"},
        {"T.adi",
         {MessageKind::ProblemNoBandText},
         {MessageKind::ProblemNoBandText},
         "HAMLOGの周波数のまま"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        PreviewProgress quiet;
        // The format is passed in, so the output name in the settings does not decide it here.
        const std::optional<Preview> preview =
            BuildPreview(s, library, quiet, nullptr, &LogFormatNamed(c.output));
        ASSERT_TRUE(preview);
        // Collects the kinds of problem of one record number and checks on the way that a band
        // problem names the band expected for the format. A number without a QSO gives an empty
        // list.
        const auto kinds = [&](std::int32_t number) {
            std::vector<MessageKind> found;
            for (const PreviewQso& qso : preview->qsos) {
                if (qso.number == number) {
                    for (const Message& problem : QsoProblems(*preview, qso, nullptr)) {
                        found.push_back(problem.kind);
                        if (problem.kind == MessageKind::ProblemNoBand ||
                            problem.kind == MessageKind::ProblemNoBandText) {
                            EXPECT_NE(Japanese(problem).find(c.band), std::string::npos)
                                << Japanese(problem);
                        }
                    }
                }
            }
            return found;
        };
        // Record 5 is JA0DEF, and record 8 the long call added above.
        EXPECT_EQ(kinds(5), c.bandless);
        EXPECT_EQ(kinds(8), c.longCall);
    }
}

// Counts the events it is asked to process and cancels at a record.
class CountingProgress : public PreviewProgress {
public:
    // A made-up clock that moves only in Cancelled(), so the pacing does not depend on the speed
    // of the machine.
    std::chrono::steady_clock::time_point now{};
    // The number of calls to Cancelled() that are let through; a negative value never cancels.
    int cancelAfter = -1;
    int asked = 0;
    std::vector<std::int64_t> shown;
    void ShowProgress(std::int64_t number, std::int64_t) override { shown.push_back(number); }
    std::chrono::steady_clock::time_point PaceTime() const override { return now; }
    bool Cancelled() override {
        now += std::chrono::milliseconds(200);  // each record "takes" 200 ms
        // The count goes up before the comparison, even when cancelling is off. With cancelAfter
        // 4, calls one to four return false and the fifth returns true.
        return ++asked > cancelAfter && cancelAfter >= 0;
    }
};

// The clock stands at 200, 400, 600 and 800 ms after the first four questions. Half a second has
// passed first at record 3, and record 4 comes 200 ms later, over the 100 ms spacing, so 3 and 4
// are shown. The fifth question cancels.
TEST(Preview, ShowsProgressAsTheRunPacesItAndStopsWhenCancelled) {
    Journal journal;
    FakeHamlogLibrary library(journal);
    FillLibrary(library);
    ConversionSettings s = testing::DesignSettings();
    s.DatabasePath = "/db/Hamlog.hdb";
    CountingProgress progress;
    progress.cancelAfter = 4;
    const std::optional<Preview> preview = BuildPreview(s, library, progress);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->cancelled);
    // Each record walked ends up in exactly one of the two lists, so together they count the
    // records handled before the cancel.
    EXPECT_EQ(preview->qsos.size() + preview->skipped.size(), 4u);
    // Quiet for half a second, then at most every 100 ms.
    EXPECT_EQ(progress.shown, (std::vector<std::int64_t>{3, 4}));
    EXPECT_FALSE(library.open);
}

TEST(Preview, CancelEndsTheScansForTheFirstAndLastQso) {
    // Cancelled during the walk, and just after it (whose last read looks past
    // the count): no record is read for the first and last QSO.
    const struct {
        // With 4 the walk breaks off after record 4. With 7 it gets through all seven records and
        // the read of number 8 that finds the end.
        int cancelAfter;
        std::vector<std::int32_t> reads;
    } cases[] = {
        {4, {1, 2, 3, 4}},
        {7, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancelAfter);
        Journal journal;
        FakeHamlogLibrary library(journal);
        FillLibrary(library);
        ConversionSettings s = testing::DesignSettings();
        s.DatabasePath = "/db/Hamlog.hdb";
        CountingProgress progress;
        progress.cancelAfter = c.cancelAfter;
        const std::optional<Preview> preview = BuildPreview(s, library, progress);
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->cancelled);
        // The exact list of reads is compared, so a single further read by a scan from either end
        // would fail.
        EXPECT_EQ(library.reads, c.reads);
    }
}

TEST(Preview, DatabaseThatCannotBeOpenedGivesItsCause) {
    Journal journal;
    FakeHamlogLibrary library(journal);
    library.openResult = HAMLOG50_NOT_FOUND;
    ConversionSettings s = testing::DesignSettings();
    s.DatabasePath = "/db/Hamlog.hdb";
    PreviewProgress quiet;
    Cause cause;
    EXPECT_FALSE(BuildPreview(s, library, quiet, &cause));
    EXPECT_EQ(cause.kind, CauseKind::DatabaseNotFound);
    // The period's search tells it apart from a period without QSOs.
    cause = {};
    // The period has both ends open, so only the failed open can explain an empty result. The
    // cause was cleared first, so the preview's answer cannot satisfy the check below.
    EXPECT_FALSE(RecordsInPeriod(s.DatabasePath, library, {}, quiet, &cause));
    EXPECT_EQ(cause.kind, CauseKind::DatabaseNotFound);
}

TEST(QsoPeriod, PeriodEndsReadInJapanTimeOrUtc) {
    const std::int64_t jst2100 = MinuteOf(2024, 6, 15, 12, 0);  // 21:00 JST in UTC
    const struct {
        const char* text;
        // In UTC, as MinuteOf counts; nullopt means the text must be refused.
        std::optional<std::int64_t> minute;
    } cases[] = {
        {"2024-06-15T21:00", jst2100},
        {"2024-06-15 21:00:00", jst2100},
        {"2024-06-15T12:00Z", jst2100},
        {"2024-06-15T00:00", MinuteOf(2024, 6, 14, 15, 0)},  // the day before in UTC
        {"2024-02-30T00:00", std::nullopt},
        {"2024-06-15T24:00", std::nullopt},
        {"2024-06-15", std::nullopt},
        {"2024/06/15 21:00", std::nullopt},
        {"2024-06-15T21:00+09:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so a refused text matches only nullopt and never a minute.
        EXPECT_EQ(ParsePeriodEnd(c.text), c.minute);
    }
    // The flag selects UTC, marked with Z. Without it the text is in Japan time and has no mark.
    EXPECT_EQ(PeriodEndText(jst2100, false), "2024-06-15 21:00");
    EXPECT_EQ(PeriodEndText(jst2100, true), "2024-06-15 12:00Z");
}

TEST(QsoPeriod, RangeFoundFromEachRecordsOwnZone) {
    Journal journal;
    FakeHamlogLibrary library(journal);
    // Period: 15 June 21:00 JST to 16 June 21:00 JST inclusive (12:00Z to 12:00Z).
    library.records = {
        Record("A1", "24/06/15", "20:59J", "", "7", "CW", "", ""),  // 1 a minute early
        Record("A2", "24/06/15", "11:59U", "", "7", "CW", "", ""),  // 2 early, in UTC
        Record("A3", "24/06/15", "12:00U", "", "7", "CW", "", ""),  // 3 first inside
        Record("A4", "24/06/14", "21:00J", "", "7", "CW", "", ""),  // 4 entered late, old date
        std::nullopt,                                               // 5 deleted
        Record("A6", "24/06/16", "21:00J", "", "7", "CW", "", ""),  // 6 last minute inside
        Record("A7", "24/13/01", "21:00J", "", "7", "CW", "", ""),  // 7 no date
        Record("A8", "24/06/16", "12:01U", "", "7", "CW", "", ""),  // 8 just after
    };
    // Both ends are minutes in UTC, so records in J and U times compare directly: 21:00J and
    // 12:00U are the same minute.
    QsoPeriod period{ParsePeriodEnd("2024-06-15T21:00"), ParsePeriodEnd("2024-06-16T21:00")};
    PreviewProgress quiet;
    std::optional<RecordNumbers> range = RecordsInPeriod("/db/Hamlog.hdb", library, period, quiet);
    ASSERT_TRUE(range);
    // The range runs from the first record inside the period to the last one. Records 4 and 5
    // between them do not break it, and record 7 without a date does not upset the search.
    EXPECT_EQ(range->first, 3);
    EXPECT_EQ(range->last, 6);

    // In the range the late entry is still a QSO of the preview, outside the period.
    ConversionSettings s = testing::DesignSettings();
    s.DatabasePath = "/db/Hamlog.hdb";
    s.RecordStart = "3";
    s.RecordEnd = "6";
    const std::optional<Preview> preview = BuildPreview(s, library, quiet);
    ASSERT_TRUE(preview);
    std::vector<std::pair<std::int32_t, bool>> inside;
    for (const PreviewQso& qso : preview->qsos) {
        // Record 4 is 14 June 12:00Z, a day before the period, but its number lies in the range.
        // Record 5 is deleted and so is missing from the list.
        inside.emplace_back(qso.number, period.Contains(qso.Time().UtcMinute()));
    }
    EXPECT_EQ(inside,
              (std::vector<std::pair<std::int32_t, bool>>{{3, true}, {4, false}, {6, true}}));
    // These come from the whole database, not from the range 3 to 6, and follow record order, not
    // time: 11:59Z is the time of record 1 (20:59 JST), although record 4 is a day older. The last
    // is record 8.
    ASSERT_TRUE(preview->firstQso && preview->lastQso);
    EXPECT_EQ(preview->firstQso->UtcMinute(), MinuteOf(2024, 6, 15, 11, 59));
    EXPECT_EQ(preview->lastQso->UtcMinute(), MinuteOf(2024, 6, 16, 12, 1));

    // The same period given to a conversion leaves the late entry out.
    s.Period = period;
    const std::optional<Preview> kept = BuildPreview(s, library, quiet);
    ASSERT_TRUE(kept);
    // Records 3 and 6 stay. Record 4 alone is counted as outside the period, and the deleted
    // record 5 is not.
    EXPECT_EQ(kept->qsos.size(), 2u);
    EXPECT_EQ(kept->counts.outsidePeriod, 1);
    // Starts from a wrong value, so the check below proves that a search which opens the database
    // but finds nothing resets the cause.
    Cause opened{CauseKind::DatabaseNotFound};
    EXPECT_FALSE(RecordsInPeriod("/db/Hamlog.hdb", library,
                                 {ParsePeriodEnd("2030-01-01T00:00"), std::nullopt}, quiet,
                                 &opened));
    EXPECT_EQ(opened.kind, CauseKind::None);
}

}  // namespace
}  // namespace vardin
