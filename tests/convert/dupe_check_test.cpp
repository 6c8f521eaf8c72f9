// zLog's duplicate check: the core call, the band, the mode with the phone
// modes as one, and the marks a log gets in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/dupe_check.h"

namespace vardin {
namespace {

TEST(CoreCallTest, CutsAtASlashOnlyAfterTheFourthCharacter) {
    const struct {
        const char* call;
        const char* core;
    } cases[] = {
        {"JA1ABC/1", "JA1ABC"},
        {"KH6/JE3HHT", "KH6/JE3HHT"},
        {"JA1ABC/1/QRP", "JA1ABC"},
        {"KH6/JE3HHT/P", "KH6/JE3HHT/P"},
        {"JA1A/1", "JA1A"},
        {"JA1/1", "JA1/1"},
        {"JA1ABC", "JA1ABC"},
        {"/JA1ABC", "/JA1ABC"},
        // Characters, not bytes: "JA東" is three.
        {"JA\x93\x8C/1", "JA\x93\x8C/1"},
        {"JA\x93\x8C\x8B\x9E/1", "JA\x93\x8C\x8B\x9E"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoreCall(c.call), c.core) << c.call;
    }
}

// Band codes as zLog writes them: 2 is 7 MHz, 3 10 MHz. Modes: 0 CW, 1 SSB,
// 2 FM, 3 AM, 4 RTTY, 6 FT8.
TEST(FindDupesTest, MarksEachQsoAgainstTheOnesBeforeIt) {
    const std::vector<DupeQso> log = {
        {"JA1ABC", 11, 2, 0},      // first
        {"JA1ABC/1", 12, 2, 0},    // same core call, band, mode: dupe of 11
        {"JA1ABC", 13, 3, 0},      // other band: new
        {"JA1ABC", 14, 2, 1},      // SSB on 7 MHz: other mode than 11
        {"JA1ABC", 15, 2, 2},      // FM counts as SSB: dupe of 14
        {"JA1ABC", 16, 2, 3},      // AM too: dupe of 14
        {"JA1ABC", 17, 2, 4},      // RTTY: other mode, first of the band is 11
        {"KH6/JE3HHT", 18, 2, 0},  // not cut: another station
        {"KH6/JE3HHT", 19, 2, 0},  // dupe of 18
        {"KH6", 20, 2, 0},         // not the same as KH6/JE3HHT
        {"JA1ABC", 21, 2, 6},      // FT8: other mode
        {"JA1ABC", 22, 2, 6},      // dupe of 21
        {"JA1ABC", 23, 2, 0},      // dupe of 11
    };
    const DupeFindings found = FindDupes(log);
    const struct {
        DupeKind kind;
        std::int32_t first;
    } expected[] = {
        {DupeKind::None, 0},       {DupeKind::Dupe, 11},      {DupeKind::None, 0},
        {DupeKind::OtherMode, 11}, {DupeKind::Dupe, 14},      {DupeKind::Dupe, 14},
        {DupeKind::OtherMode, 11}, {DupeKind::None, 0},       {DupeKind::Dupe, 18},
        {DupeKind::None, 0},       {DupeKind::OtherMode, 11}, {DupeKind::Dupe, 21},
        {DupeKind::Dupe, 11},
    };
    ASSERT_EQ(found.marks.size(), log.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(log[i].number);
        EXPECT_EQ(found.marks[i].kind, expected[i].kind);
        EXPECT_EQ(found.marks[i].first, expected[i].first);
    }
    // Counted: only the duplicates, named in log order, the first five.
    EXPECT_EQ(found.dupes, 6);
    EXPECT_EQ(found.firstDupes, (std::vector<std::int32_t>{12, 15, 16, 19, 22}));
}

// Pairs of QSOs on one band, the second after the first, with what zLog's
// SetDupeFlags makes of the second. Modes by code as written: 0 CW, 1 SSB,
// 2 FM, 3 AM, 4 RTTY, 5 FT4 (a .ZLO's "other"), 6 FT8, 7 Other, 8 DV.
TEST(FindDupesTest, PairsAsZlogMarksThemOnOpeningTheFile) {
    const struct {
        const char* first;
        std::uint8_t firstMode;
        const char* second;
        std::uint8_t secondMode;
        DupeKind zlog;
    } pairs[] = {
        {"JA1ABC", 5, "JA1ABC", 6, DupeKind::Dupe},  // FT4 then FT8: one group
        {"JA1ABC", 6, "JA1ABC", 5, DupeKind::Dupe},
        {"JA1ABC", 1, "JA1ABC", 2, DupeKind::Dupe},  // SSB, FM, AM: phone
        {"JA1ABC", 1, "JA1ABC", 3, DupeKind::Dupe},
        {"JA1ABC", 3, "JA1ABC", 2, DupeKind::Dupe},
        {"JA1ABC", 0, "JA1ABC", 4, DupeKind::OtherMode},  // CW and RTTY apart
        {"JA1ABC", 6, "JA1ABC", 7, DupeKind::OtherMode},  // FT8 and Other apart
        {"JA1ABC", 8, "JA1ABC", 1, DupeKind::OtherMode},  // DV its own group
        {"JA1ABC", 8, "JA1ABC", 7, DupeKind::OtherMode},
        {"JA1ABC", 8, "JA1ABC", 8, DupeKind::Dupe},
        {"JA\x93\x8C", 0, "JA\x93\x8C/1", 0, DupeKind::None},  // "JA東/1" stays whole
        {"JA1ABC", 0, "JA1ABC/1", 0, DupeKind::Dupe},
        {"JE3HHT", 0, "KH6/JE3HHT", 0, DupeKind::None},  // "KH6/JE3HHT" stays whole
        {"KH6/JE3HHT", 0, "KH6/JE3HHT", 0, DupeKind::Dupe},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.first) + " " + std::to_string(p.firstMode) + " / " + p.second +
                     " " + std::to_string(p.secondMode));
        const std::vector<DupeQso> log = {{p.first, 1, 2, p.firstMode},
                                          {p.second, 2, 2, p.secondMode}};
        const DupeFindings found = FindDupes(log);
        EXPECT_EQ(found.marks[1].kind, p.zlog);
        // Only a duplicate counts; a station worked in another mode is marked.
        EXPECT_EQ(found.dupes, p.zlog == DupeKind::Dupe ? 1 : 0);
    }
}

}  // namespace
}  // namespace vardin
