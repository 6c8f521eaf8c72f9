#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hamlog50/frequency.h"
#include "hamlog50/hamlog50.h"

namespace {

TEST(FreqPCheck, GivesZlogsBandCode) {
    struct Case {
        const char* freq;
        int band;
    };
    const Case cases[] = {
        // HAMLOG's short forms land in their band.
        {"1.9", 0},
        {"3.5", 1},
        {"3.8", 1},
        {"7", 2},
        {"10", 3},
        {"10.1", 3},
        {"14", 4},
        {"18", 5},
        {"21", 6},
        {"24", 7},
        {"28", 8},
        {"50", 9},
        {"144.2", 10},
        {"430", 11},
        {"1200", 12},
        {"2400", 13},
        {"5600", 14},
        {"10G", 15},
        {"24G", 15},
        // Inside zLog's ranges, and between them no band.
        {"1.8", 0},
        {"1.99999", 0},
        {"2", 15},
        {"7.2999999", 2},
        {"53.999", 9},
        {"1300", 15},
        {"2300", 15},
        {"5900", 15},
        // Wider than the bands' own limits, as zLog's plan is.
        {"7.35", 2},
        {"10.2", 3},
        {"54", 9},
        {"148.5", 10},
        {"440", 11},
        {"2450", 13},
        {"10000", 15},
        // Units, any case, with or without a blank before them.
        {"135k", 15},
        {"1910kHz", 0},
        {"7100 KHZ", 2},
        {"430M", 11},
        {"145.0mhz", 10},
        {"1.2G", 12},
        {"2.4ghz", 13},
        {"5.76 GHz", 14},
        // Other number forms.
        {"007.010", 2},
        {"14.", 4},
        {".5", 15},
        {"  21.3", 6},
        // No leading number: zLog's last band.
        {"", 15},
        {"abc", 15},
        {"M", 15},
        {".", 15},
        {"-7", 15},
        {"\x81\x40", 15},
        {"99999999999999999999999999", 15},
        {"0.000000000001G", 15},
        // As people type them: the leading number counts, other text after
        // it is ignored.
        {"3.5JA2", 1},
        {"18.14O", 5},
        {"144/430", 10},
        {"7 CW", 2},
        {"7Hz", 2},
        {"7.012.5", 2},
        {"1.2GHz/2.4GHz", 12},
        // A first letter k, M or G is the unit whatever follows it; where it
        // starts another word and gives no band, MHz counts if it gives one.
        // A whole unit word counts as written.
        {"10GH", 15},
        {"10GC", 15},
        {"7012kc", 2},
        {"14025kH", 4},
        {"7012kHzCW", 2},
        {"7012 KHZCW", 2},
        {"2.4GH", 13},
        {"1.9Mc", 0},
        {"7kc", 2},
        {"145kc", 10},
        {"430 GW", 11},
        {"7 kHz", 15},
        {"7k", 15},
        {"135kc", 15},
        // A comma between digits: the decimal point, or before groups of
        // exactly three digits, where that gives no band (10 GHz and up is
        // one), a thousands separator; with a "." after them always one.
        // Neither reading with a band: the decimal one ("4,36" is 4.36 MHz).
        {"3,550", 1},
        {"3,5", 1},
        {"14,025", 4},
        {"10,000", 3},
        {"1,274", 12},
        {"4,36", 15},
        {"1,1", 15},
        {"1,2960", 15},
        {"1,296,000k", 12},
        {"7,1", 2},
        {"1,296", 12},
        {"10,368", 3},  // 10.368 MHz is in zLog's 10 MHz range
        {"10,368k", 3},
        {"10,368G", 15},
        {"1,296.1", 12},
        {"7,100k", 2},
        {"5,000", 15},
        {"7,", 2},
        // Full-width digits, letters, "．", "，" and the ideographic blank
        // (Shift-JIS).
        {"\x82\x56", 2},                                          // "７"
        {"\x82\x50\x82\x53\x81\x44\x82\x51", 4},                  // "１４．２"
        {"\x81\x40\x82\x52\x81\x44\x82\x55", 1},                  // "　３．６"
        {"\x82\x50\x82\x53\x82\x6C\x82\x67\x82\x9A", 4},          // "１４ＭＨｚ"
        {"\x82\x50\x82\x4F\x82\x66", 15},                         // "１０Ｇ"
        {"\x82\x56\x82\x4F\x82\x50\x82\x51\x82\x8B", 2},          // "７０１２ｋ"
        {"\x82\x56\x82\x4F\x82\x50\x82\x51\x82\x6A\x82\x83", 2},  // "７０１２Ｋｃ"
        {"2.4\x82\x66", 13},                                      // "2.4Ｇ"
        {"145\x82\x8B\x82\x83", 10},                              // "145ｋｃ"
        {"7\x81\x43"
         "012",
         2},  // "7，012"
        {"1\x81\x43"
         "296",
         12},                      // "1，296"
        {"\x82\x56\x88\xEA", 2},   // "７一": other text
        {"7\x88\xEA\x82\x8B", 2},  // "7一ｋ": no unit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqPCheck(c.freq), c.band) << '"' << c.freq << '"';
    }
    EXPECT_EQ(FreqPCheck(nullptr), 15);
}

// Each range of zLog's band plan by whole kHz, both ends included, in kHz and
// in MHz: the last hertz below a range and the first above it have no band.
TEST(FreqPCheck, TakesZlogsRangesByWholeKilohertz) {
    const struct {
        long long firstKhz;
        long long lastKhz;
    } plan[] = {
        {1800, 1999},       {3000, 3999},       {6900, 7999},       {9900, 11000},
        {13900, 14999},     {17500, 18999},     {20900, 21999},     {23500, 24999},
        {27800, 29999},     {49000, 59000},     {140000, 149999},   {400000, 450000},
        {1200000, 1299999}, {2400000, 2499999}, {5600000, 5899999},
    };
    const auto megahertz = [](long long khz, const char* belowKhz) {
        char text[40];
        std::snprintf(text, sizeof text, "%lld.%03lld%s", khz / 1000, khz % 1000, belowKhz);
        return std::string(text);
    };
    for (int band = 0; band < 15; ++band) {
        const long long first = plan[band].firstKhz;
        const long long last = plan[band].lastKhz;
        const std::string inside[] = {std::to_string(first) + "k", std::to_string(last) + ".999k",
                                      megahertz(first, ""), megahertz(last, "999")};
        const std::string outside[] = {std::to_string(first - 1) + ".999k",
                                       std::to_string(last + 1) + "k",
                                       megahertz(first - 1, "999999"), megahertz(last + 1, "")};
        for (const std::string& text : inside) {
            EXPECT_EQ(FreqPCheck(text.c_str()), band) << '"' << text << '"';
        }
        for (const std::string& text : outside) {
            EXPECT_EQ(FreqPCheck(text.c_str()), 15) << '"' << text << '"';
        }
    }
}

// zLog 3's plan at every edge above 5600 MHz, beside zLog 2's; -1: no band.
TEST(BandInPlan, GivesEachZlogsBandAtEveryEdgeAbove5600Megahertz) {
    using vardin::hamlog50::BandInPlan;
    using vardin::hamlog50::ParseFrequencyText;
    using vardin::hamlog50::ZlogPlan;
    const struct {
        const char* freq;
        int zlog2;
        int zlog3;
    } cases[] = {
        {"5899.999", 14, 14},   {"9999999k", -1, -1},   {"10G", 15, 15},
        {"10449999k", 15, 15},  {"10450000k", 15, 16},  {"10499999k", 15, 16},
        {"10500000k", 15, -1},  {"23999999k", 15, -1},  {"24000000k", 15, 17},
        {"24049999k", 15, 17},  {"24050000k", 15, -1},  {"46999999k", 15, -1},
        {"47000000k", 15, 18},  {"47199999k", 15, 18},  {"47200000k", 15, -1},
        {"77499999k", 15, -1},  {"77500000k", 15, 19},  {"77999999k", 15, 19},
        {"78000000k", 15, -1},  {"90000000k", 15, -1},  {"90000001k", -1, -1},
        {"133999999k", -1, -1}, {"134000000k", -1, 20}, {"135G", -1, 20},
        {"135999999k", -1, 20}, {"136000000k", -1, -1}, {"247999999k", -1, -1},
        {"248000000k", -1, 21}, {"249999999k", -1, 21}, {"250000000k", -1, -1},
        {"7.012", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freq);
        const auto number = ParseFrequencyText(c.freq);
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(BandInPlan(*number, ZlogPlan::Zlog2).value_or(-1), c.zlog2);
        EXPECT_EQ(BandInPlan(*number, ZlogPlan::Zlog3).value_or(-1), c.zlog3);
    }
}

}  // namespace
