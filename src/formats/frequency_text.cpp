#include "formats/frequency_text.h"

#include "hamlog50/frequency.h"

namespace vardin {

std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes) {
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(text);
    if (!number || number->wholeTooLarge) {
        return {};
    }
    // Whole tenths of a kHz (100 Hz): the whole part shifted by the unit, then
    // the fraction's digits down to that place; the next digit rounds.
    const auto digits = static_cast<std::size_t>(number->exponent - 2);
    std::uint64_t tenths = number->whole;
    for (std::size_t digit = 0; digit < digits; ++digit) {
        tenths *= 10;
        if (digit < number->fraction.size()) {
            tenths += static_cast<std::uint64_t>(number->fraction[digit] - '0');
        }
    }
    if (digits < number->fraction.size() && number->fraction[digits] >= '5') {
        ++tenths;
    }
    if (tenths == 0) {
        return {};
    }
    std::string khz = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (khz.size() > maxBytes) {
        return {};
    }
    return khz;
}

}  // namespace vardin
