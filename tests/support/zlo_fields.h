// Reads the fields of a zLog record (.ZLO, or the first 256 bytes of a .ZLOX
// record) from its bytes, written from the layout independently of the
// program's writer: little-endian numbers, a length byte before each text.
// Header only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vardin::testing {

inline int ZloByte(std::string_view record, std::size_t offset) {
    return static_cast<unsigned char>(record[offset]);
}

inline int ZloUint16(std::string_view record, std::size_t offset) {
    return ZloByte(record, offset) | ZloByte(record, offset + 1) << 8;
}

// The text after the length byte at `lengthOffset`.
inline std::string ZloText(std::string_view record, std::size_t lengthOffset) {
    return std::string(record.substr(lengthOffset + 1, ZloByte(record, lengthOffset)));
}

// The 8-byte date-time: a little-endian IEEE double.
inline double ZloDouble(std::string_view record, std::size_t offset) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(ZloByte(record, offset + i)) << (8 * i);
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace vardin::testing
