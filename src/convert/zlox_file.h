// The finishing step of an extended log file (.ZLOX): its header holds the
// number of QSO records, known only once the run has ended.
#pragma once

#include <string_view>

namespace vardin {

// Writes into the header of the .ZLOX file at `sjisPath` the number of whole
// 384-byte records after it, so the count is right however the run ended.
// Touches nothing unless the file starts with a whole header spelling "ZLOX";
// false when it cannot.
bool FixExtendedHeaderCount(std::string_view sjisPath);

}  // namespace vardin
