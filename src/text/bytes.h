// Byte-string helpers for code page 932 (Shift-JIS) texts.
// Every position, length and cut counts bytes; the first byte is position 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hamlog50/sjis_bytes.h"  // IsSjisLeadByte, IsSjisTrailByte

namespace vardin {

// A text in code page 932. Positions, lengths and cuts count bytes.
using SjisString = std::string;
// A text in UTF-8, as the window and the file system spell it.
using Utf8String = std::string;

// Byte length of the character that starts at `index` (1 or 2; 1 when a lead
// byte stands alone at the end).
std::size_t SjisCharLength(std::string_view text, std::size_t index);

// The text without its trailing bytes of value 32 or less.
SjisString TrimRight(std::string_view text);
// The same as a view into `text`, for the per-record work that keeps no copy.
std::string_view TrimRightView(std::string_view text);

// The bytes from `start` (1-based), at most `count` of them. A start of 0 or
// less counts as 1 without reducing the count.
SjisString SubString(std::string_view text, std::int32_t start, std::int32_t count);
std::string_view SubStringView(std::string_view text, std::int32_t start, std::int32_t count);
// SubStringView of whole characters only: a cut that would begin on the
// trail byte of a double-byte character begins after it, and one that would
// end on its lead byte ends before it. Characters are counted from the start
// of `text`.
std::string_view SubStringOfWholeCharsView(std::string_view text, std::int32_t start,
                                           std::int32_t count);

// The program's one case fold: a-z become A-Z, every other character stays
// (kana, full-width letters and the second byte of a double-byte character
// included). Names, modes, search words and call signs all fold this way.
template <typename Char>
constexpr Char AsciiUpper(Char c) {
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

// The text with AsciiUpper applied to every single-byte character.
SjisString UpperCase(std::string_view text);

// Equal apart from the case of a-z, character by character: both bytes of a
// double-byte character must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// 1-based byte position of the first occurrence of `word` in `text` that does
// not begin on the second byte of a double-byte character; 0 when none or when
// either text is empty.
std::int32_t Pos(std::string_view word, std::string_view text);

// Byte-wise unsigned comparison; a prefix sorts first. <0, 0 or >0.
int CompareBytes(std::string_view left, std::string_view right);

// Leading blanks (9-13, 32), optional sign, decimal digits up to the first
// non-digit. No digits gives 0; out of range saturates to the int32 limits.
std::int32_t ParseLeadingInt(std::string_view text);

// At most `maxBytes` bytes of the text, never ending on a lone lead byte.
SjisString CutAtCharBoundary(std::string_view text, std::size_t maxBytes);
std::string_view CutAtCharBoundaryView(std::string_view text, std::size_t maxBytes);

}  // namespace vardin
