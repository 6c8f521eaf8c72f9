// How libhamlog50.so writes a record into the context block. Public so that a
// stand-in for the library (in tests) fills the block exactly as it does.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "hamlog50/context_layout.h"

namespace vardin::hamlog50 {

// Writes the fields into the block: the whole field area (bytes 0 to 1740) is
// cleared first, each text is cut at a character boundary to the room its
// field leaves (NUL included). The library's part of the block is left alone.
void FillRecordFields(std::uint8_t* block, const RecordFields& fields);

// The ten texts in the order of kFieldPlaces (Call to Rmks2).
using FieldTexts = std::array<std::string_view, std::size(kFieldPlaces)>;

// The same from views, so a reader can fill the block straight from the
// bytes it decoded without copying them into strings first.
void FillRecordTexts(std::uint8_t* block, const FieldTexts& texts);

}  // namespace vardin::hamlog50
