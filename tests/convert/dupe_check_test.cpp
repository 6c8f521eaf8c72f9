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

}  // namespace
}  // namespace vardin
