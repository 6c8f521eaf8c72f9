/*
 * Holds an INI text as one byte string beside a table of lines whose fields are offsets into that
 * string. Parse rebuilds the whole table; lookups walk it through FindKeyLine, and the typed
 * readers pass the raw value on to be cleaned and, for numbers, converted. Set splices bytes into
 * the string and parses again straight after, because an edit shifts the offsets of what follows
 * it. Bytes outside the edited spot are left as they were.
 */
#include "settings/profile_text.h"

#include <limits>
#include <string>

namespace vardin {
namespace {

// Fixed byte ranges, so the locale has no say. Bytes of 0x80 and up fall outside both tests
// whether char is signed or not.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's buffer, even when nothing is left of it. Parse relies on
// that when it subtracts data() pointers to get offsets.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr std::string_view kCrLf = "\r\n";

// The first "]" that is a character of its own: it may also be the second byte
// of a double-byte character. ("=", ";", blanks and line breaks cannot be.)
std::size_t FindCloseBracket(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += SjisCharLength(text, i)) {
        if (text[i] == ']') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

SjisString CleanProfileValue(std::string_view raw) {
    // A text ends at a NUL, as the C string it is in the format's own readers:
    // what follows was never part of the value.
    std::string_view value = TrimBlanks(raw.substr(0, raw.find('\0')));
    // The size test keeps a lone quote as a value of one character. Blanks inside the quotes
    // survive, since trimming came first: " a " in quotes gives a with a blank on each side.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return CutAtCharBoundary(value, kMaxProfileValueBytes);
}

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t pattern = 0;
    if (text.starts_with("0x") || text.starts_with("0X") || text.starts_with('$')) {
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        if (text.empty()) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (const char c : text) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            // Checking after each digit keeps the 64-bit sum far from overflow, however long the
            // text is, and lets leading zeros through.
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > std::numeric_limits<std::uint32_t>::max()) {
                return std::nullopt;
            }
        }
        pattern = static_cast<std::uint32_t>(value);
        if (negative) {
            // Unsigned subtraction wraps by definition: "-$1" turns 1 into 0xFFFFFFFF, which is
            // returned as -1.
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }
    // Reached with nothing left for an empty text or a sign alone; neither counts as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 for the most negative number.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Negated in 64 bits because 2147483648, the magnitude of the lowest int32, does not fit in an
    // int32 before its sign is applied.
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

ProfileText::ProfileText(SjisString bytes) : bytes_(std::move(bytes)) {
    Parse();
}

// The view points into bytes_, so it must be copied or dropped before bytes_ changes.
std::string_view ProfileText::NameOf(const Line& line) const {
    return std::string_view(bytes_).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

// Splits bytes_ into lines that join up without gaps. For "[A]\r\nk = 1\r\n" the second line has
// begin 5, contentEnd 10 and end 12; its name spans 5 to 6 and its value 8 to 10, the blank before
// the 1 included. A final LF adds no empty line after it.
void ProfileText::Parse() {
    lines_.clear();
    const std::string_view text(bytes_);
    std::size_t begin = 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const std::size_t lf = text.find('\n', begin);
        line.end = lf == std::string_view::npos ? text.size() : lf + 1;
        line.contentEnd = lf == std::string_view::npos ? text.size() : lf;
        // A CR belongs to the line's ending only in front of its LF.
        if (lf != std::string_view::npos && line.contentEnd > begin &&
            text[line.contentEnd - 1] == '\r') {
            --line.contentEnd;
        }
        begin = line.end;

        const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        const std::string_view trimmed = TrimBlanks(content);
        const std::size_t trimmedAt =
            line.begin + static_cast<std::size_t>(trimmed.data() - content.data());
        line.blank = trimmed.empty();
        if (trimmed.starts_with('[')) {
            const std::size_t close = FindCloseBracket(trimmed);
            // Without a closing bracket the line stays kOther, even if it holds "=", and the keys
            // below it still belong to the section before.
            if (close != std::string_view::npos) {
                const std::string_view name = TrimBlanks(trimmed.substr(1, close - 1));
                line.kind = Kind::kSection;
                line.nameBegin =
                    line.begin + static_cast<std::size_t>(name.data() - content.data());
                line.nameEnd = line.nameBegin + name.size();
            }
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            const std::size_t equals = trimmed.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view name = TrimBlanks(trimmed.substr(0, equals));
                line.kind = Kind::kKey;
                line.nameBegin =
                    line.begin + static_cast<std::size_t>(name.data() - content.data());
                line.nameEnd = line.nameBegin + name.size();
                line.valueBegin = trimmedAt + equals + 1;
                // The value is stored raw, blanks and quotes included; Find cleans it on each
                // read.
                line.valueEnd = line.contentEnd;
            }
        }
        lines_.push_back(line);
    }
}

// The search goes on past a matching section that lacks the key, so a later section of the same
// name can still supply it.
std::optional<std::size_t> ProfileText::FindKeyLine(std::string_view section,
                                                    std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::kSection) {
            inSection = EqualsIgnoringCase(NameOf(line), section);
        } else if (inSection && line.kind == Kind::kKey && EqualsIgnoringCase(NameOf(line), key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<SjisString> ProfileText::Find(std::string_view section, std::string_view key) const {
    const auto index = FindKeyLine(section, key);
    if (!index) {
        return std::nullopt;
    }
    const Line& line = lines_[*index];
    return CleanProfileValue(
        std::string_view(bytes_).substr(line.valueBegin, line.valueEnd - line.valueBegin));
}

SjisString ProfileText::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    auto value = Find(section, key);
    return value ? std::move(*value) : SjisString(defaultValue);
}

std::int32_t ProfileText::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
    // The value is cleaned first, so a quoted "12" reads as 12, while 12abc gives the default.
    const auto value = Find(section, key);
    return value ? ParseProfileInteger(*value).value_or(defaultValue) : defaultValue;
}

bool ProfileText::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileText::SetInteger(std::string_view section, std::string_view key, std::int32_t value) {
    Set(section, key, std::to_string(value));
}

void ProfileText::SetBool(std::string_view section, std::string_view key, bool value) {
    Set(section, key, value ? "1" : "0");
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    SjisString safeValue(value);
    for (char& c : safeValue) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }

    if (const auto index = FindKeyLine(section, key)) {
        const Line& line = lines_[*index];
        // The whole line is rebuilt, ending included: "  Key = 1\n" set to 2 becomes "Key=2\r\n".
        // The name is copied out here because the replace below changes the bytes it is viewed in.
        SjisString replacement(NameOf(line));
        replacement += '=';
        replacement += safeValue;
        replacement += kCrLf;
        bytes_.replace(line.begin, line.end - line.begin, replacement);
        Parse();
        return;
    }

    SjisString keyLine(key);
    keyLine += '=';
    keyLine += safeValue;
    keyLine += kCrLf;

    // The first section of that name, and its last non-blank line.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::kSection) {
            // Tested before the name, so a second section of the same name ends the search too.
            // Comments move `last` on but blank lines do not, which leaves the gap before the next
            // section below the new key. In an empty section `last` stays on the header.
            if (last) {
                break;
            }
            if (EqualsIgnoringCase(NameOf(line), section)) {
                last = i;
            }
        } else if (last && !line.blank) {
            last = i;
        }
    }
    if (last) {
        const Line& line = lines_[*last];
        if (line.end == line.contentEnd) {
            // The section's last line ends the text without a line break.
            keyLine.insert(0, kCrLf);
        }
        bytes_.insert(line.end, keyLine);
        Parse();
        return;
    }

    SjisString addition;
    if (!lines_.empty()) {
        const Line& line = lines_.back();
        // After a text ending in "a=1" without a line break, two CR LF are added: this one ends
        // that line and the next makes the blank one. An empty text gets neither.
        if (line.end == line.contentEnd) {
            addition += kCrLf;
        }
        if (!line.blank) {
            addition += kCrLf;  // a blank line before the new section
        }
    }
    addition += '[';
    addition += section;
    addition += ']';
    addition += kCrLf;
    addition += keyLine;
    bytes_ += addition;
    Parse();
}

}  // namespace vardin
