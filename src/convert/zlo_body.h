// The 256 bytes a .ZLO QSO record and a .ZLOX one share, encoded from the
// converted QSO.
#pragma once

#include <cstdint>
#include <span>

#include "convert/convert_record.h"

namespace vardin {

// Writes `qso` into the first 256 bytes of `record` (zeroed before) with the
// format's mode codes and zLog's QSO ID `qsoId`; every text is cut at a
// character boundary to its field.
void PutZloBody(std::span<std::uint8_t> record, const ConvertedQso& qso, const ModeTable& modes,
                std::int32_t qsoId);

}  // namespace vardin
