// Text conversion through iconv, for code page 932 and UTF-8. Kept with the
// library's public headers: the library turns the path it is given into the
// file system's spelling, and src/ converts every text it shows or reads.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vardin {

class IconvConverter {
public:
    // Throws when iconv cannot convert from `from` to `to` at all.
    IconvConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
        }
    }
    ~IconvConverter() { iconv_close(handle_); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Converts as much as it can. On a character it cannot convert, calls
    // `onInvalid(remaining, output)` which appends a substitute and returns how
    // many input bytes to skip, or 0 to give up (then returns false).
    template <typename OnInvalid>
    bool Run(std::string_view input, std::string& output, OnInvalid onInvalid) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            const std::size_t skip = onInvalid(std::string_view(in, inLeft), output);
            if (skip == 0) {
                return false;
            }
            in += skip;
            inLeft -= skip;
        }
        return true;
    }

private:
    iconv_t handle_;
};

// All of `input` converted, or nullopt at the first sequence that cannot be.
inline std::optional<std::string> ConvertStrictly(const char* to, const char* from,
                                                  std::string_view input) {
    IconvConverter converter(to, from);
    std::string result;
    if (!converter.Run(input, result, [](std::string_view, std::string&) { return 0; })) {
        return std::nullopt;
    }
    return result;
}

// Several characters map many-to-one into code page 932 (U+301C and U+FF5E
// both become 0x8160, U+00A5 becomes "\"), so a conversion that succeeds may
// still name another file. Only a text that converts back to its own bytes
// counts as spelled: nullopt otherwise.
inline std::optional<std::string> ConvertBothWays(const char* to, const char* from,
                                                  std::string_view input) {
    std::optional<std::string> converted = ConvertStrictly(to, from, input);
    if (!converted) {
        return std::nullopt;
    }
    const std::optional<std::string> back = ConvertStrictly(from, to, *converted);
    if (!back || *back != input) {
        return std::nullopt;
    }
    return converted;
}

}  // namespace vardin
