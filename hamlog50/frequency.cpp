#include "hamlog50/frequency.h"

#include <iterator>
#include <span>

#include "ascii_case.h"
#include "hamlog50/sjis_bytes.h"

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

// Stands for a double-byte character the number reader gives no meaning to:
// no digit, blank, point or letter, and never the start of a character.
constexpr char kOtherCharacter = '\x80';

// The text with full-width digits, letters, "．", "，" and the ideographic
// blank in their ASCII forms and every other double-byte character as one
// kOtherCharacter, so that no trail byte is ever read as a letter or a digit.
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
        } else if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) {
            out += static_cast<char>('A' + (trail - 0x60));  // "Ａ" to "Ｚ"
        } else if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) {
            out += static_cast<char>('a' + (trail - 0x81));  // "ａ" to "ｚ"
        } else if (lead == 0x81 && trail == 0x44) {
            out += '.';  // "．"
        } else if (lead == 0x81 && trail == 0x43) {
            out += ',';  // "，"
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

struct KhzRange {
    std::uint64_t first;
    std::uint64_t last;
};

// zLog's band plan in band code order, by whole kHz, both ends included:
// zLog bands what its operator types this way, so a VARDIN file agrees with
// the log zLog would have kept.
constexpr KhzRange kBandPlan[] = {
    {1'800, 1'999},           {3'000, 3'999},         {6'900, 7'999},
    {9'900, 11'000},          {13'900, 14'999},       {17'500, 18'999},
    {20'900, 21'999},         {23'500, 24'999},       {27'800, 29'999},
    {49'000, 59'000},         {140'000, 149'999},     {400'000, 450'000},
    {1'200'000, 1'299'999},   {2'400'000, 2'499'999}, {5'600'000, 5'899'999},
    {10'000'000, 90'000'000},
};

// zLog 3 splits the top range: the same plan up to 5600 MHz, then seven
// bands above 10 GHz (codes 15 to 21).
constexpr KhzRange kZlog3Above10G[] = {
    {10'000'000, 10'449'999},   {10'450'000, 10'499'999}, {24'000'000, 24'049'999},
    {47'000'000, 47'199'999},   {77'500'000, 77'999'999}, {134'000'000, 135'999'999},
    {248'000'000, 249'999'999},
};
constexpr std::int32_t kZlog3FirstAbove10G = 15;

std::optional<std::int32_t> BandIn(std::uint64_t khz, std::span<const KhzRange> plan,
                                   std::int32_t firstCode) {
    for (std::size_t band = 0; band < plan.size(); ++band) {
        if (khz >= plan[band].first && khz <= plan[band].last) {
            return firstCode + static_cast<std::int32_t>(band);
        }
    }
    return std::nullopt;
}

struct Unit {
    int exponent = 6;
    // "k", "kHz", "M", "MHz", "G" or "GHz" with no letter after it: the unit
    // as written, band or not ("7 kHz" is 7 kHz).
    bool wholeWord = false;
};

// The unit after the number at `at`: after optional blanks, a first letter
// k, M or G in any case, whatever follows it ("kc", "GH", "kHzCW"); else MHz.
Unit UnitAfter(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    const std::string_view rest = text.substr(at);
    if (rest.empty()) {
        return {};
    }
    Unit unit;
    switch (AsciiLower(rest[0])) {
        case 'k':
            unit.exponent = 3;
            break;
        case 'm':
            unit.exponent = 6;
            break;
        case 'g':
            unit.exponent = 9;
            break;
        default:
            return {};
    }
    const std::size_t wordEnd =
        rest.size() >= 3 && EqualsIgnoringAsciiCase(rest.substr(1, 2), "hz") ? 3 : 1;
    unit.wholeWord = rest.size() == wordEnd || !IsAsciiLetter(rest[wordEnd]);
    return unit;
}

// A band in either zLog's plan: how the text reads does not hang on which
// zLog reads the file.
bool HasBand(const FrequencyNumber& number) {
    return BandInPlan(number, ZlogPlan::Zlog2).has_value() ||
           BandInPlan(number, ZlogPlan::Zlog3).has_value();
}

// "," then digits up to the next non-digit, from `at`; the end of the last
// group when every group has exactly three digits, else nullopt.
std::optional<std::size_t> ThousandsGroupsEnd(std::string_view text, std::size_t at) {
    while (CommaBeforeDigit(text, at)) {
        const std::size_t next = DigitsEnd(text, at + 1);
        if (next - at - 1 != 3) {
            return std::nullopt;
        }
        at = next;
    }
    return at;
}

// Gives the number its unit. A unit letter that starts some other word
// ("7kc", "430 GW") counts only where it gives a band or MHz gives none:
// such text is as often a note as a unit.
void SetUnit(FrequencyNumber& number, std::string_view text, std::size_t at) {
    const Unit unit = UnitAfter(text, at);
    number.exponent = unit.exponent;
    if (unit.wholeWord || unit.exponent == 6 || HasBand(number)) {
        return;
    }
    FrequencyNumber megahertz = number;
    megahertz.exponent = 6;
    if (HasBand(megahertz)) {
        number = megahertz;
    }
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
        // The decimal point as Europeans type it ("3,550", "4,36"), or where
        // every group after it has three digits a thousands separator
        // ("1,296"): read both ways where both can be meant.
        FrequencyNumber decimal;
        AppendWholeDigits(decimal, wholeDigits);
        const std::size_t fractionEnd = DigitsEnd(text, wholeEnd + 1);
        SetFraction(decimal, text.substr(wholeEnd + 1, fractionEnd - wholeEnd - 1));
        SetUnit(decimal, text, fractionEnd);

        const std::optional<std::size_t> groupsEnd = ThousandsGroupsEnd(text, wholeEnd);
        if (!groupsEnd) {
            return decimal;
        }
        FrequencyNumber thousands;
        AppendWholeDigits(thousands, wholeDigits);
        for (std::size_t at = wholeEnd; at < *groupsEnd; at += 4) {
            AppendWholeDigits(thousands, text.substr(at + 1, 3));
        }
        if (*groupsEnd < text.size() && text[*groupsEnd] == '.') {
            // A point after the groups leaves only the thousands reading.
            const std::size_t pointEnd = DigitsEnd(text, *groupsEnd + 1);
            SetFraction(thousands, text.substr(*groupsEnd + 1, pointEnd - *groupsEnd - 1));
            SetUnit(thousands, text, pointEnd);
            return thousands;
        }
        SetUnit(thousands, text, *groupsEnd);
        // Where neither reading gives a band, the decimal one stands.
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
    SetUnit(number, text, end);
    return number;
}

std::optional<std::int32_t> BandInPlan(const FrequencyNumber& number, ZlogPlan plan) {
    const std::optional<std::uint64_t> hertz = Hertz(number);
    if (!hertz) {
        return std::nullopt;
    }
    const std::uint64_t khz = *hertz / 1000;
    if (plan == ZlogPlan::Zlog2) {
        return BandIn(khz, kBandPlan, 0);
    }
    if (const std::optional<std::int32_t> below = BandIn(khz, std::span(kBandPlan).first(15), 0)) {
        return below;
    }
    return BandIn(khz, kZlog3Above10G, kZlog3FirstAbove10G);
}

std::int32_t BandOf(const FrequencyNumber& number, ZlogPlan plan) {
    return BandInPlan(number, plan).value_or(kNoBand);
}

}  // namespace vardin::hamlog50
