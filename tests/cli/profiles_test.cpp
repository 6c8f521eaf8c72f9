// --profile and --profiles: a settings set beside the database, named from a
// script.
#include <gtest/gtest.h>

#include "hamlog_writer.h"
#include "messages/english.h"
#include "messages/japanese.h"
#include "messages/language.h"
#include "program.h"
#include "settings/settings_sets.h"
#include "support/zlo_fields.h"
#include "text/codepage.h"

namespace vardin::testing {
namespace {

namespace hw = hamlog_writer;

// Date, time, reports, frequency and mode are the same in every record; only the call and the
// first remark tell the records apart, and the remark is what the set's search word looks at.
hw::Qso Qso(const std::string& call, const std::string& rmk1) {
    hw::Qso qso;
    qso.call = call;
    qso.year = 2024;
    qso.month = 6;
    qso.day = 15;
    qso.hour = 21;
    qso.minute = 5;
    qso.his = "599";
    qso.my = "599";
    qso.freq = "50.1";
    qso.mode = "SSB";
    // The result is used unchecked, so the remark must be valid UTF-8 with a Shift-JIS form for
    // every character.
    qso.rmk1 = *Utf8ToSjis(rmk1);
    return qso;
}

std::string Sjis(const std::string& utf8) {
    return *Utf8ToSjis(utf8);
}

// A HAMLOG folder holding two sets, one of them in UTF-8 with a place in it.
class Profiles : public ::testing::Test {
protected:
    // The remarks decide what the first set converts: "6m" stands in those of JA1AAA and JA3CCC
    // but not in JA2BBB's "QSL", so its search keeps two of the three.
    void SetUp() override {
        fs::create_directories(database);
        ASSERT_TRUE(hw::WriteFile(database + "/Hamlog.hdb",
                                  hw::BuildHdb({Qso("JA1AAA", "1001M 6m"), Qso("JA2BBB", "QSL"),
                                                Qso("JA3CCC", "1003H 6m")})));
        // The set's name is what stands between "VARDIN." and ".ini", blanks included.
        WriteBytes(database + "/VARDIN.6m and down.ini",
                   Sjis("[Hamlog]\r\nSearchSel=0\r\nSearchWord=6m\r\nRecvCols=5\r\n[zLog]\r\n"
                        "ContestName=6m and DOWN コンテスト\r\nMyCall=JA1ZZZ\r\nPower=1\r\n"));
        WriteBytes(database + "/VARDIN.ALL JA.ini",
                   "[Window]\nPosX=5\n[zLog]\nContestName=ALL JA コンテスト\nMyCall=JA1ZZZ\n");
        // The plain settings file carries another call sign, JA9XXX, so a log shows whether its
        // values came from the set or from here.
        WriteBytes(database + "/VARDIN.ini", "[zLog]\r\nMyCall=JA9XXX\r\n");
    }

    // Leaves the QSO ids out, so that logs from two separate runs can be compared byte for byte.
    std::string LogBytes(const std::string& name) const {
        return WithoutQsoIds(ReadBytes(database + "/" + name), 256);
    }

    TempFolder root;
    // Must stay declared after root, whose path it is built from. The blank and the Japanese
    // letters in the name put every run to the test with such a path.
    const std::string database = root / "HAMLOG フォルダ";
};

TEST_F(Profiles, AProfileWritesWhatItsFileGivenAsSettingsWrites) {
    for (const std::string set : {"6m and down", "ALL JA"}) {
        SCOPED_TRACE(set);
        // The loop writes the same two file names for each set, so --force is needed for the
        // second round to replace the logs of the first.
        const Outcome named = RunProgram(
            {"--hamlog", database, "--profile", set, "--tx", "3", "-o", "named.ZLO", "--force"},
            database);
        ASSERT_EQ(named.code, 0) << named.err;
        const Outcome file = RunProgram(
            {"--settings", "VARDIN." + set + ".ini", "--tx", "3", "-o", "file.ZLO", "--force"},
            database);
        ASSERT_EQ(file.code, 0) << file.err;
        EXPECT_EQ(named.out, file.out);
        // Compared inside EXPECT_TRUE, so a difference does not print two binary logs.
        EXPECT_TRUE(LogBytes("named.ZLO") == LogBytes("file.ZLO"));
        // The set's values, not VARDIN.ini's; the option over them.
        const std::string log = ReadBytes(database + "/named.ZLO");
        EXPECT_NE(log.find("JA1ZZZ"), std::string::npos);
        EXPECT_EQ(log.find("JA9XXX"), std::string::npos);
        // The first QSO starts at byte 256 and the number lies 243 bytes into it, at byte 499 of
        // the file.
        EXPECT_EQ(static_cast<unsigned char>(log[256 + 243]), 3);  // first QSO's TX#
    }
    EXPECT_NE(RunProgram({"--profile", "6m and down", "-o", "x.ZLO"}, database)
                  .out.find("2 QSOs converted"),
              std::string::npos);  // the set's search word keeps two
}

TEST_F(Profiles, ProfilesListsTheSetsOneALine) {
    const Outcome listed = RunProgram({"--profiles"}, database);
    EXPECT_EQ(listed.code, 0) << listed.err;
    // The exact text fixes the order as well, and shows that VARDIN.ini, which has no name of its
    // own, is not listed as a set.
    EXPECT_EQ(listed.out, "6m and down\nALL JA\n");
    EXPECT_EQ(listed.err, "");

    // A folder without sets lists nothing, and that is no error.
    const std::string plain = root / "plain";
    fs::create_directories(plain);
    fs::copy_file(database + "/Hamlog.hdb", plain + "/Hamlog.hdb");
    // The program still starts in the folder with the two sets, so an empty list shows that
    // --hamlog decides which folder is looked through.
    const Outcome none = RunProgram({"--profiles", "--hamlog", plain}, database);
    EXPECT_EQ(none.code, 0) << none.err;
    EXPECT_EQ(none.out, "");

    // Without a database the sets name nothing to convert: refused as the
    // conversion is, in either language.
    for (const char* language : {"C", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(language);
        // The root folder holds databases only in its subfolders, and the one in the working
        // folder must not be taken in its place.
        const Outcome listing =
            RunProgram({"--profiles", "--hamlog", root.path()}, database, language);
        const Outcome converting =
            RunProgram({"--hamlog", root.path(), "-o", "x.ZLO"}, database, language);
        EXPECT_EQ(listing.code, 3);
        EXPECT_EQ(listing.out, "");
        EXPECT_EQ(listing.err, converting.err);
    }
}

TEST_F(Profiles, AMissingOrRefusedNameIsAUsageError) {
    const struct {
        std::vector<std::string> arguments;
        std::string said;
        std::string language = "C";
    } cases[] = {
        {{"--profile", "Field Day", "-o", "x.ZLO"},
         "vardin-convert: no settings set \"Field Day\" in " + database +
             "/ (the sets there: \"6m and down\", \"ALL JA\")\n"},
        {{"--profile", "Field Day", "-o", "x.ZLO"},
         "設定セット「Field Day」は " + database +
             "/ にありません（あるセット: 「6m and down」、「ALL JA」）",
         "ja_JP.UTF-8"},
        {{"--profile", "ALL/JA", "-o", "x.ZLO"},
         "a settings set's name cannot hold \"/\" (file names cannot hold / \\ < > : \" | ? *)"},
        {{"--profile", "ALL/JA", "-o", "x.ZLO"},
         "設定セットの名前に「/」は使えません",
         "ja_JP.UTF-8"},
        {{"--profile", "ALL JA.", "-o", "x.ZLO"}, "cannot end in \".\" or a blank"},
        {{"--profile", "ALL JA", "--settings", "VARDIN.ini", "-o", "x.ZLO"},
         "--profile and --settings cannot be given together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // A case that names no language runs in "C" and so expects English.
        const Outcome outcome = RunProgram(c.arguments, database, c.language);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        // The refusal has to come before the output file is created.
        EXPECT_FALSE(fs::exists(database + "/x.ZLO"));
    }
    // Has to follow the loop, whose cases expect both names in the message. The name asked for was
    // valid until now.
    fs::remove(database + "/VARDIN.6m and down.ini");
    fs::remove(database + "/VARDIN.ALL JA.ini");
    EXPECT_NE(RunProgram({"--profile", "ALL JA", "-o", "x.ZLO"}, database)
                  .err.find("(there is none there)"),
              std::string::npos);
}

// Every refusal of a name reads in English too, its character kept.
TEST(SetNameTexts, EveryRefusalHasItsEnglishForm) {
    // One name for each sort of refusal: empty, a control character, a forbidden character, one
    // without a Shift-JIS form, a blank at the end, and a byte that is not UTF-8.
    for (const char* name : {"", "a\tb", "a?b", "😀", "a ", "\xFF"}) {
        const auto problem = CheckSetName(name).problem;
        // Ends the test if a name is accepted, as the lines below read the problem without asking
        // again.
        ASSERT_TRUE(problem) << name;
        const Utf8String japanese = Japanese(SetNameMessage(*problem));
        const Utf8String english = InLanguage(Language::English, SetNameMessage(*problem));
        EXPECT_NE(english, japanese);
        // The English text cannot be required to be ASCII, because it quotes the refused
        // character, such as the emoji. Looking for a Japanese word is the check that remains.
        EXPECT_EQ(english.find("設定"), std::string::npos) << english;
    }
    EXPECT_EQ(InLanguage(Language::English, SetNameMessage(CheckSetName("😀").problem.value())),
              "\"😀\" of the settings set's name has no Shift-JIS form");
    // With "VARDIN." (7 bytes) and ".ini" (4), a name of 244 bytes makes a file name of 255, the
    // usual limit on Linux; 300 is well past it.
    EXPECT_EQ(InLanguage(Language::English,
                         SetNameMessage(CheckSetName(std::string(300, 'a')).problem.value())),
              "the settings set's name is too long (at most 244 bytes in Shift-JIS and in UTF-8 "
              "alike)");
}

}  // namespace
}  // namespace vardin::testing
