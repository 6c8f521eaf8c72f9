#include "formats/hamlog_context.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vardin {
namespace {

HamlogRecordFields SampleFields() {
    return {"JA1ABC/1", "07/01/02", "12:34J",
            "1001",     "599",      "579",
            "7",        "CW",       "1001 \xBA\xDD\xC3\xBD\xC4",
            "note "};
}

TEST(HamlogContext, FilledFieldsReadBackInPlaceAndThroughOffsets) {
    HamlogContext context;
    std::memset(context.bytes.data(), 0xAB, context.bytes.size());  // as handed over: garbage
    FillRecordFields(context.bytes.data(), SampleFields());
    EXPECT_EQ(ReadRecordFields(context.bytes.data()), SampleFields());

    // The texts in place stand at their offsets, NUL-terminated.
    EXPECT_STREQ(reinterpret_cast<const char*>(&context.bytes[0]), "JA1ABC/1");
    EXPECT_STREQ(reinterpret_cast<const char*>(&context.bytes[21]), "07/01/02");
    EXPECT_STREQ(reinterpret_cast<const char*>(&context.bytes[57]), "599");
    // Freq is reached through the 32-bit little-endian offset at 825.
    const std::uint32_t freqOffset = context.bytes[825] | context.bytes[826] << 8 |
                                     context.bytes[827] << 16 | context.bytes[828] << 24;
    ASSERT_GT(freqOffset, 849u);
    ASSERT_LT(freqOffset, 1741u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&context.bytes[freqOffset]), "7");
    // The library's own part of the block is left alone.
    EXPECT_EQ(context.bytes[1741], 0xAB);
}

TEST(HamlogContext, TooLongTextsAreCutToTheirRoom) {
    HamlogRecordFields fields = SampleFields();
    fields.Call = SjisString(19, 'A') + "\x83\x5C";  // 21 bytes: the "ソ" does not fit in 20
    fields.Rmks1 = SjisString(500, 'R');
    HamlogContext context;
    FillRecordFields(context.bytes.data(), fields);
    const HamlogRecordFields read = ReadRecordFields(context.bytes.data());
    EXPECT_EQ(read.Call, SjisString(19, 'A'));
    EXPECT_EQ(read.Date, "07/01/02");  // the next field is intact
    EXPECT_EQ(read.Rmks1, SjisString(397, 'R'));
    EXPECT_EQ(read.Rmks2, "note ");
}

TEST(HamlogContext, NullAndWildOffsetsReadAsEmpty) {
    HamlogContext context;
    FillRecordFields(context.bytes.data(), SampleFields());
    std::memset(&context.bytes[821], 0, 4);  // ReportB: null
    context.bytes[825] = 0xFF;               // Freq: far beyond the block
    context.bytes[828] = 0x7F;
    const HamlogRecordFields read = ReadRecordFields(context.bytes.data());
    EXPECT_EQ(read.ReportB, "");
    EXPECT_EQ(read.Freq, "");
    EXPECT_EQ(read.Mode, "CW");
}

}  // namespace
}  // namespace vardin
