#include "hamlog50/frequency.h"

#include <iterator>

#include "ascii_case.h"

namespace vardin::hamlog50 {
namespace {

constexpr std::size_t kKeptFractionDigits = 9;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Stands for a double-byte character the number reader gives no meaning to:
// no digit, blank, point or letter, and never the start of a character.
constexpr char kOtherCharacter = '\x80';

// The text with full-width digits, "．" and the ideographic blank in their
// ASCII forms and every other double-byte character as one kOtherCharacter,
// so that no trail byte is ever read as a letter or a digit.
std::string Normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (!IsSjisLeadByte(lead) || i + 1 == text.size()) {
            out += text[i];
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {
            out += static_cast<char>('0' + (trail - 0x4F));  // "０" to "９"
        } else if (lead == 0x81 && trail == 0x44) {
            out += '.';  // "．"
        } else if (lead == 0x81 && trail == 0x40) {
            out += ' ';  // the ideographic blank
        } else {
            out += kOtherCharacter;
        }
        i += 2;
    }
    return out;
}

std::size_t DigitsEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// A "," at `at` with a digit after it (the caller knows one comes before).
bool CommaBeforeDigit(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == ',' && IsDigit(text[at + 1]);
}

void AppendWholeDigits(FrequencyNumber& number, std::string_view digits) {
    for (const char digit : digits) {
        if (number.whole < 100'000'000) {
            number.whole = number.whole * 10 + static_cast<std::uint64_t>(digit - '0');
        } else {
            number.wholeTooLarge = true;  // above every band and every 10-byte text
        }
    }
}

void SetFraction(FrequencyNumber& number, std::string_view digits) {
    number.fraction = std::string(digits.substr(0, kKeptFractionDigits));
}

// The unit's power of ten for the text after the number at `at`: a unit word
// after optional blanks and not followed by a letter, else MHz.
int UnitExponent(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    static constexpr struct {
        std::string_view word;
        int exponent;
    } kUnits[] = {{"khz", 3}, {"mhz", 6}, {"ghz", 9}, {"k", 3}, {"m", 6}, {"g", 9}};
    const std::string_view rest = text.substr(at);
    for (const auto& unit : kUnits) {
        const std::size_t length = unit.word.size();
        if (rest.size() >= length && EqualsIgnoringAsciiCase(rest.substr(0, length), unit.word) &&
            (rest.size() == length || !IsAsciiLetter(rest[length]))) {
            return unit.exponent;
        }
    }
    return 6;
}

// The number in whole hertz; nullopt when it has too many digits for any band.
// Integer arithmetic keeps every band edge exact, and dropping digits below a
// hertz cannot move a value across an edge, since every edge is whole hertz.
std::optional<std::uint64_t> Hertz(const FrequencyNumber& number) {
    if (number.wholeTooLarge) {
        return std::nullopt;
    }
    std::uint64_t hertz = number.whole;
    for (std::size_t digit = 0; digit < static_cast<std::size_t>(number.exponent); ++digit) {
        hertz *= 10;
        if (digit < number.fraction.size()) {
            hertz += static_cast<std::uint64_t>(number.fraction[digit] - '0');
        }
    }
    return hertz;
}

struct Band {
    std::uint64_t fromHz;
    std::uint64_t belowHz;
};

// zLog's bands 0-14, in code order; 15 takes everything else.
constexpr Band kBands[] = {
    {1'800'000, 2'000'000},         {3'500'000, 4'000'000},         {7'000'000, 7'300'000},
    {10'000'000, 10'200'000},       {14'000'000, 14'400'000},       {18'000'000, 18'200'000},
    {21'000'000, 21'500'000},       {24'000'000, 25'000'000},       {28'000'000, 30'000'000},
    {50'000'000, 54'000'000},       {144'000'000, 148'000'000},     {430'000'000, 440'000'000},
    {1'200'000'000, 1'300'000'000}, {2'300'000'000, 2'450'000'000}, {5'600'000'000, 5'900'000'000},
};
constexpr std::uint64_t kTopBandHz = 10'000'000'000;

// In one of zLog's bands, 10 GHz and up included.
bool HasBand(const FrequencyNumber& number) {
    const std::optional<std::uint64_t> hertz = Hertz(number);
    return !hertz || *hertz >= kTopBandHz || BandOf(number) != kNoBand;
}

}  // namespace

std::optional<FrequencyNumber> ParseFrequencyText(std::string_view typed) {
    const std::string normalized = Normalized(typed);
    const std::string_view text = normalized;
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    const std::size_t wholeEnd = DigitsEnd(text, start);
    const std::string_view wholeDigits = text.substr(start, wholeEnd - start);

    if (!wholeDigits.empty() && CommaBeforeDigit(text, wholeEnd)) {
        // Read both ways: "3,550" and "1,296" are typed by the same hands.
        FrequencyNumber thousands;
        AppendWholeDigits(thousands, wholeDigits);
        std::size_t groupsEnd = wholeEnd;
        while (CommaBeforeDigit(text, groupsEnd)) {
            const std::size_t next = DigitsEnd(text, groupsEnd + 1);
            AppendWholeDigits(thousands, text.substr(groupsEnd + 1, next - groupsEnd - 1));
            groupsEnd = next;
        }
        if (groupsEnd < text.size() && text[groupsEnd] == '.') {
            const std::size_t fractionEnd = DigitsEnd(text, groupsEnd + 1);
            SetFraction(thousands, text.substr(groupsEnd + 1, fractionEnd - groupsEnd - 1));
            thousands.exponent = UnitExponent(text, fractionEnd);
            return thousands;
        }
        thousands.exponent = UnitExponent(text, groupsEnd);

        FrequencyNumber decimal;
        AppendWholeDigits(decimal, wholeDigits);
        const std::size_t fractionEnd = DigitsEnd(text, wholeEnd + 1);
        SetFraction(decimal, text.substr(wholeEnd + 1, fractionEnd - wholeEnd - 1));
        decimal.exponent = UnitExponent(text, fractionEnd);
        return !HasBand(decimal) && HasBand(thousands) ? thousands : decimal;
    }

    FrequencyNumber number;
    AppendWholeDigits(number, wholeDigits);
    std::size_t end = wholeEnd;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = DigitsEnd(text, end + 1);
        SetFraction(number, text.substr(end + 1, fractionEnd - end - 1));
        end = fractionEnd;
    }
    if (wholeDigits.empty() && number.fraction.empty()) {
        return std::nullopt;
    }
    number.exponent = UnitExponent(text, end);
    return number;
}

std::int32_t BandOf(const FrequencyNumber& number) {
    const std::optional<std::uint64_t> hertz = Hertz(number);
    if (!hertz) {
        return kNoBand;
    }
    for (std::size_t band = 0; band < std::size(kBands); ++band) {
        if (*hertz >= kBands[band].fromHz && *hertz < kBands[band].belowHz) {
            return static_cast<std::int32_t>(band);
        }
    }
    return kNoBand;
}

}  // namespace vardin::hamlog50
