// How a terminal lays out UTF-8 text: the columns a line takes (a wide East
// Asian character two), and whether a blank stands between two Japanese
// characters, where a Japanese reader sees a gap that means nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vardin::testing {

// The code points of `utf8`; a byte that starts no sequence stands for itself.
inline std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Two columns for the wide and full-width characters (East Asian Width W and
// F), one for every other, as a terminal in a UTF-8 locale shows them.
inline bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

inline int DisplayColumns(std::string_view utf8) {
    int columns = 0;
    for (const char32_t c : CodePoints(utf8)) {
        columns += Wide(c) ? 2 : 1;
    }
    return columns;
}

// Kana, kanji and the Japanese punctuation, full-width forms included.
inline bool Japanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Whether `utf8` holds blanks between two Japanese characters.
inline bool BlankBetweenJapanese(std::string_view utf8) {
    const std::vector<char32_t> points = CodePoints(utf8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] != ' ' || i == 0 || !Japanese(points[i - 1])) {
            continue;
        }
        std::size_t next = i;
        while (next < points.size() && points[next] == ' ') {
            ++next;
        }
        if (next < points.size() && Japanese(points[next])) {
            return true;
        }
    }
    return false;
}

// The lines of `text` that take more than `columns` columns or, when
// `japanese`, put a blank between two Japanese characters; each with its
// number (from 1) and why.
inline std::vector<std::string> BadLines(const std::string& text, int columns, bool japanese) {
    std::vector<std::string> bad;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        const int width = DisplayColumns(line);
        if (width > columns) {
            bad.push_back(std::to_string(number) + " (" + std::to_string(width) +
                          " columns): " + std::string(line));
        } else if (japanese && BlankBetweenJapanese(line)) {
            bad.push_back(std::to_string(number) +
                          " (a blank between Japanese characters): " + std::string(line));
        }
        start = end + 1;
    }
    return bad;
}

}  // namespace vardin::testing
