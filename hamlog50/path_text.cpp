#include "path_text.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace vardin::hdb {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // All of `input`, or nullopt at the first sequence it cannot convert.
    std::optional<std::string> Convert(std::string_view input) {
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::string output;
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return std::nullopt;
            }
        }
        return output;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    // Several characters map many-to-one into code page 932 (U+301C and U+FF5E
    // both become 0x8160), so a conversion that succeeds may still name
    // another file. Only a text that converts back to its own bytes counts.
    std::optional<std::string> utf8 = Converter("UTF-8", "CP932").Convert(cp932);
    if (!utf8) {
        return std::nullopt;
    }
    const std::optional<std::string> back = Converter("CP932", "UTF-8").Convert(*utf8);
    if (!back || *back != cp932) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace vardin::hdb
