#include <gtest/gtest.h>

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
        // Each band includes its lower edge and excludes its upper one.
        {"1.8", 0},
        {"1.99999", 0},
        {"2", 15},
        {"7.3", 15},
        {"7.2999999", 2},
        {"10.2", 15},
        {"54", 15},
        {"53.999", 9},
        {"1300", 15},
        {"2450", 15},
        {"5900", 15},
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
        // it is ignored; a unit word is one only where no letter follows it.
        {"3.5JA2", 1},
        {"18.14O", 5},
        {"144/430", 10},
        {"7 CW", 2},
        {"7Hz", 2},
        {"7.012.5", 2},
        {"7kc", 2},
        {"7 kHz", 15},
        {"1.2GHz/2.4GHz", 12},
        // A comma between digits: the decimal point, or where that gives no
        // band (10 GHz and up is one) a thousands separator; with a "." after
        // it always a thousands separator.
        {"3,550", 1},
        {"7,1", 2},
        {"1,296", 12},
        {"10,368", 15},
        {"1,296.1", 12},
        {"7,100k", 2},
        {"5,000", 15},
        {"7,", 2},
        // Full-width digits, "．" and the ideographic blank (Shift-JIS).
        {"\x82\x56", 2},                                  // "７"
        {"\x82\x50\x82\x53\x81\x44\x82\x51", 4},          // "１４．２"
        {"\x81\x40\x82\x52\x81\x44\x82\x55", 1},          // "　３．６"
        {"\x82\x50\x82\x53\x82\x6C\x82\x67\x82\x9A", 4},  // "１４ＭＨｚ": no unit known
        {"\x82\x56\x88\xEA", 2},                          // "７一": other text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqPCheck(c.freq), c.band) << '"' << c.freq << '"';
    }
    EXPECT_EQ(FreqPCheck(nullptr), 15);
}

}  // namespace
