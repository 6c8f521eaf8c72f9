#include "formats/hamlog_context.h"

#include <algorithm>
#include <cstring>

namespace vardin {
namespace {

namespace off = hamlog_offset;

struct PlacedField {
    SjisString HamlogRecordFields::*member;
    std::size_t offset;  // of the text in place, or of its 32-bit offset
    bool inPlace;
    std::size_t room;  // bytes for the text and its NUL
};

// Rooms of the texts held through offsets; together they fill 849 to 1740.
constexpr std::size_t kReportBRoom = 32;
constexpr std::size_t kFreqRoom = 32;
constexpr std::size_t kModeRoom = 32;
constexpr std::size_t kRemarksRoom = 398;

constexpr PlacedField kFields[] = {
    {&HamlogRecordFields::Call, off::kCall, true, off::kDate - off::kCall},
    {&HamlogRecordFields::Date, off::kDate, true, off::kTime - off::kDate},
    {&HamlogRecordFields::Time, off::kTime, true, off::kCode - off::kTime},
    {&HamlogRecordFields::Code, off::kCode, true, off::kReportA - off::kCode},
    {&HamlogRecordFields::ReportA, off::kReportA, true, off::kReportB - off::kReportA},
    {&HamlogRecordFields::ReportB, off::kReportB, false, kReportBRoom},
    {&HamlogRecordFields::Freq, off::kFreq, false, kFreqRoom},
    {&HamlogRecordFields::Mode, off::kMode, false, kModeRoom},
    {&HamlogRecordFields::Rmks1, off::kRmks1, false, kRemarksRoom},
    {&HamlogRecordFields::Rmks2, off::kRmks2, false, kRemarksRoom},
};

static_assert(off::kTextArea + kReportBRoom + kFreqRoom + kModeRoom + 2 * kRemarksRoom ==
              kLibraryStateOffset);

std::uint32_t GetUint32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutUint32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

HamlogRecordFields ReadRecordFields(const std::uint8_t* block) {
    HamlogRecordFields fields;
    ReadRecordFieldsInto(block, fields);
    return fields;
}

void ReadRecordFieldsInto(const std::uint8_t* block, HamlogRecordFields& fields) {
    for (const PlacedField& field : kFields) {
        std::size_t start = field.offset;
        std::size_t end = field.offset + field.room;
        if (!field.inPlace) {
            const std::uint32_t textOffset = GetUint32(block + field.offset);
            start = textOffset;
            end = textOffset != 0 && textOffset < kLibraryStateOffset ? kLibraryStateOffset : start;
        }
        const auto* first = reinterpret_cast<const char*>(block + start);
        const auto* last = reinterpret_cast<const char*>(block + end);
        (fields.*field.member).assign(first, std::find(first, last, '\0'));
    }
}

void FillRecordFields(std::uint8_t* block, const HamlogRecordFields& fields) {
    std::memset(block, 0, kLibraryStateOffset);
    std::size_t nextText = off::kTextArea;
    for (const PlacedField& field : kFields) {
        const SjisString text = CutAtCharBoundary(fields.*field.member, field.room - 1);
        if (field.inPlace) {
            std::memcpy(block + field.offset, text.data(), text.size());
            continue;
        }
        std::memcpy(block + nextText, text.data(), text.size());
        PutUint32(block + field.offset, static_cast<std::uint32_t>(nextText));
        nextText += field.room;
    }
}

}  // namespace vardin
