// Which bytes open and close a double-byte code page 932 (Shift-JIS)
// character. Kept with the library's public headers so that the library and
// src/ read a character's length alike.
#pragma once

namespace vardin {

// True for a byte that opens a double-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// True for a byte that can close one.
constexpr bool IsSjisTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace vardin
