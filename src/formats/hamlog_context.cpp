#include "formats/hamlog_context.h"

#include <algorithm>

#include "hamlog50/little_endian.h"
#include "text/bytes.h"

namespace vardin {
namespace {

SjisString ReadText(const std::uint8_t* block, std::size_t start, std::size_t end) {
    const auto* first = reinterpret_cast<const char*>(block + start);
    const auto* last = reinterpret_cast<const char*>(block + end);
    return SjisString(first, std::find(first, last, '\0'));
}

}  // namespace

HamlogRecordFields ReadRecordFields(const std::uint8_t* block) {
    HamlogRecordFields fields;
    for (const hamlog50::FieldPlace& field : hamlog50::kFieldPlaces) {
        if (field.inPlace) {
            fields.*field.member = ReadText(block, field.offset, field.offset + field.room);
            continue;
        }
        const std::uint32_t textOffset = little_endian::Load32(block + field.offset);
        if (textOffset != 0 && textOffset < kLibraryStateOffset) {
            fields.*field.member = ReadText(block, textOffset, kLibraryStateOffset);
        }
    }
    return fields;
}

}  // namespace vardin
