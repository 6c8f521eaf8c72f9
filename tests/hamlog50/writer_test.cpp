// The text form the fixture and sample files are written from.
#include <gtest/gtest.h>

#include "hamlog_writer.h"

namespace vardin::hamlog_writer {
namespace {

// Checks the path from typed text to file bytes in separate steps. ParseQsoText turns
// tab-separated lines into Qso values with Shift-JIS text, BuildHdb lays Qso values out as a
// header, fixed-length records and an end byte, and SplitCallSign divides a call over two fields.
// The layout test fills its Qso by hand, so a parser failure cannot show up there as a layout
// failure. Expected values are spelled out as bytes, blanks included, because field position and
// padding are part of the format.
TEST(HamlogWriterText, ReadsEveryColumnAndConvertsToShiftJis) {
    std::string error;
    // The comment and the blank line give no record, so two remain. The second line stops after
    // the time, which makes the later columns optional.
    const auto qsos = ParseQsoText(
        "# comment\n"
        "\n"
        "JA1ABC/1\t2024/06/15\t21:05J\t1103\t599\t579\t7.018\tCW\t高橋\t川崎市\t1103 "
        "ｺﾝﾃｽﾄ\t移動\r\n"
        "W1AW\t1999/12/31\t23:59U\n",
        error);
    ASSERT_TRUE(qsos) << error;
    ASSERT_EQ(qsos->size(), 2u);
    const Qso& first = (*qsos)[0];
    EXPECT_EQ(first.call, "JA1ABC/1");
    EXPECT_EQ(
        std::make_tuple(first.year, first.month, first.day, first.hour, first.minute, first.utc),
        std::make_tuple(2024, 6, 15, 21, 5, false));
    EXPECT_EQ(first.name, "\x8D\x82\x8B\xB4");
    // Half-width katakana take one byte each in Shift-JIS, so five characters become five bytes
    // after the blank.
    EXPECT_EQ(first.rmk1, "1103 \xBA\xDD\xC3\xBD\xC4");
    EXPECT_EQ(first.rmk2, "\x88\xDA\x93\xAE");  // the CR is not part of it
    const Qso& second = (*qsos)[1];
    EXPECT_TRUE(second.utc);
    EXPECT_EQ(second.rmk1, "");
}

TEST(HamlogWriterText, NamesTheLineItCannotRead) {
    // Each line breaks one rule: date separators, the J or U after the time, the colon, a missing
    // time, too many columns, and text that cannot be converted.
    const char* bad[] = {
        "JA1ABC\t2024-06-15\t21:05J",
        "JA1ABC\t2024/06/15\t21:05",
        "JA1ABC\t2024/06/15\t2105J",
        "JA1ABC\t2024/06/15",
        "JA1ABC\t2024/06/15\t21:05J\t\t\t\t\t\t\t\t\t\t\textra",
        "JA1ABC\t2024/06/15\t21:05J\t\t\t\t\t\t한국",  // no such character in Shift-JIS
    };
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(ParseQsoText(std::string("# ok\n") + line + "\n", error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

TEST(HamlogWriter, WritesHamlogsHeaderAndRecordLayout) {
    Qso qso;
    qso.call = "JA1ABC/1";
    qso.year = 2007, qso.month = 1, qso.day = 2, qso.hour = 12, qso.minute = 34, qso.utc = true;
    qso.mode = "CW";
    const std::string bytes = BuildHdb({qso, qso});
    const HdbWriter writer;
    ASSERT_EQ(writer.HeaderLength(), 545u);
    ASSERT_EQ(writer.RecordLength(), 209u);
    ASSERT_EQ(bytes.size(), 545u + 2 * 209u + 1u);
    // Little-endian numbers: 2 records, header length 0x0221 = 545, record length 0x00D1 = 209.
    // The explicit 8 keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(4, 8), std::string("\x02\x00\x00\x00\x21\x02\xD1\x00", 8));
    EXPECT_EQ(bytes[544], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
    const std::string record = bytes.substr(545, 209);
    // One blank, 6 bytes of CALLS and 14 of IGN, then century 20, year 7, month, day and hour, one
    // byte each: 1 + 6 + 14 + 5 = 26.
    EXPECT_EQ(record.substr(0, 26), " JA1ABC" + std::string(13, ' ') + "1\x14\x07\x01\x02\x0C");
    // UTC is the top bit of the minute byte. The cast matters where char is signed and 0xA2 would
    // compare as negative.
    EXPECT_EQ(static_cast<unsigned char>(record[26]), 0x80u | 34u);
    EXPECT_EQ(record.substr(*writer.FieldOffset("FLAG"), 2), std::string(2, '\0'));
    EXPECT_EQ(record.substr(*writer.FieldOffset("MODE"), 4), "CW  ");

    // As older writers stored it: cut at CALLS and carried on, FLAG blank.
    HdbOptions older;
    older.callForm = CallForm::kCutAndCarryOn;
    const std::string cut = BuildHdb({qso}, older).substr(545, 209);
    // Here the slash is kept: CALLS takes JA1ABC and IGN goes on with /1 and 12 blanks.
    EXPECT_EQ(cut.substr(0, 21), " JA1ABC/1" + std::string(12, ' '));
    EXPECT_EQ(cut.substr(*writer.FieldOffset("FLAG"), 2), "  ");
}

TEST(HamlogWriter, SplitsCallSignsAsHamlogStoresThem) {
    // The two widths add up to 20 in each case. The expected ign is padded to its full width,
    // while calls comes back unpadded.
    struct Case {
        std::string call;
        std::size_t callsWidth;
        std::size_t ignWidth;
        std::string calls;
        std::string ign;
        std::uint16_t flag;
    };
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    // What overflows CALLS starts IGN at the left and the designator ends it at the right:
    // JA1ABCD/1 with 14 gives D, 12 blanks, 1. In the last case the final H is lost.
    const Case cases[] = {
        {"JA1ABC", 6, 14, "JA1ABC", blanks(14), 0},
        {"JA1ABC/1", 6, 14, "JA1ABC", blanks(13) + "1", 0},
        {"7K1ABC/QRP", 6, 14, "7K1ABC", blanks(11) + "QRP", 0},
        {"JA1ABC/1/QRP", 6, 14, "JA1ABC", blanks(9) + "1/QRP", 0},
        {"JA1ABCD/1", 6, 14, "JA1ABC", "D" + blanks(12) + "1", 0},
        {"JA1ABCD/1", 8, 12, "JA1ABCD", blanks(11) + "1", 0},
        {"KH6/JE3HHT", 6, 14, "JE3HHT", blanks(11) + "KH6", 0x000A},
        {"KH6/JE3HHT/P", 8, 12, "JE3HHT", blanks(7) + "KH6/P", 0x000A},
        {"W1AW", 6, 14, "W1AW", blanks(14), 0x0008},
        {"W1AW/7", 8, 12, "W1AW", blanks(11) + "7", 0x0008},
        {"8J1ITU50/2", 6, 14, "8J1ITU", "50" + blanks(11) + "2", 0},
        // No room for the designator: stored as typed, cut and carried on.
        {"JA1ABCDEFGH/LONGERQTH", 6, 14, "JA1ABC", "DEFGH/LONGERQT", 0},
    };
    for (const Case& c : cases) {
        const CallFields fields = SplitCallSign(c.call, c.callsWidth, c.ignWidth);
        EXPECT_EQ(fields.calls, c.calls) << c.call << " " << c.callsWidth;
        EXPECT_EQ(fields.ign, c.ign) << c.call << " " << c.callsWidth;
        EXPECT_EQ(fields.flag, c.flag) << c.call << " " << c.callsWidth;
    }
}

}  // namespace
}  // namespace vardin::hamlog_writer
