/*
 * Copies the texts of one record out of the raw block into strings, guided by the library's table
 * of field places. The by-value form runs the filling form on fresh fields, so both follow the
 * same bounds.
 */
#include "formats/hamlog_context.h"

#include <cstring>

#include "hamlog50/little_endian.h"
#include "text/bytes.h"

namespace vardin {

HamlogRecordFields ReadRecordFields(const std::uint8_t* block) {
    HamlogRecordFields fields;
    ReadRecordFieldsInto(block, fields);
    return fields;
}

void ReadRecordFieldsInto(const std::uint8_t* block, HamlogRecordFields& fields) {
    for (const hamlog50::FieldPlace& field : hamlog50::kFieldPlaces) {
        std::size_t start = field.offset;
        std::size_t end = field.offset + field.room;
        // Such a field holds a 32-bit offset from the block's start, and its text may run up to
        // the library state.
        if (!field.inPlace) {
            // An offset outside the field area counts as an empty text.
            const std::uint32_t textOffset = little_endian::Load32(block + field.offset);
            const bool inArea = textOffset != 0 && textOffset < kLibraryStateOffset;
            start = inArea ? textOffset : 0;
            end = inArea ? kLibraryStateOffset : 0;
        }
        const auto* first = reinterpret_cast<const char*>(block + start);
        const void* nul = std::memchr(first, '\0', end - start);
        // Without a NUL the text fills its whole room; with start and end both 0 the length is 0.
        const std::size_t length =
            nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - first)
                           : end - start;
        (fields.*field.member).assign(first, length);
    }
}

}  // namespace vardin
