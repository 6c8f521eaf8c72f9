// The JARL e-log a whole run writes from HAMLOG tables of JARL's two R2.1
// examples and a summary's values, read back byte for byte; what it refuses
// to write, and what a failed write leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "conversion_fakes.h"
#include "convert/contest_score.h"
#include "convert/conversion_run.h"
#include "convert/log_format.h"
#include "convert/preview.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/failing_writes.h"
#include "support/jarl_examples.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

namespace fs = std::filesystem;
using testing::FailingWrites;
using testing::FakeConversionWindow;
using testing::Journal;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

using namespace std::chrono;

// A moment as the clock gives it, from a date and time in Japan.
system_clock::time_point InJapan(year_month_day day, int hour) {
    // Japan is nine hours ahead of UTC all year. An hour below 9 gives a negative count and so
    // falls on the day before in UTC: 6 July 0:00 is 5 July 15:00.
    return sys_days{day} + hours{hour - 9};
}

// The literals in this file are UTF-8, while the settings' texts are held in code page 932.
SjisString Sjis(std::string_view utf8) {
    return Utf8ToSjisLossy(utf8);
}

// A run over a HAMLOG table of `qsos` in a folder with the shipped contests,
// received numbers in Rmks1 and sent ones in Rmks2, the summary of the
// examples' station.
class JarlElogRun : public ::testing::Test {
protected:
    // Fills the folder and replaces the window's settings as a whole, so a test sets its own rules
    // and category after this call. A failed ASSERT leaves this helper, not the test that called
    // it.
    void Table(const char* qsos) {
        std::string error;
        const auto parsed = hamlog_writer::ParseQsoText(qsos, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(
            hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));
        // The contest definitions and area lists lie beside the table, under the names the
        // settings refer to: ContestRules "ALLJA" goes with ALLJA.contest.
        for (const char* file :
             {"ALLJA.contest", "6D.contest", "jarl-areas.tsv", "jarl-cities.tsv"}) {
            fs::copy_file(fs::path(VARDIN_CONTEST_DATA) / file, folder / file);
        }
        ConversionSettings& s = window.settings;
        // `s` is a reference, so this assignment overwrites everything an earlier case set, and
        // the summary is filled in again after it.
        s = testing::RemarksNumberSettings(folder / "Hamlog.hdb");
        s.Summary.Address = Sjis("〒170-0000 東京都豊島区〇〇1-2-3");
        s.Summary.Name = Sjis("豊島 一郎");
        s.Summary.Email = "7k6abc@example.jp";
        s.Summary.Power = "50";
        s.Summary.Signature = Sjis("豊島 一郎");
        // The name the fake window gives for the output; its ending decides the format, .TXT for
        // the e-log.
        window.dialogAnswer = output;
    }
    // A new library and a new ID start for each run, so nothing is carried over from an earlier
    // one. Tests of failure pass their own `writes`; the others write to the real disk.
    RunResult Run(FileWrites& writes = SystemFileWrites()) {
        Hamlog50Library library;
        return RunConversion(window, library, QsoIdStart{}, writes);
    }

    // Must stay above `output`, whose initializer uses it; likewise `journal` above `window`,
    // which is built from it. Members are initialized in the order they are declared.
    TempFolder folder;
    const std::string output = folder / "7K6ABC.TXT";
    Journal journal;
    FakeConversionWindow window{journal};
};

TEST_F(JarlElogRun, JarlExamplesAreWrittenByteForByte) {
    const struct {
        const char* qsos;
        const char* rules;
        const char* category;
        system_clock::time_point now;
        const char* tel;
        const char* comments;
        const char* example;
    } cases[] = {
        {testing::kAllJaExample, "ALLJA", "XAM", InJapan(2026y / April / 27, 10), "03-0000-0000",
         "例示用のログです。", "allja_r21.cp932.txt"},
        // Two of its QSOs logged in UTC; the date written is the day in
        // Japan, just after midnight there.
        {testing::kSixDExample, "6D", "XA", InJapan(2026y / July / 6, 0), "", "",
         "6d_r21.cp932.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example);
        // All cases share one fixture. The folder is emptied because fs::copy_file in Table fails
        // on a file that is already there, and because an old output would leave a backup.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        Table(c.qsos);
        window.settings.ContestRules = c.rules;
        window.settings.ContestCategory = c.category;
        window.settings.Summary.Tel = c.tel;
        window.settings.Summary.Comments = Sjis(c.comments);
        // The summary carries the day of writing, so the clock is set to get the same bytes on
        // every day the test runs.
        window.now = c.now;
        const RunResult result = Run();
        // On failure the first error box is printed, as the outcome alone would not tell the
        // reason.
        EXPECT_EQ(result.outcome, RunOutcome::Converted)
            << (window.errorBoxes.empty() ? "" : window.errorBoxes[0]);
        EXPECT_EQ(ReadBytes(output), ReadBytes(fs::path(VARDIN_ELOG_EXAMPLES) / c.example));
    }
}

TEST_F(JarlElogRun, CheckLogScoresNothingAndKeepsEveryQso) {
    Table(testing::kAllJaExample);
    window.settings.ContestRules = "ALLJA";
    window.settings.ContestCategory = "CHECKLOG";
    window.now = InJapan(2026y / April / 27, 10);
    EXPECT_EQ(Run().outcome, RunOutcome::Converted);
    const std::string text = ReadBytes(output);
    // One search over three lines, so it also holds their order and that nothing stands between
    // them.
    EXPECT_NE(text.find("<CATEGORYCODE>CHECKLOG</CATEGORYCODE>\r\n<CALLSIGN>7K6ABC</CALLSIGN>\r\n"
                        "<TOTALSCORE>0</TOTALSCORE>\r\n"),
              std::string::npos);
    // The QSO's line is still written for a check log, though the total is 0.
    EXPECT_NE(text.find("2026-04-26 20:59 3.5  CW   JA7EEE     599 10M  599 02M   "),
              std::string::npos);
}

// JARL's ALL JA example as a two-transmitter station logs it: after the sent
// number in Rmks2, each QSO's transmitter in the forms people type.
constexpr const char* kTwoTransmitterAllJa =
    "JA1AAA\t2026/04/25\t21:01J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M TX#0\n"
    "JA3BBB\t2026/04/25\t21:03J\t\t599\t599\t7.015\tCW\t\t\t25H\t10M TX0\n"
    "JA1AAA\t2026/04/25\t21:10J\t\t59\t59\t7.1\tSSB\t\t\t13M\t10M 0\n"
    "JA8CCC\t2026/04/25\t21:15J\t\t59\t59\t7.12\tSSB\t\t\t106M\t10M  0\n"
    "JA6DDD\t2026/04/26\t08:02J\t\t599\t599\t21.05\tCW\t\t\t40P\t10M TX#1\n"
    "JA1AAA\t2026/04/26\t08:05J\t\t59\t59\t21.4\tSSB\t\t\t13M\t10M tx1\n"
    "JA7EEE\t2026/04/26\t20:59J\t\t599\t599\t3.52\tCW\t\t\t02M\t10M 1\n";

// The runs with a series rule: the fixture starts with the table above, and Written() then
// produces one file per category and name from it. Contest, series columns and clock stay as
// Series() set them unless a test changes them.
class TwoTransmitterRun : public JarlElogRun {
protected:
    // Runs before each test. A test that wants other QSOs must empty the folder before calling
    // Series() again.
    void SetUp() override { Series(kTwoTransmitterAllJa); }
    // A table of `qsos` with their series after the sent number in Rmks2.
    void Series(const char* qsos) {
        Table(qsos);
        ConversionSettings& s = window.settings;
        // Splits Rmks2 between two rules: "10M TX#0" gives the sent number "10M" from columns 1 to
        // 3 and the series "TX#0" from columns 5 to 8. More columns here would let the series run
        // into the sent number.
        s.SendCols = "3";
        s.SeriesStrSel = 1;
        s.SeriesTop = "5";
        s.SeriesCols = "4";
        s.ContestRules = "ALLJA";
        s.Summary.Tel = "03-0000-0000";
        s.Summary.Comments = Sjis("例示用のログです。");
        window.now = InJapan(2026y / April / 27, 10);
    }
    // The file written for `category` under the name `name`; a multi-op
    // category's operators given.
    std::string Written(const char* category, const std::string& name) {
        // Sets category, operators and file name anew at each call, so one test can write several
        // files from the same table.
        window.settings.ContestCategory = category;
        window.settings.Summary.MultiOpList =
            std::string_view(category).starts_with("XM") ? "7K6ABC,JA1ZZZ" : "";
        // The name picks the format: a .TXT gives the e-log, a .cbr Cabrillo.
        window.dialogAnswer = folder / name;
        const RunResult result = Run();
        EXPECT_EQ(result.outcome, RunOutcome::Converted)
            << (window.errorBoxes.empty() ? "" : window.errorBoxes[0]);
        // Replaces the notes of the call before, so Noted() speaks of the latest file alone.
        notes = result.notes;
        // The score keeps notes of its own and may be absent; both lists are joined so that a test
        // need not know which one holds a kind.
        if (result.score) {
            notes.insert(notes.end(), result.score->notes.begin(), result.score->notes.end());
        }
        return ReadBytes(folder / name);
    }
    bool Noted(MessageKind kind) const {
        return std::any_of(notes.begin(), notes.end(),
                           [kind](const Message& note) { return note.kind == kind; });
    }

    std::vector<Message> notes;
};

// The e-log's lines end in their series and Cabrillo's in its `t`; the
// header says two transmitters.
TEST_F(TwoTransmitterRun, EachLineCarriesItsSeries) {
    // The table holds both transmitters, 0 and 1, as the category needs; that is why neither note
    // may appear below.
    const std::string elog = Written("XM2M", "7K6ABC.TXT");
    EXPECT_NE(elog.find("<CATEGORYCODE>XM2M</CATEGORYCODE>\r\n"), std::string::npos);
    const std::size_t sheet = elog.find("<LOGSHEET TYPE=VARDIN>\r\n");
    ASSERT_NE(sheet, std::string::npos);
    // Compares from the log sheet's start to the end of the file, so nothing may follow it. JA1AAA
    // worked again on 7, now in SSB, shows "-" and 0 points, while on 21 it counts anew.
    EXPECT_EQ(elog.substr(sheet),
              "<LOGSHEET TYPE=VARDIN>\r\n"
              "DATE(JST)  TIME  BAND MODE CALLSIGN   SENTNo   RCVDNo    Multi PTS TX#\r\n"
              "2026-04-25 21:01 7    CW   JA1AAA     599 10M  599 13M   13    1   TX#0\r\n"
              "2026-04-25 21:03 7    CW   JA3BBB     599 10M  599 25H   25    1   TX#0\r\n"
              "2026-04-25 21:10 7    SSB  JA1AAA     59  10M  59  13M   -     0   TX#0\r\n"
              "2026-04-25 21:15 7    SSB  JA8CCC     59  10M  59  106M  106   1   TX#0\r\n"
              "2026-04-26 08:02 21   CW   JA6DDD     599 10M  599 40P   40    1   TX#1\r\n"
              "2026-04-26 08:05 21   SSB  JA1AAA     59  10M  59  13M   13    1   TX#1\r\n"
              "2026-04-26 20:59 3.5  CW   JA7EEE     599 10M  599 02M   02    1   TX#1\r\n"
              "</LOGSHEET>\r\n");
    EXPECT_FALSE(Noted(MessageKind::BadSeries));
    EXPECT_FALSE(Noted(MessageKind::ContestTwoTransmitters));

    const std::string cabrillo = Written("XM2M", "7K6ABC.cbr");
    EXPECT_NE(cabrillo.find("CATEGORY-POWER: LOW\r\nCATEGORY-TRANSMITTER: TWO\r\n"),
              std::string::npos);
    // Cabrillo has its times in UTC and its frequencies in kHz: 21:01 in Japan is 1201 and 7.012
    // is 7012. The last column is the transmitter, 0 here and 1 in the QSO below.
    EXPECT_NE(cabrillo.find("QSO:  7012 CW 2026-04-25 1201 7K6ABC        599 10M    JA1AAA        "
                            "599 13M    0\r\n"),
              std::string::npos);
    EXPECT_NE(cabrillo.find("QSO:  3520 CW 2026-04-26 1159 7K6ABC        599 10M    JA7EEE        "
                            "599 02M    1\r\n"),
              std::string::npos);
}

// Another category writes what it wrote before the series rule: JARL's
// example byte for byte, and the Cabrillo of the table without series.
TEST_F(TwoTransmitterRun, OtherCategoriesAreWrittenAsWithoutSeries) {
    // The table differs from JARL's example by the series in Rmks2, so equal bytes show that none
    // of it reaches the file in this category.
    EXPECT_EQ(Written("XAM", "7K6ABC.TXT"),
              ReadBytes(fs::path(VARDIN_ELOG_EXAMPLES) / "allja_r21.cp932.txt"));
    EXPECT_FALSE(Noted(MessageKind::ContestTwoTransmitters));
    const std::string withSeries = Written("XAM", "7K6ABC.cbr");
    EXPECT_EQ(withSeries.find("CATEGORY-TRANSMITTER"), std::string::npos);
    // Turns the series rule off; the same name and category must then give the same bytes as with
    // it.
    window.settings.SeriesStrSel = 2;
    EXPECT_EQ(Written("XAM", "7K6ABC.cbr"), withSeries);
}

// Every QSO on one transmitter number: the entry is told it needs two, and a
// cut that is no number is named and keeps the run's.
TEST_F(TwoTransmitterRun, OneSeriesAndUnreadableCutsAreNoted) {
    // One column too far right: "10M TX#0" now gives "X#0", "10M 0" gives nothing, and of the
    // seven QSOs "10M  0" alone still gives a number, 0.
    window.settings.SeriesTop = "6";  // "X#0", "X0", "": all but one no number
    // Makes the fallback 0 as well, so the one readable cut and the six replaced ones all end on
    // the same transmitter.
    window.settings.TxNumber = "0";
    const std::string elog = Written("XM2M", "7K6ABC.TXT");
    const auto bad = std::find_if(notes.begin(), notes.end(), [](const Message& note) {
        return note.kind == MessageKind::BadSeries;
    });
    ASSERT_NE(bad, notes.end());
    // Records 1, 2, 3, 5, 6 and 7 are bad. The count covers all six, the list stops after five, so
    // 7 is counted but not named.
    EXPECT_EQ(bad->count, 6);
    EXPECT_EQ(bad->records, (std::vector<std::int32_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(bad->other, 0);
    EXPECT_TRUE(Noted(MessageKind::ContestTwoTransmitters));
    // JA8CCC, record 4, the one QSO whose cut was still a number.
    EXPECT_NE(elog.find("106   1   TX#0\r\n"), std::string::npos);
    EXPECT_EQ(elog.find("TX#1"), std::string::npos);
}

// A change of band 4 minutes after the transmitter came to its band: the
// line stays, at 0 points and no multiplier, and the station it worked
// counts when worked again 10 minutes after.
TEST_F(TwoTransmitterRun, TenMinuteRuleKeepsTheLineAtNoPoints) {
    // SetUp has already made a table here, and the contest files cannot be copied over themselves.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    Series(
        "JA1AAA\t2026/04/25\t21:01J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M TX#0\n"
        "JA3BBB\t2026/04/25\t21:05J\t\t599\t599\t21.05\tCW\t\t\t25H\t10M TX#0\n"
        "JA8CCC\t2026/04/25\t21:06J\t\t59\t59\t14.25\tSSB\t\t\t106M\t10M TX#1\n"
        "JA3BBB\t2026/04/25\t21:11J\t\t599\t599\t21.05\tCW\t\t\t25H\t10M TX#0\n");
    const std::string elog = Written("XM2M", "7K6ABC.TXT");
    // Three QSOs of 1 point and three multipliers, 13, 106 and 25, make 3 * 3 = 9. Counting the
    // QSO at 21:05 too would change the points.
    EXPECT_NE(elog.find("<TOTALSCORE>9</TOTALSCORE>\r\n"), std::string::npos);
    const std::size_t sheet = elog.find("<LOGSHEET TYPE=VARDIN>\r\n");
    ASSERT_NE(sheet, std::string::npos);
    // TX#0 came to 7 at 21:01, so 21:05 on 21 is too early and 21:11 is late enough. TX#1 on 14 at
    // 21:06 is judged apart from it. The refused QSO does not make the one at 21:11 a duplicate,
    // nor does it use up multiplier 25.
    EXPECT_EQ(elog.substr(sheet),
              "<LOGSHEET TYPE=VARDIN>\r\n"
              "DATE(JST)  TIME  BAND MODE CALLSIGN   SENTNo   RCVDNo    Multi PTS TX#\r\n"
              "2026-04-25 21:01 7    CW   JA1AAA     599 10M  599 13M   13    1   TX#0\r\n"
              "2026-04-25 21:05 21   CW   JA3BBB     599 10M  599 25H   -     0   TX#0\r\n"
              "2026-04-25 21:06 14   SSB  JA8CCC     59  10M  59  106M  106   1   TX#1\r\n"
              "2026-04-25 21:11 21   CW   JA3BBB     599 10M  599 25H   25    1   TX#0\r\n"
              "</LOGSHEET>\r\n");
    const auto rule = std::find_if(notes.begin(), notes.end(), [](const Message& note) {
        return note.kind == MessageKind::ContestTenMinuteRule;
    });
    ASSERT_NE(rule, notes.end());
    // The QSO that broke the rule is named, not the one that set the time.
    EXPECT_EQ(rule->records, std::vector<std::int32_t>{2});
}

// Each value the summary must carry, taken away: the run says which and
// writes nothing; the old file stays as it was, with no backup made.
TEST_F(JarlElogRun, MissingRequiredValueIsNamedAndNothingIsWritten) {
    // The first seven rows take away a value that Table or the loop has set; an address of blanks
    // counts as missing. With no contest chosen, the category code is missing although a category
    // is still set. The last three rows change nothing: their categories ask for a value the
    // shared summary does not have.
    const struct {
        const char* tag;
        const char* category;
        std::function<void(ConversionSettings&)> clear;
    } cases[] = {
        {"NAME", "XAM", [](ConversionSettings& s) { s.Summary.Name.clear(); }},
        {"ADDRESS", "XAM", [](ConversionSettings& s) { s.Summary.Address = "   "; }},
        {"EMAIL", "XAM", [](ConversionSettings& s) { s.Summary.Email.clear(); }},
        {"POWER", "XAM", [](ConversionSettings& s) { s.Summary.Power.clear(); }},
        {"SIGNATURE", "XAM", [](ConversionSettings& s) { s.Summary.Signature.clear(); }},
        {"CALLSIGN", "XAM", [](ConversionSettings& s) { s.MyCall.clear(); }},
        {"CATEGORYCODE", "XAM", [](ConversionSettings& s) { s.ContestRules.clear(); }},
        {"LICENSEDATE", "PN", [](ConversionSettings&) {}},
        {"AGE", "XS", [](ConversionSettings&) {}},
        {"MULTIOPLIST", "XMAH", [](ConversionSettings&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        Table(testing::kAllJaExample);
        // Something to lose: without an old file the test could not tell a refusal from a write
        // that was undone.
        WriteBytes(output, "old e-log");
        window.settings.ContestRules = "ALLJA";
        window.settings.ContestCategory = c.category;
        // Comes after contest and category are set, or the row that clears the contest would be
        // undone.
        c.clear(window.settings);
        // The window is shared by all rows, and exactly one box is expected from each run.
        window.errorBoxes.clear();
        EXPECT_EQ(Run().outcome, RunOutcome::SettingsRefused);
        ASSERT_EQ(window.errorBoxes.size(), 1u);
        // The blanks around the tag keep NAME from matching inside CONTESTNAME.
        EXPECT_NE(window.errorBoxes[0].find(std::string(" ") + c.tag + " "), std::string::npos)
            << window.errorBoxes[0];
        EXPECT_EQ(ReadBytes(output), "old e-log");
        // A refusal has to come before the old file is moved aside, so no backup may appear.
        EXPECT_FALSE(fs::exists(output + ".BAK"));
    }
}

// A write that fails part way: the old e-log is back under its name and
// the old backup beside it, as they were.
TEST_F(JarlElogRun, FailedWriteLeavesTheOldFileAndItsBackup) {
    Table(testing::kAllJaExample);
    window.settings.ContestRules = "ALLJA";
    window.settings.ContestCategory = "XAM";
    // The two old files have different texts, so a backup left under the wrong name would show:
    // "old e-log" in the .BAK would mean the move was not undone.
    WriteBytes(output, "old e-log");
    WriteBytes(output + ".BAK", "older e-log");
    FailingWrites writes(100);
    // The output is opened through `writes`, so the failure strikes in the middle of a real run,
    // after table, settings and contest have been accepted.
    EXPECT_EQ(Run(writes).outcome, RunOutcome::CreateFailed);
    EXPECT_EQ(ReadBytes(output), "old e-log");
    EXPECT_EQ(ReadBytes(output + ".BAK"), "older e-log");
    EXPECT_EQ(window.errorBoxes.size(), 1u);
}

// The summary's notes come with the preview of the e-log and with its run.
TEST_F(JarlElogRun, SummaryNotesComeWithThePreviewAndTheRun) {
    Table(testing::kAllJaExample);
    window.settings.ContestRules = "ALLJA";
    window.settings.ContestCategory = "XAM";
    window.settings.Summary.Power = "150";
    // Counts instead of asking whether there is one, so a note given twice fails too.
    const auto noted = [](const std::vector<Message>& notes) {
        return std::count_if(notes.begin(), notes.end(), [](const Message& note) {
            return note.kind == MessageKind::SummaryPowerOverCategory;
        });
    };
    Hamlog50Library library;
    PreviewProgress quiet;
    // The preview is handed the e-log format directly and works from the same settings as the run
    // after it.
    const std::optional<Preview> preview =
        BuildPreview(window.settings, library, quiet, nullptr, &JarlElogFormat());
    ASSERT_TRUE(preview);
    EXPECT_EQ(noted(preview->counts.notes), 1);
    const RunResult result = Run();
    // 150 is more than XAM's 100 W, but that is a note and not a refusal: the run converts, and
    // the power is written as typed.
    EXPECT_EQ(result.outcome, RunOutcome::Converted);
    EXPECT_EQ(noted(result.notes), 1);
    EXPECT_NE(ReadBytes(output).find("<POWER>150</POWER>"), std::string::npos);
}

// What JARL's reading of the summary finds fault with, through the e-log's
// Prepare and notes: the file is still written, so none is a refusal.
TEST(JarlElogSummary, ChecksTheOathLettersCodePageAndPower) {
    const std::string oath = Sjis(
        "私は、JARL制定のコンテスト規約および電波法令にしたがい運用した結果、ここに提出するサ"
        "マリーシートおよびログシートなどが事実と相違ないものであることを、私の名誉において誓い"
        "ます。");
    // One note lists every tag concerned, in the order of the summary, not one note per tag.
    const auto fullWidth = [](std::vector<Utf8String> tags) {
        return Message{.kind = MessageKind::SummaryFullWidth, .names = std::move(tags)};
    };
    // `change` gets both the settings and the contest chosen from them, because the contest's
    // title is part of the summary. An empty `notes` means the values must pass without remark.
    const struct {
        const char* what;
        const char* rules;
        const char* category;
        std::function<void(ConversionSettings&, ChosenContest&)> change;
        std::vector<Message> notes;
    } cases[] = {
        {"the examples' values", "ALLJA", "XAM", [](ConversionSettings&, ChosenContest&) {}, {}},
        {"JARL's oath given, with a blank where its example breaks the line",
         "ALLJA",
         "XAM",
         [&](ConversionSettings& s, ChosenContest&) {
             // Byte 30 lies between two characters: three double-byte ones, the four letters of
             // JARL and ten more double-byte ones make 6 + 4 + 20. Elsewhere the blank could split
             // a character and change the oath.
             s.Summary.Oath = oath.substr(0, 30) + " " + oath.substr(30);
         },
         {}},
        {"an organiser's oath",
         "ALLJA",
         "XAM",
         [&](ConversionSettings& s, ChosenContest&) {
             s.Summary.Oath = Sjis("私は、主催者制定のコンテスト規約にしたがい運用しました。");
         },
         {{.kind = MessageKind::SummaryOathNotJarls}}},
        {"full-width digits, letters and a slash",
         "ALLJA",
         "XAM",
         [](ConversionSettings& s, ChosenContest& c) {
             // Full-width digits, letters and signs that have an ASCII form are noted; the kanji
             // and katakana around them are not, as the examples' own values show.
             s.Summary.Address = Sjis("〒170-0000 東京都豊島区〇〇１－２－３");
             s.Summary.Email = Sjis("７ｋ６abc@example.jp");
             s.Summary.Comments = Sjis("ＱＲＰ／");
             // The title is UTF-8, unlike the summary's texts, so it is set without Sjis().
             c.rules.title = "第68回 ＡＬＬ ＪＡコンテスト";
         },
         {fullWidth({"CONTESTNAME", "ADDRESS", "EMAIL", "COMMENTS"})}},
        {"bytes code page 932 cannot read, a name it cannot spell",
         "ALLJA",
         "XAM",
         [](ConversionSettings& s, ChosenContest& c) {
             // A lead byte with no trail byte, which cannot be read as code page 932. The title
             // below has the opposite trouble: valid UTF-8 with a character that the code page
             // lacks. Both end up in one note.
             s.Summary.Name = "\x81";
             c.rules.title = "第68回 ALL JA \xF0\x9F\x93\xBB";
         },
         {{.kind = MessageKind::SummaryNotCp932, .names = {"CONTESTNAME", "NAME"}}}},
        {"more than Field Day's 50 W",
         "FD",
         "XA",
         [](ConversionSettings& s, ChosenContest&) {
             // 60 W is over the contest's 50, which the note gives as `count` and `other`. The
             // three other values are filled in so that the power is all there is to report.
             s.Summary.Power = "60";
             s.Summary.FdCoeff = "1";
             s.Summary.OpPlace = "X";
             s.Summary.PowerSupply = "X";
         },
         {{.kind = MessageKind::SummaryPowerOverContest, .count = 60, .other = 50}}},
        {"Field Day's 50 W holds an SWL too",
         "FD",
         "XSWL",
         [](ConversionSettings& s, ChosenContest&) {
             // Field Day's limit is the contest's, so it applies whatever the category: 100
             // against 50.
             s.Summary.Power = "100";
             s.Summary.FdCoeff = "1";
             s.Summary.OpPlace = "X";
             s.Summary.PowerSupply = "X";
         },
         {{.kind = MessageKind::SummaryPowerOverContest, .count = 100, .other = 50}}},
        {"more than the category's 100 W",
         "ALLJA",
         "XAM",
         [](ConversionSettings& s, ChosenContest&) { s.Summary.Power = "150"; },
         {{.kind = MessageKind::SummaryPowerOverCategory,
           .count = 150,
           .other = 100,
           .text = "XAM"}}},
        {"a phone section's 20 W on 50 MHz",
         "ALLJA",
         "PA",
         [](ConversionSettings& s, ChosenContest&) { s.Summary.Power = "20"; },
         {}},
        {"more than any band of the phone section allows",
         "ALLJA",
         "PA",
         [](ConversionSettings& s, ChosenContest&) { s.Summary.Power = "25"; },
         {{.kind = MessageKind::SummaryPowerOverCategory, .count = 25, .other = 20, .text = "PA"}}},
        {"the licence's own limit",
         "ALLJA",
         "XAH",
         [](ConversionSettings& s, ChosenContest&) { s.Summary.Power = "1000"; },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings for each row, so a change made by one does not reach the next.
        ConversionSettings settings = testing::DesignSettings();
        settings.MyCall = "7K6ABC";
        settings.ContestRules = c.rules;
        settings.ContestCategory = c.category;
        settings.Summary.Address = Sjis("〒170-0000 東京都豊島区〇〇1-2-3");
        settings.Summary.Name = Sjis("豊島 一郎");
        settings.Summary.Email = "7k6abc@example.jp";
        settings.Summary.Power = "50";
        settings.Summary.Signature = Sjis("豊島 一郎");
        // Chosen before `change` runs, so a row can alter this copy of the contest without
        // touching the files it was read from.
        std::optional<ChosenContest> chosen = ChooseContest(settings, {VARDIN_CONTEST_DATA});
        ASSERT_TRUE(chosen);
        c.change(settings, *chosen);
        const std::unique_ptr<LogFormat> elog = LogFormatFor(JarlElogFormat());
        // No value returned means no refusal. Prepare has to come before AddNotes, which is given
        // neither settings nor contest and so depends on what was handed over here.
        EXPECT_EQ(elog->Prepare({settings, &*chosen, system_clock::now()}), std::nullopt);
        std::vector<Message> notes;
        elog->AddNotes(notes, 1, "");
        // Compares whole messages in order, so an extra note, a wrong number or a tag out of place
        // fails as well as a missing one.
        EXPECT_EQ(notes, c.notes);
    }
}

}  // namespace
}  // namespace vardin
