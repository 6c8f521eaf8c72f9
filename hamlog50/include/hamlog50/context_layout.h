// The 3928-byte block handed to every call of libhamlog50.so. After a
// successful read it holds the record's fields: some texts in place, five
// through 32-bit little-endian offsets from the start of the block (0 means an
// empty text).
#pragma once

#include <cstddef>
#include <string>

namespace vardin::hamlog50 {

inline constexpr std::size_t kContextSize = 3928;
// From here on the block belongs to the library (its state for the open file).
inline constexpr std::size_t kLibraryStateOffset = 1741;

namespace field_offset {
inline constexpr std::size_t kCall = 0;
inline constexpr std::size_t kDate = 21;
inline constexpr std::size_t kTime = 30;
inline constexpr std::size_t kCode = 37;
inline constexpr std::size_t kReportA = 57;
inline constexpr std::size_t kReportB = 821;  // offset of the text
inline constexpr std::size_t kFreq = 825;     // offset of the text
inline constexpr std::size_t kMode = 829;     // offset of the text
inline constexpr std::size_t kRmks1 = 841;    // offset of the text
inline constexpr std::size_t kRmks2 = 845;    // offset of the text
// Where the library puts the texts that the five offsets point to.
inline constexpr std::size_t kTextArea = 849;
}  // namespace field_offset

// One HAMLOG record's fields as the block holds them (code page 932, trailing
// blanks kept).
struct RecordFields {
    std::string Call;
    std::string Date;
    std::string Time;
    std::string Code;
    std::string ReportA;
    std::string ReportB;
    std::string Freq;
    std::string Mode;
    std::string Rmks1;
    std::string Rmks2;

    bool operator==(const RecordFields&) const = default;
};

// Where each field goes: the library writes the block by this table and the
// caller reads it back by the same one.
struct FieldPlace {
    std::string RecordFields::*member;
    std::size_t offset;  // of the text in place, or of its 32-bit offset
    bool inPlace;
    std::size_t room;  // bytes for the text and its NUL
};

namespace field_room {
// Rooms of the texts held through offsets; together they fill 849 to 1740.
inline constexpr std::size_t kReportB = 32;
inline constexpr std::size_t kFreq = 32;
inline constexpr std::size_t kMode = 32;
inline constexpr std::size_t kRemarks = 398;
}  // namespace field_room

inline constexpr FieldPlace kFieldPlaces[] = {
    {&RecordFields::Call, field_offset::kCall, true, field_offset::kDate - field_offset::kCall},
    {&RecordFields::Date, field_offset::kDate, true, field_offset::kTime - field_offset::kDate},
    {&RecordFields::Time, field_offset::kTime, true, field_offset::kCode - field_offset::kTime},
    {&RecordFields::Code, field_offset::kCode, true, field_offset::kReportA - field_offset::kCode},
    {&RecordFields::ReportA, field_offset::kReportA, true,
     field_offset::kReportB - field_offset::kReportA},
    {&RecordFields::ReportB, field_offset::kReportB, false, field_room::kReportB},
    {&RecordFields::Freq, field_offset::kFreq, false, field_room::kFreq},
    {&RecordFields::Mode, field_offset::kMode, false, field_room::kMode},
    {&RecordFields::Rmks1, field_offset::kRmks1, false, field_room::kRemarks},
    {&RecordFields::Rmks2, field_offset::kRmks2, false, field_room::kRemarks},
};

static_assert(field_offset::kTextArea + field_room::kReportB + field_room::kFreq +
                  field_room::kMode + 2 * field_room::kRemarks ==
              kLibraryStateOffset);

}  // namespace vardin::hamlog50
