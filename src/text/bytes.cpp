/*
 * Works on code page 932 text byte by byte: trimming, cutting, searching, comparing and reading
 * numbers. The second byte of a double-byte character can equal an ASCII letter or "\", so the
 * functions that must tell them apart walk from the start of the text with SjisCharLength. Those
 * named View return a slice of the caller's bytes, which must outlive it, while their counterparts
 * return a copy.
 */
#include "text/bytes.h"

#include <algorithm>
#include <limits>

namespace vardin {

std::size_t SjisCharLength(std::string_view text, std::size_t index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    // `index` must lie inside the text. A lead byte with nothing after it counts as one, so a walk
    // ends exactly at the size and never beyond it.
    return (IsSjisLeadByte(byte) && index + 1 < text.size()) ? 2 : 1;
}

std::string_view TrimRightView(std::string_view text) {
    std::size_t end = text.size();
    // Going backwards by bytes is enough here, as a trail byte is at least 0x40. The cast keeps
    // bytes from 0x80 up from looking negative and being trimmed. A full-width blank (0x81 0x40)
    // stays.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(0, end);
}

SjisString TrimRight(std::string_view text) {
    return SjisString(TrimRightView(text));
}

std::string_view SubStringView(std::string_view text, std::int32_t start, std::int32_t count) {
    if (text.empty() || count <= 0) {
        return {};
    }
    // Positions count from 1. A start of 0 or less becomes 1 without shortening the count: start
    // -2 with count 3 gives the first three bytes.
    const std::int64_t first = start <= 0 ? 1 : start;
    if (first > static_cast<std::int64_t>(text.size())) {
        return {};
    }
    const auto offset = static_cast<std::size_t>(first - 1);
    // substr stops at the end of the text, so start 4 with count 10 on "ABCDE" gives "DE".
    return text.substr(offset, static_cast<std::size_t>(count));
}

std::string_view SubStringOfWholeCharsView(std::string_view text, std::int32_t start,
                                           std::int32_t count) {
    const std::string_view cut = SubStringView(text, start, count);
    if (cut.empty()) {
        return cut;
    }
    // The pointer difference holds only because the cut is a slice of `text`; the empty result,
    // which may point nowhere, has already returned.
    const auto begin = static_cast<std::size_t>(cut.data() - text.data());
    const std::size_t end = begin + cut.size();
    // Characters are found from the start of the text: a byte alone cannot
    // tell a lead byte from a trail byte.
    std::size_t first = 0;
    // Stops at the first character boundary at or after the cut's start, dropping a character cut
    // in front. With "A", a double-byte character and "B", start 3 and count 2 begin on the trail
    // byte and give "B".
    while (first < begin) {
        first += SjisCharLength(text, first);
    }
    std::size_t last = first;
    // A character reaching past the cut is left out whole: start 1 and count 2 on the same text
    // give "A".
    while (last < end && last + SjisCharLength(text, last) <= end) {
        last += SjisCharLength(text, last);
    }
    return first < last ? text.substr(first, last - first) : std::string_view();
}

SjisString SubString(std::string_view text, std::int32_t start, std::int32_t count) {
    return SjisString(SubStringView(text, start, count));
}

SjisString UpperCase(std::string_view text) {
    SjisString result(text);
    for (std::size_t i = 0; i < result.size();) {
        const std::size_t length = SjisCharLength(result, i);
        // Only single bytes are raised. The trail byte of 0x83 0x61 looks like "a", and raising it
        // would make another character.
        if (length == 1) {
            result[i] = AsciiUpper(result[i]);
        }
        i += length;
    }
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t length = SjisCharLength(a, i);
        // The length is taken from `a` alone: both texts have matched so far, and a double-byte
        // character must match exactly, lead byte included.
        if (length == 2 ? a.substr(i, 2) != b.substr(i, 2) : AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

std::int32_t Pos(std::string_view word, std::string_view text) {
    if (word.empty() || text.empty()) {
        return 0;
    }
    // Steps by characters, so a match starts only at a boundary: "\" (0x5C) in the bytes 0x83 0x5C
    // 0x5C is found at 3, not 2. A word longer than the text gives 0.
    for (std::size_t i = 0; i + word.size() <= text.size(); i += SjisCharLength(text, i)) {
        if (text.compare(i, word.size(), word) == 0) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 0;
}

int CompareBytes(std::string_view left, std::string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII. When one text begins the
        // other, the shorter comes first.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    return left.size() < right.size() ? -1 : 1;
}

// Reads as far as the digits go: " -12M" gives -12, and text without leading digits gives 0.
// Values out of range stop at the nearest limit.
std::int32_t ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= 9 && text[i] <= 13))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMagnitudeCap = kMax + 1;  // enough to know we overflowed
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Held at 2147483649 on each step, so the next multiplication by ten fits in 64 bits
        // however many digits follow.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kMagnitudeCap + 1);
    }
    if (negative) {
        // The negative side reaches one further, so a magnitude of 2147483648 is exactly the
        // minimum. It is handled apart because it has no positive 32-bit form.
        return magnitude >= kMagnitudeCap ? std::numeric_limits<std::int32_t>::min()
                                          : static_cast<std::int32_t>(-magnitude);
    }
    return magnitude > kMax ? std::numeric_limits<std::int32_t>::max()
                            : static_cast<std::int32_t>(magnitude);
}

SjisString CutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
    return SjisString(CutAtCharBoundaryView(text, maxBytes));
}

std::string_view CutAtCharBoundaryView(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t length = SjisCharLength(text, end);
        // Stops before a character that would cross the limit: "A" and two double-byte characters
        // cut to 4 bytes keep 3. The result can thus be shorter than `maxBytes`.
        if (end + length > maxBytes) {
            break;
        }
        end += length;
    }
    return text.substr(0, end);
}

}  // namespace vardin
