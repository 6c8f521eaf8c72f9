#include "text/codepage.h"

#include <gtest/gtest.h>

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
}

TEST(Codepage, StrictConversionRefusesInsteadOfRenaming) {
    EXPECT_FALSE(Utf8ToSjis("log😀.ZLO"));
    EXPECT_FALSE(SjisToUtf8("log\x83"));
    EXPECT_FALSE(Utf8ToSjis("\xFF"));  // not UTF-8 at all
    EXPECT_EQ(Utf8ToSjis(""), "");
}

}  // namespace
}  // namespace vardin
