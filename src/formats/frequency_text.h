// The .ZLOX frequency text, from HAMLOG's frequency text read by the same
// parser as the band check (hamlog50/frequency.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardin {

// The frequency in kHz rounded half up to one decimal ("7012.0", "135.7");
// empty when the text is no frequency, is not above zero once rounded, or
// needs more than `maxBytes` bytes.
std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes = 10);

}  // namespace vardin
