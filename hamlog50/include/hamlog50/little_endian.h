// Multi-byte values as little-endian bytes, one byte at a time: the .ZLO and
// .ZLOX records, the context block and the .hdb file all fix their byte order,
// and none of them is ever copied to or from a struct. Kept here, with the
// library's public headers, because the library includes nothing from src/
// while everything else may include the library's headers.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace vardin::little_endian {

// Any one-byte element: std::uint8_t records, char strings, std::byte.
template <typename Byte>
concept OneByte = sizeof(Byte) == 1;

template <std::unsigned_integral Unsigned, OneByte Byte>
constexpr void Store(Byte* at, Unsigned value) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        at[i] = static_cast<Byte>(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

template <std::unsigned_integral Unsigned, OneByte Byte>
constexpr Unsigned Load(const Byte* at) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        const auto byte = static_cast<Unsigned>(static_cast<std::uint8_t>(at[i]));
        value = static_cast<Unsigned>(value | static_cast<Unsigned>(byte << (8 * i)));
    }
    return value;
}

template <OneByte Byte>
constexpr void Store16(Byte* at, std::uint16_t value) {
    Store<std::uint16_t>(at, value);
}
template <OneByte Byte>
constexpr void Store32(Byte* at, std::uint32_t value) {
    Store<std::uint32_t>(at, value);
}
template <OneByte Byte>
constexpr void Store64(Byte* at, std::uint64_t value) {
    Store<std::uint64_t>(at, value);
}
// An IEEE 754 double by its bit pattern.
template <OneByte Byte>
constexpr void StoreDouble(Byte* at, double value) {
    Store<std::uint64_t>(at, std::bit_cast<std::uint64_t>(value));
}

template <OneByte Byte>
constexpr std::uint16_t Load16(const Byte* at) {
    return Load<std::uint16_t>(at);
}
template <OneByte Byte>
constexpr std::uint32_t Load32(const Byte* at) {
    return Load<std::uint32_t>(at);
}
template <OneByte Byte>
constexpr std::uint64_t Load64(const Byte* at) {
    return Load<std::uint64_t>(at);
}
template <OneByte Byte>
constexpr double LoadDouble(const Byte* at) {
    return std::bit_cast<double>(Load<std::uint64_t>(at));
}

}  // namespace vardin::little_endian
