#include "hamlog50/frequency.h"

#include "ascii_case.h"

namespace vardin::hamlog50 {
namespace {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::optional<FrequencyNumber> ParseFrequencyText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    FrequencyNumber number;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (number.whole < 100'000'000) {
            number.whole = number.whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        } else {
            number.wholeTooLarge = true;  // above every band and every 10-byte text
        }
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t start = ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        number.fraction = text.substr(start, i - start);
        anyDigit = anyDigit || !number.fraction.empty();
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    std::size_t unitStart = i;
    while (unitStart < text.size() && text[unitStart] == ' ') {
        ++unitStart;
    }
    std::size_t unitEnd = text.size();
    while (unitEnd > unitStart && IsBlank(text[unitEnd - 1])) {
        --unitEnd;
    }
    const std::string_view unit = text.substr(unitStart, unitEnd - unitStart);
    if (unit.empty() || EqualsIgnoringAsciiCase(unit, "m") ||
        EqualsIgnoringAsciiCase(unit, "mhz")) {
        number.exponent = 6;
    } else if (EqualsIgnoringAsciiCase(unit, "k") || EqualsIgnoringAsciiCase(unit, "khz")) {
        number.exponent = 3;
    } else if (EqualsIgnoringAsciiCase(unit, "g") || EqualsIgnoringAsciiCase(unit, "ghz")) {
        number.exponent = 9;
    } else {
        return std::nullopt;
    }
    return number;
}

}  // namespace vardin::hamlog50
