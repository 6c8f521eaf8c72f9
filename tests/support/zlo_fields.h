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

// zLog's QSO ID: signed 32 bits at byte 252 of a QSO record.
inline std::int32_t ZloQsoId(std::string_view record) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(ZloByte(record, 252 + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// A log file's bytes with the QSO IDs of its QSO records (every record after
// the header, `recordSize` bytes each) zeroed: runs differ only there.
inline std::string WithoutQsoIds(std::string file, std::size_t recordSize) {
    for (std::size_t at = recordSize; at + recordSize <= file.size(); at += recordSize) {
        file.replace(at + 252, 4, 4, '\0');
    }
    return file;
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
