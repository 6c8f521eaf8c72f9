// The 3928-byte block handed to every access-library call, as the caller sees
// it. Its layout and the way the library fills it belong to the library
// (hamlog50/context_layout.h); the names here keep the caller's spelling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hamlog50/context_fill.h"
#include "hamlog50/context_layout.h"
#include "text/bytes.h"

namespace vardin {

inline constexpr std::size_t kHamlogContextSize = hamlog50::kContextSize;
using hamlog50::kLibraryStateOffset;
namespace hamlog_offset = hamlog50::field_offset;

struct HamlogContext {
    alignas(8) std::array<std::uint8_t, kHamlogContextSize> bytes{};

    void* data() { return bytes.data(); }
    void* LibraryState() { return bytes.data() + kLibraryStateOffset; }
};

// One HAMLOG record's fields as the block holds them (Shift-JIS, trailing
// blanks kept).
using HamlogRecordFields = hamlog50::RecordFields;

// Reads every field of the block. A text never runs past its room; an offset
// outside the field area counts as an empty text.
HamlogRecordFields ReadRecordFields(const std::uint8_t* block);
// The same into existing fields, reusing the room their texts already have.
void ReadRecordFieldsInto(const std::uint8_t* block, HamlogRecordFields& fields);

// Writes the fields into the block the way the access library does (it is the
// library's own function).
using hamlog50::FillRecordFields;

}  // namespace vardin
