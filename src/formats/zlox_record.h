// zLog's extended log record (.ZLOX), 384 bytes: the .ZLO record with the
// current mode table, followed by the frequency and fields zLog fills itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/zlo_record.h"

namespace vardin {

inline constexpr std::size_t kZloxRecordSize = 384;
using ZloxRecord = std::array<std::uint8_t, kZloxRecordSize>;

namespace zlox {
inline constexpr std::size_t kMagic = 0;   // header: "ZLOX"
inline constexpr std::size_t kCount = 4;   // header: QSO records, signed 32-bit
inline constexpr std::size_t kFreq = 256;  // length byte, then the kHz text
inline constexpr std::size_t kFreqRoom = 10;
}  // namespace zlox

// Whether the output path names an extended log: its extension is ".ZLOX" in
// any case. No Shift-JIS trail byte is a ".", so the bytes can be compared.
bool IsExtendedLogName(std::string_view sjisPath);

// Current zLog's mode code for HAMLOG's mode text, upper-cased and trimmed as
// the .ZLO code is: CW 0, SSB 1, FM 2, AM 3, RTTY 4, FT4 5, FT8 6, else 7.
std::uint8_t ExtendedModeCode(std::string_view sjisMode);

// The .ZLO QSO record widened to 384 bytes, with the current mode code and the
// frequency in kHz taken from HAMLOG's Freq text.
ZloxRecord BuildExtendedRecord(const ZloRecord& qso, std::string_view sjisMode,
                               std::string_view sjisFreq);

// The .ZLO header record widened to 384 bytes, "ZLOX" in front and the number
// of QSO records in bytes 4 to 7.
ZloxRecord BuildExtendedHeader(const ZloRecord& header, std::int32_t qsoCount);

// Signed 32 bits, little-endian, at `offset` to `offset + 3`.
void PutInt32(std::uint8_t* bytes, std::size_t offset, std::int32_t value);

}  // namespace vardin
