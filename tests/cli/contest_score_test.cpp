// The score and checks of --rules and --category, through the built program
// on HAMLOG tables of JARL's two e-log examples.
#include <gtest/gtest.h>

#include <sstream>

#include "hamlog_writer.h"
#include "program.h"
#include "support/jarl_examples.h"
#include "text/codepage.h"

namespace vardin::testing {
namespace {

namespace hw = hamlog_writer;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The last two columns of each QSO line: Mlt and Pts.
std::vector<std::string> Scored(const std::string& out) {
    std::vector<std::string> scored;
    const std::vector<std::string> lines = Lines(out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t pts = lines[i].rfind('\t');
        const std::size_t mlt = lines[i].rfind('\t', pts - 1);
        scored.push_back(lines[i].substr(mlt + 1, pts - mlt - 1) + " " + lines[i].substr(pts + 1));
    }
    return scored;
}

class ContestScoreTest : public ::testing::Test {
protected:
    // A HAMLOG table of `qsos`: received number in Rmks1, sent in Rmks2.
    void Table(const std::string& qsos) {
        fs::create_directories(hamlog);
        std::string error;
        const auto parsed = hw::ParseQsoText(qsos, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(hw::WriteFile(hamlog + "/Hamlog.hdb", hw::BuildHdb(*parsed)));
    }
    Outcome List(const std::vector<std::string>& contest, const std::string& language = "C") {
        std::vector<std::string> arguments = {
            "--hamlog", hamlog,        "--list", "--no-search",     "--sent",
            "rmks2",    "--sent-cols", "8",      "--received-cols", "8"};
        arguments.insert(arguments.end(), contest.begin(), contest.end());
        return RunProgram(arguments, root.path(), language);
    }

    TempFolder root;
    const std::string hamlog = root / "HAMLOG";
};

TEST_F(ContestScoreTest, JarlExamplesScoreAsTheirMultiAndPtsColumns) {
    Table(kAllJaExample);
    Outcome outcome = List({"--rules", "ALLJA", "--category", "XAM"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_TRUE(Lines(outcome.out).at(0).ends_with("\tmemo\tproblem\tMlt\tPts"));
    EXPECT_EQ(Scored(outcome.out),
              std::vector<std::string>(std::begin(kAllJaScored), std::end(kAllJaScored)));
    std::vector<std::string> err = Lines(outcome.err);
    EXPECT_EQ(err.back(), "score 36") << outcome.err;
    EXPECT_NE(outcome.err.find("1 QSO is a duplicate (same station, same band) (record number 3)"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("7             3      3      3\n"), std::string::npos)
        << outcome.err;

    // A user's own contest beside the sets takes the shipped one's place:
    // a year later, every QSO lies outside its period.
    std::ifstream shipped(fs::path(VARDIN_CONVERT).parent_path() / "contests" / "ALLJA.contest");
    std::string text(std::istreambuf_iterator<char>(shipped), {});
    for (const std::string day : {"2026-04-25", "2026-04-26"}) {
        text.replace(text.find(day), day.size(), day == "2026-04-25" ? "2027-04-24" : "2027-04-25");
    }
    WriteBytes(hamlog + "/ALLJA.contest", text);
    outcome = List({"--rules", "ALLJA", "--category", "XAM"}, "ja_JP.UTF-8");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    err = Lines(outcome.err);
    EXPECT_EQ(err.back(), "得点 0");
    EXPECT_NE(outcome.err.find("コンテストの期間外のQSOが 7 件あります"), std::string::npos)
        << outcome.err;

    fs::remove(hamlog + "/ALLJA.contest");
    fs::remove(hamlog + "/Hamlog.hdb");
    Table(kSixDExample);
    outcome = List({"--rules", "6D", "--category", "XA"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Scored(outcome.out),
              std::vector<std::string>(std::begin(kSixDScored), std::end(kSixDScored)));
    EXPECT_EQ(Lines(outcome.err).back(), "score 28") << outcome.err;
}

// Above 10 GHz each band is its own for duplicates and multipliers, as zLog 3
// tells them apart.
TEST_F(ContestScoreTest, BandsAboveTenGigahertzCountApart) {
    Table(
        "JA1DDD\t2026/07/05\t10:00J\t\t599\t599\t10100\tCW\t\t\t120101P\t100116P\n"
        "JA1DDD\t2026/07/05\t10:10J\t\t599\t599\t24000\tCW\t\t\t120101P\t100116P\n"
        "JA1DDD\t2026/07/05\t10:20J\t\t599\t599\t24010\tCW\t\t\t120101P\t100116P\n");
    const Outcome outcome = List({"--rules", "6D", "--category", "C10G", "--zlog", "3"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Scored(outcome.out), (std::vector<std::string>{"120101 2", "120101 2", "- 0"}));
    EXPECT_EQ(Lines(outcome.err).back(), "score 8") << outcome.err;
}

TEST_F(ContestScoreTest, UnknownContestOrCategoryIsRefusedBeforeAnyRecord) {
    Table(kAllJaExample);
    struct Case {
        std::vector<std::string> contest;
        const char* said;
    };
    const Case cases[] = {
        {{"--rules", "ALLJB", "--category", "XAM"}, "no file of the contest \"ALLJB\" is found"},
        {{"--rules", "ALLJA", "--category", "XA"}, "the contest \"ALLJA\" has no category \"XA\""},
        {{"--rules", "../contests/ALLJA", "--category", "XAM"}, "no file of the contest"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = List(c.contest);
        EXPECT_EQ(outcome.code, 2) << c.said;
        EXPECT_EQ(outcome.out, "") << c.said;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    }
    WriteBytes(hamlog + "/BROKEN.contest", "[Contest]\nName=x\nZone=CET\n");
    const Outcome broken = List({"--rules", "BROKEN", "--category", "A"});
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("BROKEN.contest, line 3, is wrong (Zone must be JST or UTC)"),
              std::string::npos)
        << broken.err;
}

// A settings set with the summary's values: --format jarl writes the
// example's e-log (its DATE the day the run writes it), and says where it
// is and where it goes.
// Field Day's score is multiplied by the coefficient the entrant claims
// ([Summary] FDCOEFF): the listed score is the one the e-log claims.
TEST_F(ContestScoreTest, FieldDayScoreTakesTheEntrantsCoefficient) {
    Table(
        "JA1AAA\t2026/08/01\t21:05J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M\n"
        "JA3BBB\t2026/08/01\t21:20J\t\t599\t599\t7.015\tCW\t\t\t25L\t10M\n"
        "JA8CCC\t2026/08/02\t09:00J\t\t59\t59\t50.2\tSSB\t\t\t106M\t10M\n");
    const auto score = [&](const std::string& summary) {
        WriteBytes(hamlog + "/VARDIN.FD.ini",
                   "[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\nSendCols=8\r\n"
                   "[Contest]\r\nRules=FD\r\nCategory=XA\r\n" +
                       summary);
        const Outcome outcome =
            RunProgram({"--hamlog", hamlog, "--profile", "FD", "--list"}, root.path());
        EXPECT_EQ(outcome.code, 0) << outcome.err;
        return Lines(outcome.err).back();
    };
    EXPECT_EQ(score(""), "score 9");
    EXPECT_EQ(score("[Summary]\r\nFDCOEFF=2\r\n"), "score 18");
}

TEST_F(ContestScoreTest, SettingsSetGivesTheJarlElogOfTheExample) {
    Table(kAllJaExample);
    WriteBytes(hamlog + "/VARDIN.ALL JA.ini",
               Utf8ToSjisLossy("[Hamlog]\r\nSearchSel=2\r\nRecvCols=8\r\nSendStrSel=1\r\n"
                               "SendCols=8\r\n[zLog]\r\nMyCall=7K6ABC\r\n"
                               "[Contest]\r\nRules=ALLJA\r\nCategory=XAM\r\n[Summary]\r\n"
                               "ADDRESS=〒170-0000 東京都豊島区〇〇1-2-3\r\nNAME=豊島 一郎\r\n"
                               "TEL=03-0000-0000\r\nEMAIL=7k6abc@example.jp\r\nPOWER=50\r\n"
                               "COMMENTS=例示用のログです。\r\nSIGNATURE=豊島 一郎\r\n"));
    const std::string elog = root / "7K6ABC.txt";
    const Outcome outcome = RunProgram(
        {"--hamlog", hamlog, "--profile", "ALL JA", "--format", "jarl", "-o", elog}, root.path());
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("the JARL e-log is " + elog +
                               "; paste its text into https://contest.jarl.org/upload\n"),
              std::string::npos)
        << outcome.out;
    const auto withoutDate = [](std::string text) {
        const std::size_t date = text.find("<DATE>");
        return date == std::string::npos ? text : text.erase(date, text.find('\n', date) - date);
    };
    const std::string written = ReadBytes(elog);
    EXPECT_EQ(withoutDate(written),
              withoutDate(ReadBytes(SOURCE_FOLDER "/tests/convert/elog/allja_r21.cp932.txt")));
    EXPECT_NE(written.find("<DATE>20"), std::string::npos);

    // --list prints that file, in the terminal's UTF-8, and writes nothing.
    const Outcome listed = RunProgram(
        {"--hamlog", hamlog, "--profile", "ALL JA", "--format", "jarl", "--list"}, root.path());
    ASSERT_EQ(listed.code, 0) << listed.err;
    std::string shown = SjisToUtf8Lossy(written);
    std::erase(shown, '\r');
    EXPECT_EQ(withoutDate(listed.out), withoutDate(shown));
    // A value the summary must carry, missing: said, nothing printed.
    const Outcome refused = RunProgram({"--hamlog", hamlog, "--profile", "ALL JA", "--format",
                                        "jarl", "--list", "--category", "PN"},
                                       root.path());
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("LICENSEDATE"), std::string::npos) << refused.err;
    // Given by its option, it and an option over the file's value reach the e-log.
    const Outcome given = RunProgram(
        {"--hamlog", hamlog, "--profile", "ALL JA", "--format", "jarl", "--list", "--category",
         "PN", "--summary-licensedate", "2001-04-01", "--summary-name", "練馬 花子"},
        root.path());
    ASSERT_EQ(given.code, 0) << given.err;
    EXPECT_NE(given.out.find("<LICENSEDATE>2001-04-01</LICENSEDATE>"), std::string::npos)
        << given.out;
    EXPECT_NE(given.out.find("<NAME>練馬 花子</NAME>"), std::string::npos) << given.out;
    EXPECT_EQ(given.out.find("<NAME>豊島"), std::string::npos) << given.out;
}

// Notes on the QSOs' times and bands say what the format being written does
// with them: zLog shows times as HAMLOG has them, a text format converts
// each by its own mark; a frequency that names no band lands on zLog's last
// band, a text format writes the frequency and no band.
TEST_F(ContestScoreTest, NotesAreWordedForTheFormatWritten) {
    Table(
        "JA1AAA\t2026/04/25\t21:05J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M\n"
        "JA3BBB\t2026/04/25\t12:20U\t\t599\t599\t7.015\tCW\t\t\t25M\t10M\n"
        "JA8CCC\t2026/04/25\t21:30J\t\t599\t599\t8.5\tCW\t\t\t106M\t10M\n");
    const std::vector<std::string> elog = {
        "--rules",         "ALLJA", "--category",          "XAM", "--call",          "7K6ABC",
        "--summary-name",  "N",     "--summary-address",   "A",   "--summary-email", "e@x",
        "--summary-power", "50",    "--summary-signature", "S"};
    const struct {
        const char* format;
        std::vector<std::string> options;
        const char* language;
        const char* times;
        const char* band;
    } cases[] = {
        {"zlo",
         {},
         "C",
         "; zLog shows the times as they are, so one group looks 9 hours off",
         "; zLog 2 counts it in its 10 GHz & up band, zLog 3 in its 10.1 GHz band"},
        {"jarl", elog, "C", "; the JARL e-log gets each in Japan time by its own mark",
         "; the JARL e-log gets it with the frequency as HAMLOG holds it in place of a band; "
         "it scores nothing and JARL's check refuses a line without a band: check the "
         "frequency in HAMLOG"},
        {"jarl", elog, "ja_JP.UTF-8",
         "。JARL電子ログにはそれぞれの印のとおりに日本時間に直して書き込まれます",
         "。JARL電子ログにはバンドの欄にHAMLOGの周波数のまま書き込まれます。得点は 0 です。"
         "JARLのチェックはバンドのない行を受け付けません"},
        {"cabrillo",
         {},
         "C",
         "; the Cabrillo log gets each in UTC by its own mark",
         "; the Cabrillo log gets it at the frequency in kHz (0 where it is no number); it "
         "scores nothing: check"},
        {"cabrillo",
         {"--cabrillo-time", "jst"},
         "C",
         "; the Cabrillo log gets each in Japan time by its own mark",
         ""},
        {"adif",
         {},
         "C",
         "; the ADIF file gets each in UTC by its own mark",
         "; the ADIF file gets it with FREQ where the frequency is a number, no BAND; it "
         "scores nothing: check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.language);
        std::vector<std::string> options = {"--format", c.format};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const Outcome listed = List(options, c.language);
        ASSERT_EQ(listed.code, 0) << listed.err;
        EXPECT_NE(listed.err.find(c.times), std::string::npos) << listed.err;
        EXPECT_NE(listed.err.find(c.band), std::string::npos) << listed.err;
    }
    // The run says what it wrote in the same words.
    std::vector<std::string> run = {"--hamlog",    hamlog, "--no-search",      "--sent", "rmks2",
                                    "--sent-cols", "8",    "--received-cols",  "8",      "--format",
                                    "jarl",        "-o",   root / "7K6ABC.txt"};
    run.insert(run.end(), elog.begin(), elog.end());
    const Outcome written = RunProgram(run, root.path());
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_NE(written.out.find("the QSOs converted hold 1 time in UTC and 2 in Japan time (UTC "
                               "record number 2); the JARL e-log got each in Japan time"),
              std::string::npos)
        << written.out;
}

// A frequency that names no band (a typo, or none at all) is written as
// HAMLOG holds it where a text format has room for it, on no band, and
// scores nothing: in 6D such a QSO with a city number would otherwise count
// 2 points and a multiplier on a 10 GHz band never worked.
TEST_F(ContestScoreTest, BandlessQsosAreWrittenWithTheirFrequencyOnNoBand) {
    Table(
        "JA1AAA\t2026/07/04\t21:01J\t\t599\t599\t50.1\tCW\t\t\t13M\t10M\n"
        "JA1BBB\t2026/07/04\t21:05J\t\t599\t599\t8.5\tCW\t\t\t110101P\t100116P\n"
        "JA1CCC\t2026/07/04\t21:09J\t\t599\t599\t\tCW\t\t\t110102P\t100116P\n");
    // The blank-separated fields of the line that names `call`.
    const auto fields = [](const std::string& out, const std::string& call) {
        for (const std::string& line : Lines(out)) {
            if (line.find(call) != std::string::npos) {
                std::vector<std::string> found;
                std::istringstream words(line);
                for (std::string word; words >> word;) {
                    found.push_back(word);
                }
                return found;
            }
        }
        return std::vector<std::string>{};
    };
    using Fields = std::vector<std::string>;
    const struct {
        const char* format;
        const char* claimed;  // the score the file claims, if it does
        Fields first;         // JA1AAA on 50 MHz, as ever
        Fields typo;          // JA1BBB on 8.5 MHz
        Fields empty;         // JA1CCC with no frequency
    } cases[] = {
        {"jarl",
         "<TOTALSCORE>1</TOTALSCORE>",
         {"2026-07-04", "21:01", "50", "CW", "JA1AAA", "599", "10M", "599", "13M", "13", "1"},
         {"2026-07-04", "21:05", "8.5", "CW", "JA1BBB", "599", "100116P", "599", "110101P", "-",
          "0"},
         {"2026-07-04", "21:09", "?", "CW", "JA1CCC", "599", "100116P", "599", "110102P", "-",
          "0"}},
        {"cabrillo",
         "CLAIMED-SCORE: 1",
         {"QSO:", "50", "CW", "2026-07-04", "1201", "7K6ABC", "599", "10M", "JA1AAA", "599", "13M",
          "0"},
         {"QSO:", "8500", "CW", "2026-07-04", "1205", "7K6ABC", "599", "100116P", "JA1BBB", "599",
          "110101P", "0"},
         {"QSO:", "0", "CW", "2026-07-04", "1209", "7K6ABC", "599", "100116P", "JA1CCC", "599",
          "110102P", "0"}},
        {"adif",
         nullptr,
         {"<CALL:6>JA1AAA", "<QSO_DATE:8>20260704", "<TIME_ON:4>1201", "<BAND:2>6m", "<FREQ:4>50.1",
          "<MODE:2>CW"},
         {"<CALL:6>JA1BBB", "<QSO_DATE:8>20260704", "<TIME_ON:4>1205", "<FREQ:3>8.5", "<MODE:2>CW"},
         {"<CALL:6>JA1CCC", "<QSO_DATE:8>20260704", "<TIME_ON:4>1209", "<MODE:2>CW"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Outcome listed =
            List({"--format", c.format, "--rules", "6D", "--category", "CA", "--call", "7K6ABC",
                  "--summary-name", "N", "--summary-address", "A", "--summary-email", "e@x",
                  "--summary-power", "50", "--summary-signature", "S"});
        ASSERT_EQ(listed.code, 0) << listed.err;
        const auto starts = [&](const std::string& call, const Fields& want) {
            const Fields got = fields(listed.out, call);
            EXPECT_EQ(Fields(got.begin(), got.begin() + std::min(got.size(), want.size())), want)
                << listed.out;
        };
        starts("JA1AAA", c.first);
        starts("JA1BBB", c.typo);
        starts("JA1CCC", c.empty);
        if (c.claimed != nullptr) {
            EXPECT_NE(listed.out.find(c.claimed), std::string::npos) << listed.out;
        }
        EXPECT_EQ(Lines(listed.err).back(), "score 1") << listed.err;
        EXPECT_EQ(listed.err.find("10.1G"), std::string::npos) << listed.err;
        // Named once, by the note that says what to mend.
        EXPECT_NE(listed.err.find("2 QSOs have a frequency that names no band (record numbers 2, "
                                  "3)"),
                  std::string::npos)
            << listed.err;
        EXPECT_EQ(listed.err.find("does not take"), std::string::npos) << listed.err;
    }
}

}  // namespace
}  // namespace vardin::testing
