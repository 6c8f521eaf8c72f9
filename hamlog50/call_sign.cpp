#include "call_sign.h"

#include <algorithm>

namespace vardin::hdb {
namespace {

// Padding, as writers leave it: blanks, NULs and other control bytes.
constexpr bool IsPad(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsPad(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Appends to `out` at `length`.
void Put(char* out, std::size_t& length, std::string_view text) {
    std::copy(text.begin(), text.end(), out + length);
    length += text.size();
}

}  // namespace

std::string_view JoinCallSign(std::string_view calls, std::string_view ign, std::uint16_t flag,
                              char* out) {
    // CALLS ends at a NUL, as every text field does; IGN is read whole, since
    // a writer that pads with NULs puts them before the designator too.
    calls = TrimRight(calls.substr(0, calls.find('\0')));

    std::size_t restEnd = 0;
    while (restEnd < ign.size() && !IsPad(ign[restEnd])) {
        ++restEnd;
    }
    const std::string_view rest = ign.substr(0, restEnd);
    // The designator is the right-aligned text: what follows the last run of
    // padding. Text between (no writer puts any) would only bring blanks in.
    std::string_view designator = TrimRight(ign.substr(restEnd));
    std::size_t designatorStart = designator.size();
    while (designatorStart > 0 && !IsPad(designator[designatorStart - 1])) {
        --designatorStart;
    }
    designator.remove_prefix(designatorStart);
    if (!designator.empty() && designator.front() == '/') {
        designator.remove_prefix(1);  // already written with its "/"
    }

    std::size_t length = 0;
    const bool inFront = (flag & kFlagForeign) != 0 && (flag & kFlagInFront) != 0;
    const std::size_t slash = designator.find('/');
    if (inFront && !designator.empty() && slash != 0) {
        const std::string_view front = designator.substr(0, slash);
        const std::string_view behind =
            slash == std::string_view::npos ? std::string_view() : designator.substr(slash + 1);
        Put(out, length, front);
        Put(out, length, "/");
        Put(out, length, calls);
        Put(out, length, rest);
        if (!behind.empty()) {
            Put(out, length, "/");
            Put(out, length, behind);
        }
    } else {
        Put(out, length, calls);
        Put(out, length, rest);
        if (!designator.empty()) {
            Put(out, length, "/");
            Put(out, length, designator);
        }
    }
    return std::string_view(out, length);
}

std::uint16_t FlagBits(std::string_view flagField) {
    if (flagField.find_first_not_of(' ') == std::string_view::npos) {
        return 0;  // never set, as text fields are padded
    }
    std::uint16_t bits = static_cast<unsigned char>(flagField[0]);
    if (flagField.size() > 1) {
        bits |= static_cast<std::uint16_t>(static_cast<unsigned char>(flagField[1]) << 8);
    }
    return bits;
}

}  // namespace vardin::hdb
