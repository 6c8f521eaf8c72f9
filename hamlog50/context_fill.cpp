#include "hamlog50/context_fill.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "hamlog50/little_endian.h"
#include "hamlog50/sjis_bytes.h"

namespace vardin::hamlog50 {
namespace {

// How many of the text's bytes fit in `maxBytes` without ending on the lead
// byte of a double-byte character.
std::size_t CutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t length = IsSjisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + length > maxBytes) {
            break;
        }
        end += length;
    }
    return end;
}

}  // namespace

void FillRecordTexts(std::uint8_t* block, const FieldTexts& texts) {
    std::memset(block, 0, kLibraryStateOffset);
    std::size_t nextText = field_offset::kTextArea;
    for (std::size_t i = 0; i < std::size(kFieldPlaces); ++i) {
        const FieldPlace& field = kFieldPlaces[i];
        const std::string_view text = texts[i];
        const std::size_t length = CutAtCharBoundary(text, field.room - 1);
        // std::copy_n, as an empty text may hold a null pointer, which memcpy must not get.
        if (field.inPlace) {
            std::copy_n(text.data(), length, block + field.offset);
            continue;
        }
        std::copy_n(text.data(), length, block + nextText);
        little_endian::Store32(block + field.offset, static_cast<std::uint32_t>(nextText));
        nextText += field.room;
    }
}

void FillRecordFields(std::uint8_t* block, const RecordFields& fields) {
    FieldTexts texts;
    for (std::size_t i = 0; i < std::size(kFieldPlaces); ++i) {
        texts[i] = fields.*kFieldPlaces[i].member;
    }
    FillRecordTexts(block, texts);
}

}  // namespace vardin::hamlog50
