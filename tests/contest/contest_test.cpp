/*
 * Checks how contest definitions are found, read and refused. Lookups go through LoadContest and
 * ContestNames over an ordered list of folders, first the shipped one alone, then with a temporary
 * user folder put ahead of it. Malformed texts go straight to ParseContest with an in-memory list
 * reader, and the line number in the thrown ContestFileError is compared. A last test covers
 * CoreCall, which cuts portable suffixes from a call.
 */
#include "contest/contest.h"

#include <gtest/gtest.h>

#include "contest/contest_files.h"
#include "support/temp_folder.h"

namespace vardin::contest {
namespace {

using vardin::testing::TempFolder;
using vardin::testing::WriteBytes;

// The order of such a list matters: for a name found in two folders, the earlier folder wins.
const std::vector<std::filesystem::path> kShipped = {VARDIN_CONTEST_DATA};

TEST(ContestFileTest, ShippedContestsLoad) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        std::size_t bands;
        std::size_t categories;
        const char* a_category;
    };
    // The category counts add up to the total given below: 70 + 29 + 44 + 82 = 225.
    const Case cases[] = {
        {"ALLJA", "2026-04-25 21:00", "2026-04-26 21:00", 7, 70, "XAM"},
        {"6D", "2026-07-04 21:00", "2026-07-05 15:00", 13, 29, "C10G"},
        {"FD", "2026-08-01 21:00", "2026-08-02 15:00", 19, 44, "XAR"},
        {"ACAG", "2026-10-10 21:00", "2026-10-11 21:00", 19, 82, "X10G"},
    };
    // Every code of JARL's 2026 category table, CHECKLOG included: 225.
    EXPECT_EQ(ContestNames(kShipped), (std::vector<std::string>{"6D", "ACAG", "ALLJA", "FD"}));
    for (const Case& c : cases) {
        const std::optional<Contest> contest = LoadContest(c.name, kShipped);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(contest) << c.name;
        EXPECT_EQ(contest->start, *ParseMinute(c.start)) << c.name;
        EXPECT_EQ(contest->end, *ParseMinute(c.end)) << c.name;
        EXPECT_FALSE(contest->utc);
        EXPECT_FALSE(contest->dupesByMode) << c.name;
        EXPECT_EQ(contest->bands.size(), c.bands) << c.name;
        EXPECT_EQ(contest->categories.size(), c.categories) << c.name;
        EXPECT_NE(contest->FindCategory(c.a_category), nullptr) << c.name;
        EXPECT_NE(contest->FindCategory("CHECKLOG"), nullptr) << c.name;
    }
    // Dereferenced unchecked: the loop above has already ended the test if one of these contests
    // does not load.
    const Contest fd = *LoadContest("FD", kShipped);
    EXPECT_EQ(fd.Letter('H'), nullptr);
    EXPECT_TRUE(fd.coefficient);
    // The kind of number exchanged changes between bands of one contest: areas on 1200, cities on
    // 2400.
    EXPECT_EQ(fd.Band("2400")->exchange, Exchange::City);
    EXPECT_EQ(fd.Band("1200")->exchange, Exchange::Area);
    const Contest allja = *LoadContest("ALLJA", kShipped);
    EXPECT_EQ(allja.areas.size(), 61u);
    EXPECT_FALSE(allja.areas.contains("01"));
    // The limit belongs to a category and a band together, so PA has 20 on 50 but 10 on 7.
    EXPECT_EQ(allja.FindCategory("PA")->most.On("50"), 20);
    EXPECT_EQ(allja.FindCategory("PA")->most.On("7"), 10);
    const Contest acag = *LoadContest("ACAG", kShipped);
    EXPECT_EQ(acag.cities.size(), 1345u);
    EXPECT_FALSE(acag.cities.contains("0101"));
    EXPECT_EQ(LoadContest("NONE", kShipped), std::nullopt);
    // A name with path parts is answered like an unknown contest, although ALLJA itself exists.
    EXPECT_EQ(LoadContest("../ALLJA", kShipped), std::nullopt);
}

// A file of a user's folder takes the place of the shipped one of its name,
// or adds a contest; the code lists it names come from the package.
TEST(ContestFileTest, UserFolderOverridesAndAdds) {
    TempFolder user;
    std::string text;
    {
        std::ifstream in(std::string(VARDIN_CONTEST_DATA) + "/ALLJA.contest");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string old = "Start=2026-04-25 21:00\nEnd=2026-04-26 21:00";
    // Without a match, find gives npos and the replace below would throw; the two lines must stand
    // together in the shipped file exactly as written here.
    ASSERT_NE(text.find(old), std::string::npos);
    text.replace(text.find(old), old.size(), "Start=2027-04-24 21:00\nEnd=2027-04-25 21:00");
    WriteBytes(user.path() / "ALLJA.contest", text);
    WriteBytes(user.path() / "QSOPARTY.contest",
               "[Contest]\nName=QSO party\nStart=2027-01-02 09:00\nEnd=2027-01-07 21:00\n"
               "Zone=JST\nModes=CW SSB FM\nPhone=SSB FM\nDuplicates=call band mode\n"
               "Score=points*multipliers\nAreas=jarl-areas.tsv\n[Bands]\n7=area 1\n"
               "[Power]\nP=0\n[Categories]\nALL=all; CW PH; 0\n");
    std::vector<std::filesystem::path> folders = {user.path()};
    folders.insert(folders.end(), kShipped.begin(), kShipped.end());

    EXPECT_EQ(LoadContest("ALLJA", folders)->start, *ParseMinute("2027-04-24 21:00"));
    const Contest party = *LoadContest("QSOPARTY", folders);
    EXPECT_TRUE(party.dupesByMode);
    // No jarl-areas.tsv was written to the user's folder, so the 61 areas show that the list was
    // found in the later, shipped folder.
    EXPECT_EQ(party.areas.size(), 61u);
    // ALLJA is in both folders but is named once, and the names come sorted.
    EXPECT_EQ(ContestNames(folders),
              (std::vector<std::string>{"6D", "ACAG", "ALLJA", "FD", "QSOPARTY"}));
}

TEST(ContestFileTest, WrongFilesSayTheLine) {
    const std::string head =
        "[Contest]\nName=x\nStart=2026-01-01 00:00\nEnd=2026-01-02 00:00\nModes=CW\n"
        "Score=points*multipliers\nAreas=a.tsv\n";
    const std::string tail = "[Bands]\n7=area 1\n[Categories]\nA=all; CW; 0\n";
    struct Case {
        std::string text;
        // 0 when the fault belongs to no single line, such as missing keys or a city band in a
        // text that names only an area list.
        int line;
    };
    const Case cases[] = {
        {head + "Zone=CET\n" + tail, 8},
        {head + "Start=2026-02-30 00:00\n" + tail, 8},
        {head + "Duplicates=call\n" + tail, 8},
        {head + "Colour=red\n" + tail, 8},
        {head + "[Bands]\n7=area\n[Categories]\nA=all; CW; 0\n", 9},
        {head + "[Bands]\n7=area 1\n7=area 1\n[Categories]\nA=all; CW; 0\n", 10},
        {head + "[Bands]\n7=area 1\n[Categories]\nA=all; CW\n", 11},
        {head + "[Bands]\n7=area 1\n[Categories]\nA=all; CW; 0; sometimes\n", 11},
        {head + "[Bands]\n7=area 1\n[Categories]\nA=21; CW; 0\n", 11},
        {head + "[Bands]\n7=city 1\n[Categories]\nA=all; CW; 0\n", 0},
        {head + "[Power]\nHH=100\n" + tail, 9},
        {head + "[Nonsense]\n" + tail, 8},
        {"Name=x\n", 1},
        {"[Contest]\nName=x\n", 0},
    };
    const ListReader lists = [](const std::string& name) -> std::optional<std::string> {
        return name == "a.tsv" ? std::optional<std::string>("code\tname\n13\tx\n") : std::nullopt;
    };
    // The unchanged text must parse, or the cases below could fail for a reason other than the one
    // they add.
    EXPECT_NO_THROW(ParseContest("OK", head + tail, lists));
    for (const Case& c : cases) {
        try {
            ParseContest("X", c.text, lists);
            // Reached only when ParseContest did not throw.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const ContestFileError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text << error.what();
        }
    }
}

// Parts after the call go, however many there are, while a prefix before it stays: JR1QRP/1/QRP
// loses two parts, KH6/JE3HHT none.
TEST(ContestFileTest, CoreCallCutsThePortablePartOnly) {
    EXPECT_EQ(CoreCall("JA1ABC/1"), "JA1ABC");
    EXPECT_EQ(CoreCall("JR1QRP/1/QRP"), "JR1QRP");
    EXPECT_EQ(CoreCall("KH6/JE3HHT"), "KH6/JE3HHT");
    EXPECT_EQ(CoreCall("7K6ABC"), "7K6ABC");
}

}  // namespace
}  // namespace vardin::contest
