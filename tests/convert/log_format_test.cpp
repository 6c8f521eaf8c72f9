#include "convert/log_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conversion_fakes.h"
#include "support/zlo_fields.h"

namespace vardin {
namespace {

// The length is passed along because records hold many zero bytes, at which a plain C string would
// end. The result owns its bytes, so it does not depend on the span afterwards.
std::string Bytes(std::span<const std::uint8_t> record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// The longest result has 10 characters: 99999.99999 MHz is 99999999.99 kHz and is cut to
// 99999999.9, while 100000 MHz would need 11 for 100000000.0 and gives an empty text. An
// incomplete unit does not always win: 7012kc gives 7012.0 but 7kc gives 7000.0, while the full
// unit in 7 kHz is kept and gives 7.0.
TEST(FrequencyKhzText, ReadsLikeTheBandCheckAndCutsKhzToOneDecimal) {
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
        // Cut, not rounded, to a tenth of a kHz (100 Hz), from the digits as
        // written, as zLog writes its own.
        {"7.01205", "7012.0"},
        {"7.01234", "7012.3"},
        {"7.01235", "7012.3"},
        {"7.0129999", "7012.9"},
        {"0.0001", "0.1"},
        // Not a frequency of 100 Hz or more.
        {"0", ""},
        {"0.00009", ""},
        {"-7", ""},
        {"abc", ""},
        {"", ""},
        // As people type them, read as the band check reads them.
        {"7 X", "7000.0"},
        {"7.012.5", "7012.0"},
        {"3,550", "3550.0"},
        {"1,296", "1296000.0"},
        {"3.5JA2", "3500.0"},
        {"18.14O", "18140.0"},
        {"144/430", "144000.0"},
        {"1.9", "1900.0"},
        {"1200", "1200000.0"},
        {"\x82\x56", "7000.0"},                          // "７"
        {"\x81\x40\x82\x52\x81\x44\x82\x55", "3600.0"},  // "　３．６"
        // Unit letters as people type them, the MHz fallback, full-width.
        {"7012kc", "7012.0"},
        {"14025kH", "14025.0"},
        {"10GH", "10000000.0"},
        {"7kc", "7000.0"},
        {"430 GW", "430000.0"},
        {"7 kHz", "7.0"},
        {"\x82\x50\x82\x4F\x82\x66", "10000000.0"},              // "１０Ｇ"
        {"\x82\x56\x82\x4F\x82\x50\x82\x51\x82\x8B", "7012.0"},  // "７０１２ｋ"
        {"7\x81\x43"
         "012",
         "7012.0"},  // "7，012"
        // More than the 10 bytes zLog keeps.
        {"99999.99999", "99999999.9"},
        {"100000", ""},
        {"100G", ""},
        {"12345678901234", ""},
    };
    for (const auto& c : cases) {
        // The quotes make blanks and an empty input visible in a failure message.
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

    const std::string narrow = Bytes(zlo->Encode(ConvertRecord(fields, rules, 1, 3, band)));
    const std::string wide = Bytes(zlox->Encode(ConvertRecord(fields, rules, 1, 3, band)));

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
    const std::string unknown = Bytes(zlox->Encode(ConvertRecord(fields, rules, 2, 4, band)));
    EXPECT_EQ(unknown[zlo::kMode], 7);
    EXPECT_EQ(unknown.find_first_not_of('\0', 256), std::string::npos);
}

TEST(LogFormat, ExtendedHeaderIsTheZloHeaderUnderTheMagicAndACountOfZero) {
    ConversionSettings settings = testing::DesignSettings();
    settings.MyCall = "JA1XYZ";
    settings.ContestName = "ALLJA";
    const std::string zloHeader = testing::AlljaHeader();
    std::string zloxHeader = zloHeader + std::string(128, '\0');
    // The explicit length of 8 keeps the four zero bytes after the magic, which a string built
    // from the literal alone would lose.
    zloxHeader.replace(0, 8, std::string("ZLOX\0\0\0\0", 8));

    EXPECT_EQ(Bytes(LogFormatFor("a.ZLO")->Header(settings)), zloHeader);
    EXPECT_EQ(Bytes(LogFormatFor("a.ZLOX")->Header(settings)), zloxHeader);
}

// An id reads as tx, four digits SSSS, two digits RR and two zeros. Start {1234, 56} with tx 15
// gives 15'1234'56'00, and the next id is 10000 higher. At 9999 the SSSS part returns to 0000 and
// RR goes up by one.
TEST(QsoIds, CountUpAndWrapLikeZlogs) {
    const struct {
        QsoIdStart start;
        std::int32_t tx;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {{0, 0}, 0, {0, 10000, 20000}},
        {{1234, 56}, 15, {15'1234'56'00, 15'1235'56'00}},
        // SSSS wraps and steps RR.
        {{9998, 41}, 3, {3'9998'41'00, 3'9999'41'00, 3'0000'42'00, 3'0001'42'00}},
        // Both wrap.
        {{9999, 99}, 1, {1'9999'99'00, 1'0000'00'00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.front());
        QsoIds ids(c.start);
        std::vector<std::int32_t> got;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            got.push_back(ids.Next(c.tx));
        }
        EXPECT_EQ(got, c.ids);
    }
    // A million QSOs in one file: all different.
    QsoIds ids({4321, 77});
    // 10000 values of SSSS times 100 of RR make exactly a million ids for one tx, so this walks
    // the whole cycle once from a start in its middle.
    std::vector<std::int32_t> million(1'000'000);
    for (std::int32_t& id : million) {
        id = ids.Next(9);
    }
    // Sorting puts equal ids side by side, which is where adjacent_find looks for them.
    std::sort(million.begin(), million.end());
    EXPECT_EQ(std::adjacent_find(million.begin(), million.end()), million.end());
}

// With band 15, the rows from 10000 to 90000 MHz have a band, and lower, higher or unreadable
// values do not. The upper end is checked after cutting to whole kHz: 90000000.999k still counts
// as inside and 90000001k does not. Band 4 is not bandless even with 8.
TEST(IsBandless, OnlyTheTopCodeOutsideZlogsTenGigahertzRange) {
    const struct {
        std::int32_t band;
        const char* freq;
        bool bandless;
    } cases[] = {
        {15, "8", true},
        {15, "", true},
        {15, "abc", true},
        {15, "9999.9", true},
        {15, "10G", false},
        {15, "10000", false},
        {15, "24048", false},
        {15, "90G", false},
        {15, "90000000.999k", false},
        {15, "90000001k", true},
        {15, "99999999999999", true},
        {15, "5900", true},
        {4, "14", false},
        {4, "8", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBandless(c.band, c.freq), c.bandless) << c.band << " " << c.freq;
    }
}

// The contest judges a QSO on JARL's band whichever zLog the file is for:
// above 10 GHz each band is its own, as zLog 3 names them; a frequency that
// names no band is on none, though zLog's files give it their band 15.
TEST(ContestQsoOf, BandsAboveTenGigahertzAreTheirOwnForEveryZlog) {
    const struct {
        std::uint8_t band;  // the code the run gives the QSO
        const char* freq;
        std::int32_t zlog;
        const char* jarl;
    } cases[] = {
        {4, "14.025", kZlog2, "14"},
        {15, "10150", kZlog2, "10.1G"},
        {15, "10450", kZlog2, "10.4G"},
        {15, "24048", kZlogUnset, "24G"},
        {16, "10450", kZlog3, "10.4G"},
        {15, "8.5", kZlog2, ""},
        {15, "", kZlog3, ""},
        // In zLog 2's top band but on no band of JARL's: by its frequency,
        // so the score names it as a band the contest does not take.
        {15, "11000", kZlog2, "11000"},
    };
    for (const auto& c : cases) {
        ConvertedQso qso;
        qso.band = c.band;
        qso.frequency = c.freq;
        qso.zlogVersion = c.zlog;
        // As the conversion marks it for a zLog file.
        qso.bandless = IsBandless(c.band, c.freq, c.zlog == kZlog3 ? kZlog3 : kZlog2);
        EXPECT_EQ(ContestQsoOf(qso).band, c.jarl) << c.freq;
    }
}

TEST(LogFormatNamed, ExtendedByTheExtensionInAnyCase) {
    const struct {
        const char* path;
        bool extended;
    } cases[] = {
        {"TEST.ZLOX", true},
        {"/home/u/log/2024_ALL JA.zlox", true},
        {"D:\\LOG\\a.b.ZlOx", true},
        {"TEST.ZLO", false},
        {"TEST.ZLOX.ZLO", false},
        {"TEST_ZLOX", false},
        {"ZLOX", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogFormatNamed(c.path).suffix == "ZLOX", c.extended) << c.path;
    }
}

}  // namespace
}  // namespace vardin
