// HAMLOG's frequency text, read one way for every user (the band check and
// the .ZLOX frequency): a decimal number in MHz, optionally followed by a unit
// (k/kHz, M/MHz, G/GHz, any case).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vardin::hamlog50 {

// The number of a frequency text, kept as its decimal digits so that no value
// is ever rounded on the way in.
struct FrequencyNumber {
    // The whole part's value; only exact while `wholeTooLarge` is false.
    std::uint64_t whole = 0;
    // More whole digits than any frequency needs (at least 10 digits).
    bool wholeTooLarge = false;
    // The digits after the point, as written.
    std::string_view fraction;
    // Power of ten of one unit in hertz: 3 kHz, 6 MHz, 9 GHz.
    int exponent = 6;
};

// Leading blanks, digits, an optional point and digits, optional spaces, an
// optional unit, trailing blanks. nullopt when there is no digit or the rest is
// not a known unit. `text` must outlive the result.
std::optional<FrequencyNumber> ParseFrequencyText(std::string_view text);

}  // namespace vardin::hamlog50
