/*
 * Checks how a .ZLOX record is built from a .ZLO one: the first 256 bytes are carried over except
 * for the mode in a QSO, or the magic and count in the header, and the added part holds the
 * frequency as kHz text or zeros. The mode and frequency conversions are tested alone first, then
 * through BuildExtendedRecord, which takes the same raw texts.
 */
#include "formats/zlox_record.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/frequency_text.h"
#include "support/zlo_fields.h"

namespace vardin {
namespace {

// lengthOffset is the place of the length byte, counted from the start of the record, so the view
// spans the whole record.
std::string Text(const ZloxRecord& record, std::size_t lengthOffset) {
    return testing::ZloText(
        std::string_view(reinterpret_cast<const char*>(record.data()), record.size()),
        lengthOffset);
}

TEST(ExtendedModeCode, CurrentZlogTableByExactText) {
    // Case and trailing blanks or tabs do not matter, but a leading blank or an extra character
    // makes the text unknown, which gives 7 just as an empty text does.
    const struct {
        const char* mode;
        int code;
    } cases[] = {
        {"CW", 0},     {"ssb", 1}, {"FM  ", 2}, {"AM", 3},  {"Rtty", 4}, {"FT4", 5}, {"ft8", 6},
        {"FT8 \t", 6}, {"USB", 7}, {"", 7},     {" CW", 7}, {"FT8X", 7}, {"FT", 7},  {"JT65", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtendedModeCode(c.mode), c.code) << '"' << c.mode << '"';
    }
}

TEST(FrequencyKhzText, ReadsLikeTheBandCheckAndWritesKhzToOneDecimal) {
    // Rounding comes before the checks for zero and for length. 0.00004 MHz is 0.04 kHz, which
    // rounds to 0.0 and gives no text. 99999.99995 MHz rounds up to 100000000.0, eleven bytes and
    // too long, while 99999.99994 stays at ten.
    const struct {
        const char* freq;
        const char* khz;
    } cases[] = {
        // HAMLOG's forms: MHz by default, or with a unit in any case.
        {"7", "7000.0"},
        {"7.012", "7012.0"},
        {"1296", "1296000.0"},
        {"10G", "10000000.0"},
        {"136k", "136.0"},
        {"135.7k", "135.7"},
        {"1910kHz", "1910.0"},
        {"14 MHz", "14000.0"},
        {"1.2ghz", "1200000.0"},
        {"  21.3  ", "21300.0"},
        {"14.", "14000.0"},
        {".5", "500.0"},
        // Rounded half up at a tenth of a kHz, from the digits as written.
        {"7.01234", "7012.3"},
        {"7.01235", "7012.4"},
        {"7.0129999", "7013.0"},
        {"0.00005", "0.1"},
        // Not a positive frequency.
        {"0", ""},
        {"0.00004", ""},
        {"-7", ""},
        {"abc", ""},
        {"", ""},
        {"7 X", ""},
        {"7.012.5", ""},
        // More than the 10 bytes zLog keeps.
        {"99999.99994", "99999999.9"},
        {"99999.99995", ""},
        {"100G", ""},
        {"12345678901234", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrequencyKhzText(c.freq), c.khz) << '"' << c.freq << '"';
    }
}

TEST(ExtendedRecord, ZloBytesWithCurrentModeThenFrequency) {
    // A step of 7 gives each of the 256 bytes a different value, so a byte copied from the wrong
    // place shows.
    ZloRecord qso{};
    for (std::size_t i = 0; i < qso.size(); ++i) {
        qso[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    qso[zlo::kMode] = 5;  // what the .ZLO table gives FT8

    const ZloxRecord record = BuildExtendedRecord(qso, "FT8", "7.074");

    for (std::size_t i = 0; i < kZloRecordSize; ++i) {
        if (i != zlo::kMode) {
            ASSERT_EQ(record[i], qso[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(record[zlo::kMode], 6);
    EXPECT_EQ(Text(record, zlox::kFreq), "7074.0");
    // The text takes one length byte and the six characters of "7074.0"; the rest of the record
    // must be zero.
    for (std::size_t i = zlox::kFreq + 1 + 6; i < kZloxRecordSize; ++i) {
        ASSERT_EQ(record[i], 0) << "byte " << i;
    }

    // Neither text is usable, yet a record is still built: the mode falls back to 7 and the length
    // byte of the frequency is zero too.
    const ZloxRecord unknown = BuildExtendedRecord(qso, "", "100G");
    EXPECT_EQ(unknown[zlo::kMode], 7);
    for (std::size_t i = kZloRecordSize; i < kZloxRecordSize; ++i) {
        ASSERT_EQ(unknown[i], 0) << "byte " << i;
    }
}

TEST(ExtendedHeader, MagicAndCountOverTheZloHeader) {
    const ZloRecord header = BuildHeaderRecord("JA1XYZ", "ALLJA");

    // The count is above 65535 so that the third byte matters; cut to 16 bits it would read 4464.
    const ZloxRecord record = BuildExtendedHeader(header, 70000);

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 4), "ZLOX");
    // 70000 = 0x00011170, lowest byte first.
    EXPECT_EQ(record[4], 0x70);
    EXPECT_EQ(record[5], 0x11);
    EXPECT_EQ(record[6], 0x01);
    EXPECT_EQ(record[7], 0x00);
    // Magic and count replace just the first eight bytes, so the header's texts and serial stay at
    // their .ZLO offsets.
    for (std::size_t i = 8; i < kZloxRecordSize; ++i) {
        ASSERT_EQ(record[i], i < kZloRecordSize ? header[i] : 0) << "byte " << i;
    }
}

TEST(IsExtendedLogName, ByTheExtensionInAnyCase) {
    // Only the last extension decides, and its dot is required: "TEST.ZLOX.ZLO" and a bare "ZLOX"
    // are both refused.
    EXPECT_TRUE(IsExtendedLogName("TEST.ZLOX"));
    EXPECT_TRUE(IsExtendedLogName("/home/u/log/2024_ALL JA.zlox"));
    EXPECT_TRUE(IsExtendedLogName("D:\\LOG\\a.b.ZlOx"));
    EXPECT_FALSE(IsExtendedLogName("TEST.ZLO"));
    EXPECT_FALSE(IsExtendedLogName("TEST.ZLOX.ZLO"));
    EXPECT_FALSE(IsExtendedLogName("TEST_ZLOX"));
    EXPECT_FALSE(IsExtendedLogName("ZLOX"));
    EXPECT_FALSE(IsExtendedLogName(""));
}

}  // namespace
}  // namespace vardin
