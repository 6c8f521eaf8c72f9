// The JARL e-log a whole run writes from HAMLOG tables of JARL's two R2.1
// examples and a summary's values, read back byte for byte; what it refuses
// to write, and what a failed write leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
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
    return sys_days{day} + hours{hour - 9};
}

SjisString Sjis(std::string_view utf8) {
    return Utf8ToSjisLossy(utf8);
}

// A run over a HAMLOG table of `qsos` in a folder with the shipped contests,
// received numbers in Rmks1 and sent ones in Rmks2, the summary of the
// examples' station.
class JarlElogRun : public ::testing::Test {
protected:
    void Table(const char* qsos) {
        std::string error;
        const auto parsed = hamlog_writer::ParseQsoText(qsos, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(
            hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));
        for (const char* file :
             {"ALLJA.contest", "6D.contest", "jarl-areas.tsv", "jarl-cities.tsv"}) {
            fs::copy_file(fs::path(VARDIN_CONTEST_DATA) / file, folder / file);
        }
        ConversionSettings& s = window.settings;
        s = testing::DesignSettings();
        s.RecordStart = "1";
        s.RecordEnd = "9999";
        s.SearchSel = 2;
        s.RecvStrSel = 0;
        s.RecvCols = "8";
        s.SendStrSel = 1;
        s.SendCols = "8";
        s.MyCall = "7K6ABC";
        s.DatabasePath = folder / "Hamlog.hdb";
        s.Summary.Address = Sjis("〒170-0000 東京都豊島区〇〇1-2-3");
        s.Summary.Name = Sjis("豊島 一郎");
        s.Summary.Email = "7k6abc@example.jp";
        s.Summary.Power = "50";
        s.Summary.Signature = Sjis("豊島 一郎");
        window.dialogAnswer = output;
    }
    RunResult Run(FileWrites& writes = SystemFileWrites()) {
        Hamlog50Library library;
        return RunConversion(window, library, QsoIdStart{}, writes);
    }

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
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        Table(c.qsos);
        window.settings.ContestRules = c.rules;
        window.settings.ContestCategory = c.category;
        window.settings.Summary.Tel = c.tel;
        window.settings.Summary.Comments = Sjis(c.comments);
        window.now = c.now;
        const RunResult result = Run();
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
    EXPECT_NE(text.find("<CATEGORYCODE>CHECKLOG</CATEGORYCODE>\r\n<CALLSIGN>7K6ABC</CALLSIGN>\r\n"
                        "<TOTALSCORE>0</TOTALSCORE>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("2026-04-26 20:59 3.5  CW   JA7EEE     599 10M  599 02M   "),
              std::string::npos);
}

// Each value the summary must carry, taken away: the run says which and
// writes nothing; the old file stays as it was, with no backup made.
TEST_F(JarlElogRun, MissingRequiredValueIsNamedAndNothingIsWritten) {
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
        WriteBytes(output, "old e-log");
        window.settings.ContestRules = "ALLJA";
        window.settings.ContestCategory = c.category;
        c.clear(window.settings);
        window.errorBoxes.clear();
        EXPECT_EQ(Run().outcome, RunOutcome::SettingsRefused);
        ASSERT_EQ(window.errorBoxes.size(), 1u);
        EXPECT_NE(window.errorBoxes[0].find(std::string(" ") + c.tag + " "), std::string::npos)
            << window.errorBoxes[0];
        EXPECT_EQ(ReadBytes(output), "old e-log");
        EXPECT_FALSE(fs::exists(output + ".BAK"));
    }
}

// A write that fails part way: the old e-log is back under its name and
// the old backup beside it, as they were.
TEST_F(JarlElogRun, FailedWriteLeavesTheOldFileAndItsBackup) {
    Table(testing::kAllJaExample);
    window.settings.ContestRules = "ALLJA";
    window.settings.ContestCategory = "XAM";
    WriteBytes(output, "old e-log");
    WriteBytes(output + ".BAK", "older e-log");
    FailingWrites writes(100);
    EXPECT_EQ(Run(writes).outcome, RunOutcome::CreateFailed);
    EXPECT_EQ(ReadBytes(output), "old e-log");
    EXPECT_EQ(ReadBytes(output + ".BAK"), "older e-log");
    EXPECT_EQ(window.errorBoxes.size(), 1u);
}

}  // namespace
}  // namespace vardin
