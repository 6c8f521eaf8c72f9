// The contents of a profile (INI) file in memory: finding a value and editing
// one line while every other line keeps its bytes. No file access here, so the
// parser can be tested and fuzzed on plain bytes.
//
// The text is code page 932. A line ends at LF; a CR before the LF belongs to
// the ending. Lines this class writes end CR LF.
//  - "[name]" (blanks allowed around it and the name) opens a section; bytes
//    after the first "]" are ignored.
//  - "key=value" holds a value: the key is what stands before the first "=",
//    blanks around it dropped.
//  - A line whose first non-blank byte is ";" is a comment. Every other line,
//    and every key before the first section, is kept but never matched.
// Names match without regard to the case of A-Z (the second byte of a
// double-byte character is never folded). When a name occurs more than once,
// the first key of the first section holding it counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/bytes.h"

namespace vardin {

// Longest value a read gives, in bytes.
inline constexpr std::size_t kMaxProfileValueBytes = 2047;

// The value as a read gives it: ended at a NUL byte, blanks (bytes 9-13 and
// 32) around it dropped, then one pair of enclosing quotes ('...' or "...")
// dropped, then cut to at most 2047 bytes without leaving a lead byte alone
// at the end.
SjisString CleanProfileValue(std::string_view raw);

// A whole-text 32-bit integer: an optional sign, then decimal digits, or
// hexadecimal digits after "0x", "0X" or "$". A decimal number outside the
// int32 range is not a number. Hexadecimal gives the 32-bit pattern, so
// "$FFFFFFFF" is -1, and more than 32 bits is not a number. A sign in front of
// a hexadecimal number negates the pattern. Anything else gives nullopt.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

class ProfileText {
public:
    explicit ProfileText(SjisString bytes);

    const SjisString& Bytes() const { return bytes_; }

    // The cleaned value (see CleanProfileValue), or nullopt when the section or
    // key is missing. A key present with an empty value gives "".
    std::optional<SjisString> Find(std::string_view section, std::string_view key) const;

    // A missing key gives the default; so does an empty value, except to
    // ReadString. ReadInteger takes a whole-text number only (see
    // ParseProfileInteger); ReadBool is true for any non-zero number.
    SjisString ReadString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Replaces the key's line, keeping the key's spelling from the file; or
    // adds the key after the last non-blank line of its section; or adds the
    // section (after a blank line) with the key at the end of the text. A CR or
    // LF in the value is written as a blank, since it would end the line.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // The decimal text of the number; "1" or "0".
    void SetInteger(std::string_view section, std::string_view key, std::int32_t value);
    void SetBool(std::string_view section, std::string_view key, bool value);

private:
    enum class Kind { kOther, kSection, kKey };
    struct Line {
        std::size_t begin = 0;
        std::size_t contentEnd = 0;  // before the line's CR LF or LF
        std::size_t end = 0;         // after the line's ending
        Kind kind = Kind::kOther;
        // Offsets into the text: the section or key name with blanks dropped,
        // and the raw text after a key's "=".
        std::size_t nameBegin = 0, nameEnd = 0;
        std::size_t valueBegin = 0, valueEnd = 0;
        bool blank = false;
    };

    std::string_view NameOf(const Line& line) const;

    void Parse();
    // Index of the first key line named `key` in a section named `section`.
    std::optional<std::size_t> FindKeyLine(std::string_view section, std::string_view key) const;

    SjisString bytes_;
    std::vector<Line> lines_;
};

}  // namespace vardin
