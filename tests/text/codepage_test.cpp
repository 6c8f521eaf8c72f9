#include "text/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace vardin {
namespace {

TEST(Codepage, RoundTripsJapaneseText) {
    const auto sjis = Utf8ToSjis("ALL JA コンテスト");
    ASSERT_TRUE(sjis);
    EXPECT_EQ(sjis->size(), 17u);
    EXPECT_EQ(*sjis, "ALL JA \x83\x52\x83\x93\x83\x65\x83\x58\x83\x67");
    EXPECT_EQ(SjisToUtf8(*sjis), "ALL JA コンテスト");
    EXPECT_EQ(Utf8ToSjis("ｺﾝﾃｽﾄ"), "\xBA\xDD\xC3\xBD\xC4");
    EXPECT_EQ(Utf8ToSjis("ソ"), "\x83\x5C");
}

TEST(Codepage, ControlTextGetsQuestionMarksForWhatCp932CannotHold) {
    EXPECT_EQ(Utf8ToSjisLossy("a😀b한c"), "a?b?c");
    EXPECT_EQ(SjisToUtf8Lossy("a\x83"), "a?");
    EXPECT_EQ(SjisToUtf8Lossy(SjisString("x\xA0y")), "x?y");
    // A lead byte before a byte that cannot end a character stands alone;
    // the byte after it is read, as Windows reads code page 932.
    EXPECT_EQ(SjisToUtf8Lossy("\x8C\x8B\x9E"
                              "1001"),
              "結?1001");
    EXPECT_EQ(SjisToUtf8Lossy("\x9E\x20\x93\x8C"), "? 東");
    EXPECT_EQ(SjisToUtf8Lossy("\x85\x40x"), "?x");  // a pair with no character
}

TEST(Codepage, StrictConversionRefusesInsteadOfRenaming) {
    EXPECT_FALSE(Utf8ToSjis("log😀.ZLO"));
    EXPECT_FALSE(SjisToUtf8("log\x83"));
    EXPECT_FALSE(Utf8ToSjis("\xFF"));  // not UTF-8 at all
    EXPECT_EQ(Utf8ToSjis(""), "");
}

// Characters that code page 932 holds only as the image of another one: a
// path spelled with them would come back as a different name.
TEST(Codepage, StrictConversionNeedsAnExactRoundTrip) {
    struct Case {
        const char* utf8;
        bool spelled;
    };
    const Case cases[] = {
        {"/home/ja1abc/log/2007_ALL JA.ZLO", true},
        {"/home/ja1abc/ログ/コンテスト～結果.ZLO", true},  // U+FF5E is the canonical one
        {"/home/ja1abc/ログ〜/A.ZLO", false},              // U+301C
        {"A\u2212B", false},
        {"A\u2014B", false},
        {"A\u2016B", false},
        {"A\u00a2B", false},
        {"A\u00a3B", false},
        {"A\u00acB", false},
        {"A\u203eB", false},
        {"C:\u00a5LOG", false},  // the yen sign becomes a backslash
        {"café.ZLO", false},
    };
    for (const Case& c : cases) {
        const std::string utf8 = c.utf8;
        const std::optional<SjisString> sjis = Utf8ToSjis(utf8);
        EXPECT_EQ(sjis.has_value(), c.spelled) << c.utf8;
        if (sjis) {
            EXPECT_EQ(SjisToUtf8(*sjis), utf8) << c.utf8;
        }
    }
    // The other way: 0x8160 comes back as U+FF5E, and 0x5C as itself.
    EXPECT_EQ(SjisToUtf8("\x81\x60"), "～");
    EXPECT_EQ(SjisToUtf8("a\\b"), "a\\b");
}

}  // namespace
}  // namespace vardin
