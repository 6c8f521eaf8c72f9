#include "convert/log_format.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion_fakes.h"
#include "support/zlo_fields.h"

namespace vardin {
namespace {

std::string Bytes(std::span<const std::uint8_t> record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

TEST(FrequencyKhzText, ReadsLikeTheBandCheckAndWritesKhzToOneDecimal) {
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

TEST(LogFormat, ExtendedRecordIsTheZloRecordWithCurrentModeThenFrequency) {
    const ConversionSettings settings = testing::DesignSettings();
    const RecordRules rules(settings);
    const BandLookup band = [](const SjisString&) { return 4; };
    const std::unique_ptr<LogFormat> zlo = LogFormatFor("/home/u/TEST.ZLO");
    const std::unique_ptr<LogFormat> zlox = LogFormatFor("/home/u/TEST.zlox");
    ASSERT_EQ(zlo->RecordSize(), 256);
    ASSERT_EQ(zlox->RecordSize(), 384);
    HamlogRecordFields fields{"JA1ABC", "07/01/02", "12:34J", "13M",  "599",
                              "579",    "7.074  ",  "FT8",    "1001", "rig"};

    const std::string narrow = Bytes(zlo->Qso(fields, rules, 3, band));
    const std::string wide = Bytes(zlox->Qso(fields, rules, 3, band));

    ASSERT_EQ(wide.size(), 384u);
    for (std::size_t i = 0; i < 256; ++i) {
        if (i != zlo::kMode) {
            ASSERT_EQ(wide[i], narrow[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(narrow[zlo::kMode], 5);
    EXPECT_EQ(wide[zlo::kMode], 6);
    EXPECT_EQ(testing::ZloText(wide, zlox::kFreq), "7074.0");
    EXPECT_EQ(wide.find_first_not_of('\0', zlox::kFreq + 1 + 6), std::string::npos);

    // Nothing of one record stays in the next: no mode, no frequency.
    fields.Mode = "";
    fields.Freq = "100G";
    const std::string unknown = Bytes(zlox->Qso(fields, rules, 4, band));
    EXPECT_EQ(unknown[zlo::kMode], 7);
    EXPECT_EQ(unknown.find_first_not_of('\0', 256), std::string::npos);
}

TEST(LogFormat, ExtendedHeaderIsTheZloHeaderUnderTheMagicAndACountOfZero) {
    ConversionSettings settings = testing::DesignSettings();
    settings.MyCall = "JA1XYZ";
    settings.ContestName = "ALLJA";
    std::string zloHeader(256, '\0');
    zloHeader.replace(8, 7, "\x06JA1XYZ");
    zloHeader[88] = 1;
    zloHeader.replace(175, 6,
                      "\x05"
                      "ALLJA");
    std::string zloxHeader = zloHeader + std::string(128, '\0');
    zloxHeader.replace(0, 8, std::string("ZLOX\0\0\0\0", 8));

    EXPECT_EQ(Bytes(LogFormatFor("a.ZLO")->Header(settings)), zloHeader);
    EXPECT_EQ(Bytes(LogFormatFor("a.ZLOX")->Header(settings)), zloxHeader);
}

TEST(IsExtendedLogName, ByTheExtensionInAnyCase) {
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
