// HAMLOG's frequency text, read one way for every user (the band check and
// the .ZLOX frequency): a decimal number in MHz, optionally followed by a unit
// (k/kHz, M/MHz, G/GHz, any case), read as people type it in HAMLOG.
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

// The leading number of a Shift-JIS frequency text. Full-width digits, "．"
// and the ideographic blank count as their ASCII forms; leading blanks are
// skipped. A "," between digits where no "." follows is the decimal point,
// or a thousands separator where the point gives no band ("3,550" 3.55 MHz,
// "1,296" 1296 MHz). A unit word right after the number (blanks between
// allowed, no letter after it) sets the unit; any other text after the
// number is ignored ("3.5JA2", "144/430"). nullopt when there is no digit.
std::optional<FrequencyNumber> ParseFrequencyText(std::string_view text);

// zLog's band code for the number: 0-14 by the band it falls in, 15 for
// 10 GHz and up and for no band at all.
std::int32_t BandOf(const FrequencyNumber& number);

}  // namespace vardin::hamlog50
