#include "text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "hamlog50/iconv_converter.h"

namespace vardin {
namespace {

std::size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A broken sequence is skipped one byte at a time.
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

}  // namespace

SjisString Utf8ToSjisLossy(std::string_view utf8) {
    IconvConverter converter("CP932", "UTF-8");
    SjisString result;
    converter.Run(utf8, result, [](std::string_view rest, std::string& out) {
        out.push_back('?');
        return Utf8SequenceLength(rest);
    });
    return result;
}

Utf8String SjisToUtf8Lossy(std::string_view sjis) {
    IconvConverter converter("UTF-8", "CP932");
    Utf8String result;
    converter.Run(sjis, result, [](std::string_view rest, std::string& out) {
        out.push_back('?');
        // As Windows (and so zLog) reads code page 932: a lead byte whose next
        // byte cannot end a character stands alone, and that byte is read on
        // its own ("\x9E" "1" shows "?1").
        return SjisCharLength(rest, 0) == 2 && IsSjisTrailByte(static_cast<unsigned char>(rest[1]))
                   ? 2
                   : 1;
    });
    return result;
}

std::size_t ValidUtf8Length(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return i;
        }
        if (i + length > bytes.size()) {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return i;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and numbers past Unicode are not UTF-8.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return i;
        }
        i += length;
    }
    return bytes.size();
}

std::size_t ValidSjisLength(std::string_view bytes) {
    IconvConverter converter("UTF-8", "CP932");
    std::string ignored;
    std::size_t valid = bytes.size();
    converter.Run(bytes, ignored, [&](std::string_view rest, std::string&) {
        valid = bytes.size() - rest.size();
        return std::size_t{0};
    });
    return valid;
}

std::optional<SjisString> Utf8ToSjis(std::string_view utf8) {
    return ConvertBothWays("CP932", "UTF-8", utf8);
}

std::optional<Utf8String> SjisToUtf8(std::string_view sjis) {
    return ConvertBothWays("UTF-8", "CP932", sjis);
}

std::optional<Utf8String> FileSystemPath(std::string_view sjisPath) {
    if (sjisPath.empty() || sjisPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // Code page 932 and UTF-8 spell ASCII alike; skip the converter on the
    // path every record takes.
    if (std::all_of(sjisPath.begin(), sjisPath.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return Utf8String(sjisPath);
    }
    try {
        return SjisToUtf8(sjisPath);
    } catch (const std::exception&) {
        return std::nullopt;  // no converter: no name can be spelled
    }
}

}  // namespace vardin
