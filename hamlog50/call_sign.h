// The call sign of a HAMLOG record, put together from CALLS, IGN and FLAG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vardin::hdb {

// FLAG bits: a station outside Japan, and (with it) the designator in front.
inline constexpr std::uint16_t kFlagForeign = 0x0008;
inline constexpr std::uint16_t kFlagInFront = 0x0002;

// Bytes the joined call may take: both fields whole and two "/".
constexpr std::size_t CallRoom(std::size_t callsWidth, std::size_t ignWidth) {
    return callsWidth + ignWidth + 2;
}

// CALLS with its padding dropped, the rest of the call from the start of IGN,
// and the designator right-aligned after IGN's blanks with "/" behind the
// call, or in front of it when FLAG says so ("KH6/P" then goes "KH6/" in
// front and "/P" behind). `flag` is 0 for a table without FLAG. Writes into
// `out` (CallRoom bytes) and returns the text there, never padded inside.
std::string_view JoinCallSign(std::string_view calls, std::string_view ign, std::uint16_t flag,
                              char* out);

// FLAG's bits from the field's bytes; 0 for a missing field or blanks.
std::uint16_t FlagBits(std::string_view flagField);

}  // namespace vardin::hdb
