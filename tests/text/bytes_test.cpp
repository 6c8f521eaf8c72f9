#include "text/bytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace vardin {
namespace {

// "ソ" is 0x83 0x5C: its second byte is a backslash, "ポ" 0x83 0x7C ends in "|".
const SjisString kSo = "\x83\x5C";

TEST(TrimRight, DropsTrailingBytesUpTo32Only) {
    EXPECT_EQ(TrimRight("  ab c \t\r\n\x01 "), "  ab c");
    EXPECT_EQ(TrimRight(" \t "), "");
    EXPECT_EQ(TrimRight(kSo + " "), kSo);
}

TEST(SubString, FollowsStartAndCountRules) {
    struct Case {
        const char* text;
        int start, count;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDE", 2, 3, "BCD"}, {"ABCDE", 0, 2, "AB"}, {"ABCDE", -5, 2, "AB"},  {"ABCDE", 6, 1, ""},
        {"ABCDE", 1, 0, ""},    {"ABCDE", 1, -1, ""},  {"ABCDE", 4, 100, "DE"}, {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubString(c.text, c.start, c.count), c.expected)
            << c.text << " " << c.start << " " << c.count;
    }
    EXPECT_EQ(SubString("AB", 1, std::numeric_limits<std::int32_t>::max()), "AB");
}

TEST(UpperCase, TouchesOnlySingleByteLetters) {
    // "ャ" is 0x83 0x62: its second byte is "b" and must stay.
    EXPECT_EQ(UpperCase("abz\x83\x62xY1"), "ABZ\x83\x62XY1");
    EXPECT_EQ(AsciiUpper(u'\xFF41'), u'\xFF41');  // full-width "a" stays
}

TEST(EqualsIgnoringCase, FoldsOnlySingleByteLetters) {
    const struct {
        std::string a;
        std::string b;
        bool equal;
    } cases[] = {
        {"zLog", "ZLOG", true},
        {"Power", "power", true},
        {"", "", true},
        {"ab", "abc", false},
        {"a[", "A{", false},              // only a-z fold, not the bytes beside them
        {"\x83\x62", "\x83\x42", false},  // "ャ" is not "ィ" with a capital second byte
        {"x\x83\x62", "X\x83\x62", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    }
}

TEST(Pos, NeverMatchesOnASecondByte) {
    EXPECT_EQ(Pos("\\", "D" + kSo + "\\x"), 4);  // the 0x5C inside "ソ" is skipped
    EXPECT_EQ(Pos("\\", kSo), 0);
    EXPECT_EQ(Pos("bc", "abcbc"), 2);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("a", ""), 0);
    EXPECT_EQ(Pos(kSo, "x" + kSo), 2);
    EXPECT_EQ(Pos("abcd", "abc"), 0);
}

TEST(CompareBytes, IsUnsignedAndPrefixSortsFirst) {
    EXPECT_LT(CompareBytes("49", "50"), 0);
    EXPECT_GT(CompareBytes("\x83", "A"), 0);  // 0x83 sorts after 0x41 unsigned
    EXPECT_LT(CompareBytes("AB", "ABC"), 0);
    EXPECT_EQ(CompareBytes("AB", "AB"), 0);
    EXPECT_GT(CompareBytes("b", "a"), 0);
}

TEST(ParseLeadingInt, ReadsLikeTheUserTypedIt) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"12abc", 12},
        {" \t\n-7x", -7},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" 0x10", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", std::numeric_limits<std::int32_t>::min()},
        {"1 2", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(CutAtCharBoundary, NeverLeavesALoneLeadByte) {
    EXPECT_EQ(CutAtCharBoundary("A" + kSo, 2), "A");
    EXPECT_EQ(CutAtCharBoundary("A" + kSo, 3), "A" + kSo);
    EXPECT_EQ(CutAtCharBoundary("ABCDE", 3), "ABC");
    EXPECT_EQ(CutAtCharBoundary(kSo + kSo, 3), kSo);
    // Half-width katakana (0xA1-0xDF) are single bytes.
    EXPECT_EQ(CutAtCharBoundary("\xBA\xDD\xC3", 2), "\xBA\xDD");
}

}  // namespace
}  // namespace vardin
