/*
 * Checks that the integer and double stores lay the lowest byte first and that the loads bring the
 * same value back. StoreAndLoad turns a width known at run time into one store and load pair, and
 * RoundTrip runs that pair over a byte array and a char string, so one table of values tests both
 * kinds of memory. The expected bytes are written out as literals, since a store and a load that
 * shared the same wrong order would still agree with each other.
 */
#include "hamlog50/little_endian.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vardin::little_endian {
namespace {

// Stores `value` through `store` in a byte array and in a char string (the
// .hdb writer's, where a byte above 0x7F is a negative char), and loads it
// back from both through `load`.
struct Stored {
    std::vector<int> bytes;
    std::uint64_t fromBytes;
    // Differs from fromBytes when a load widens a negative char with its sign: 0x81 would then
    // fill the bits above it.
    std::uint64_t fromChars;
};

template <typename Unsigned, typename StoreFunction, typename LoadFunction>
Stored RoundTrip(std::uint64_t value, StoreFunction store, LoadFunction load) {
    // Zeroed, so a store that writes past its width shows as a non-zero byte when the whole buffer
    // is compared.
    std::uint8_t bytes[8] = {};
    std::string chars(8, '\0');
    store(bytes, static_cast<Unsigned>(value));
    store(chars.data(), static_cast<Unsigned>(value));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 8), chars) << value;
    return {std::vector<int>(bytes, bytes + 8), load(bytes), load(chars.data())};
}

Stored StoreAndLoad(std::uint64_t value, std::size_t width) {
    if (width == 2) {
        return RoundTrip<std::uint16_t>(
            value, [](auto* at, std::uint16_t v) { Store16(at, v); },
            [](const auto* at) { return Load16(at); });
    }
    if (width == 4) {
        return RoundTrip<std::uint32_t>(
            value, [](auto* at, std::uint32_t v) { Store32(at, v); },
            [](const auto* at) { return Load32(at); });
    }
    return RoundTrip<std::uint64_t>(
        value, [](auto* at, std::uint64_t v) { Store64(at, v); },
        [](const auto* at) { return Load64(at); });
}

TEST(LittleEndian, LowestByteFirstAndBackAgain) {
    struct Case {
        std::uint64_t value;
        std::size_t width;
        std::vector<int> bytes;  // all 8 bytes of the buffer
    };
    // 70000 is 0x00011170, so its bytes run 70 11 01 00.
    const Case cases[] = {
        {0x1234, 2, {0x34, 0x12, 0, 0, 0, 0, 0, 0}},
        {0xFFFE, 2, {0xFE, 0xFF, 0, 0, 0, 0, 0, 0}},
        {545, 2, {0x21, 0x02, 0, 0, 0, 0, 0, 0}},
        {70000, 4, {0x70, 0x11, 0x01, 0x00, 0, 0, 0, 0}},
        {0x80FF0081, 4, {0x81, 0x00, 0xFF, 0x80, 0, 0, 0, 0}},
        {0x0123456789ABCDEF, 8, {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}},
        {0xFFFFFFFFFFFFFFFF, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        const Stored stored = StoreAndLoad(c.value, c.width);
        EXPECT_EQ(stored.bytes, c.bytes) << std::hex << c.value;
        EXPECT_EQ(stored.fromBytes, c.value) << std::hex << c.value;
        EXPECT_EQ(stored.fromChars, c.value) << std::hex << c.value;
    }
}

TEST(LittleEndian, DoublesGoByTheirBitPattern) {
    struct Case {
        double value;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {39084.0 + 754.0 / 1440.0, {193, 22, 108, 193, 144, 21, 227, 64}},  // 2007-01-02 12:34
        {1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        std::uint8_t bytes[8] = {};
        StoreDouble(bytes, c.value);
        EXPECT_EQ(std::vector<int>(bytes, bytes + 8), c.bytes) << c.value;
        const double back = LoadDouble(bytes);
        // Compares bits because == takes -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value));
    }
}

}  // namespace
}  // namespace vardin::little_endian
