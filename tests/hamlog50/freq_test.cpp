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
        // No number, or more than a number and a unit: zLog's last band.
        {"", 15},
        {"abc", 15},
        {"M", 15},
        {".", 15},
        {"-7", 15},
        {"7 CW", 15},
        {"7,1", 15},
        {"7Hz", 15},
        {"99999999999999999999999999", 15},
        {"0.000000000001G", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqPCheck(c.freq), c.band) << '"' << c.freq << '"';
    }
    EXPECT_EQ(FreqPCheck(nullptr), 15);
}

}  // namespace
