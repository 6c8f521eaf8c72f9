// HAMLOG's frequency text, read one way for every user (the band check and
// the .ZLOX frequency): a decimal number in MHz, optionally followed by a unit
// letter (k, M or G, any case), read as people type it in HAMLOG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardin::hamlog50 {

// The number of a frequency text, kept as its decimal digits so that no value
// is ever rounded on the way in.
struct FrequencyNumber {
    // The whole part's value; only exact while `wholeTooLarge` is false.
    std::uint64_t whole = 0;
    // More whole digits than any frequency needs (at least 10 digits).
    bool wholeTooLarge = false;
    // The digits after the point, as written, up to the ninth: a hertz of a
    // GHz text is the finest place any reader of the number looks at.
    std::string fraction;
    // Power of ten of one unit in hertz: 3 kHz, 6 MHz, 9 GHz.
    int exponent = 6;
};

// zLog's band code for "no band": its last band, "10 GHz & up".
inline constexpr std::int32_t kNoBand = 15;

// Which zLog's band plan: zLog 2 ends in one "10 GHz & up" band (code 15,
// 10 to 90 GHz); zLog 3 has seven bands above 10 GHz (codes 15 to 21).
enum class ZlogPlan : std::uint8_t { Zlog2, Zlog3 };

// The leading number of a Shift-JIS frequency text. Full-width digits,
// letters, "．", "，" and the ideographic blank count as their ASCII forms;
// leading blanks are skipped. A "," between digits is the decimal point
// ("3,550" 3.55 MHz, "4,36" 4.36 MHz); only where every group of digits
// after it has exactly three digits can it be a thousands separator, and
// then it is one where a "." follows the groups, or where the decimal
// reading gives no band in either zLog's plan and the thousands reading
// does ("1,296" 1296 MHz); where neither gives a band the decimal reading
// stands. After the number (blanks between
// allowed) a first letter k, M or G sets the unit, whatever follows it; where
// it starts a word other than "kHz", "MHz" or "GHz" and gives no band, MHz
// counts if it gives one ("7012kc" 7012 kHz, "7kc" 7 MHz, "7 kHz" 7 kHz). Any
// other text after the number is ignored ("3.5JA2", "144/430"). nullopt when
// there is no digit.
std::optional<FrequencyNumber> ParseFrequencyText(std::string_view text);

// zLog's band code for the number by that zLog's band plan (whole kHz, both
// ends of each range included); nullopt when the number falls in none of its
// ranges.
std::optional<std::int32_t> BandInPlan(const FrequencyNumber& number,
                                       ZlogPlan plan = ZlogPlan::Zlog2);

// zLog's band code for the number: its band in the plan, else 15.
std::int32_t BandOf(const FrequencyNumber& number, ZlogPlan plan = ZlogPlan::Zlog2);

}  // namespace vardin::hamlog50
