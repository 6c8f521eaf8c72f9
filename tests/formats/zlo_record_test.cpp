/*
 * Checks the .ZLO record encoders byte by byte: dates become day counts and then the eight bytes
 * of a double, integers keep their low bits, and the header takes texts behind a length byte. A
 * test fills a zeroed record or has BuildHeaderRecord make one, then compares bytes at offsets
 * written as plain numbers, so a shifted offset constant fails here too.
 */
#include "formats/zlo_record.h"

#include <gtest/gtest.h>

#include "text/bytes.h"

#include <vector>

namespace vardin {
namespace {

// The caller keeps from + count within the record, as the iterators are not checked. Elements
// widen to int to compare with lists of plain numbers.
std::vector<int> Bytes(const ZloRecord& record, std::size_t from, std::size_t count) {
    return std::vector<int>(record.begin() + static_cast<std::ptrdiff_t>(from),
                            record.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Every byte outside the listed ranges must be zero.
void ExpectZeroOutside(const ZloRecord& record,
                       std::initializer_list<std::pair<std::size_t, std::size_t>> used) {
    // Ranges are start and length, so {175, 18} covers bytes 175 to 192.
    for (std::size_t i = 0; i < record.size(); ++i) {
        bool inUse = false;
        for (const auto& [from, count] : used) {
            inUse = inUse || (i >= from && i < from + count);
        }
        if (!inUse) {
            EXPECT_EQ(record[i], 0) << "byte " << i;
        }
    }
}

TEST(DateTime, DayCountsAndTheDoubleBytes) {
    struct Case {
        int year, month, day;
        std::int32_t expected;
    };
    // Day 0 is 1899-12-30 and earlier dates count down below zero. 2000-03-01 is 36586 only if
    // February 2000 has 29 days.
    const Case cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},   {2007, 1, 2, 39084},
        {2049, 12, 31, 54788},   {1950, 1, 1, 18264}, {1, 1, 1, -693593},
        {9999, 12, 31, 2958465}, {2000, 3, 1, 36586}, {2008, 2, 29, 39507},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayCount(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }

    ZloRecord record{};
    // 12:34 is minute 754 of 1440, the fraction added to day 39084. The double lies lowest byte
    // first, so its sign and exponent are in the last two bytes, 227 and 64.
    PutDouble(record, zlo::kDateTime, EncodeDateTime(2007, 1, 2, 12, 34));
    EXPECT_EQ(Bytes(record, 0, 8), (std::vector<int>{193, 22, 108, 193, 144, 21, 227, 64}));
    EXPECT_DOUBLE_EQ(EncodeDateTime(2007, 1, 2, 12, 34), 39084.0 + 754.0 / 1440.0);

    // Midnight of day 0 is 0.0, whose bytes are all zero, so it looks just like an unset field.
    ZloRecord epoch{};
    PutDouble(epoch, zlo::kDateTime, EncodeDateTime(1899, 12, 30, 0, 0));
    EXPECT_EQ(epoch, ZloRecord{});
}

TEST(DateTime, LeapYears) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2008));
    EXPECT_FALSE(IsLeapYear(2007));
    EXPECT_EQ(DaysInMonth(2008, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
}

TEST(PlaceValues, SixteenBitAndByteValuesKeepTheirLowBitsLittleEndian) {
    struct Case {
        std::int64_t value;
        int low, high;
    };
    // 70000 is 0x11170; its low 16 bits, 0x1170, give 112 and 17. Reading four bytes also shows
    // that the two after the value stay untouched.
    const Case cases[] = {{1, 1, 0},        {300, 44, 1}, {65536, 0, 0},
                          {70000, 112, 17}, {599, 87, 2}, {-1, 255, 255}};
    for (const Case& c : cases) {
        ZloRecord record{};
        PutUint16(record, zlo::kSerial, c.value);
        EXPECT_EQ(Bytes(record, 88, 4), (std::vector<int>{c.low, c.high, 0, 0})) << c.value;
    }
    ZloRecord record{};
    PutByte(record, zlo::kTxNumber, -1);
    PutByte(record, zlo::kBand, 0x10F);
    EXPECT_EQ(record[243], 255);
    EXPECT_EQ(record[93], 0x0F);
}

TEST(HeaderRecord, InitialTextsOfTheWindow) {
    const SjisString contest = "ALL JA \x83\x52\x83\x93\x83\x65\x83\x58\x83\x67";
    const ZloRecord header = BuildHeaderRecord("MY CALL", contest);
    EXPECT_EQ(header[8], 7);
    EXPECT_EQ(SjisString(header.begin() + 9, header.begin() + 16), "MY CALL");
    EXPECT_EQ(header[88], 1);
    // The length counts bytes, not characters: seven single-byte ones and five of two bytes make
    // 17.
    EXPECT_EQ(header[175], 17);
    EXPECT_EQ(SjisString(header.begin() + 176, header.begin() + 193), contest);
    ExpectZeroOutside(header, {{8, 8}, {88, 1}, {175, 18}});

    // Serial 1 is written even when both texts are empty.
    ZloRecord onlySerial{};
    onlySerial[88] = 1;
    EXPECT_EQ(BuildHeaderRecord("", ""), onlySerial);
    EXPECT_EQ(BuildHeaderRecord("MY CALL ", "")[8], 8);  // a trailing blank is kept
}

TEST(HeaderRecord, LongTextsStopAtTheirRoomOnACharacterBoundary) {
    // 13-byte call: cut to 12, never reaching byte 21.
    const ZloRecord header = BuildHeaderRecord("JA1ABCDEFGHIJ", "");
    EXPECT_EQ(header[8], 12);
    EXPECT_EQ(header[21], 0);

    // 63 bytes then a double-byte character: the character does not fit in 64.
    const SjisString contest = SjisString(63, 'C') + "\x83\x52" + "X";
    // The two-byte character would need bytes 64 and 65, so the text ends at 63. The "X" after it
    // would fit but is not pulled forward.
    const ZloRecord cut = BuildHeaderRecord("", contest);
    EXPECT_EQ(cut[175], 63);
    EXPECT_EQ(cut[176 + 63], 0);
    ExpectZeroOutside(cut, {{88, 1}, {175, 64}});
}

}  // namespace
}  // namespace vardin
