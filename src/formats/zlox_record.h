// zLog's extended 384-byte log record (.ZLOX): the .ZLO record's 256 bytes,
// then the extended fields. The header record starts with "ZLOX" and the
// count of QSO records.
#pragma once

#include <cstddef>

namespace vardin {

inline constexpr std::size_t kZloxRecordSize = 384;

// Byte offsets of the fields VARDIN writes beyond the .ZLO ones.
namespace zlox {
inline constexpr std::size_t kMagic = 0;   // header: "ZLOX"
inline constexpr std::size_t kCount = 4;   // header: QSO records, signed 32-bit
inline constexpr std::size_t kFreq = 256;  // length byte, then the kHz text
inline constexpr std::size_t kFreqRoom = 10;
}  // namespace zlox

}  // namespace vardin
