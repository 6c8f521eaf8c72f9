// The 3928-byte block handed to every access-library call. After a successful
// read it holds the record's fields: some texts in place, five through 32-bit
// little-endian offsets from the start of the block (0 means an empty text).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/bytes.h"

namespace vardin {

inline constexpr std::size_t kHamlogContextSize = 3928;
// From here on the block belongs to the library (its state for the open file).
inline constexpr std::size_t kLibraryStateOffset = 1741;

namespace hamlog_offset {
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
}  // namespace hamlog_offset

struct HamlogContext {
    alignas(8) std::array<std::uint8_t, kHamlogContextSize> bytes{};

    void* data() { return bytes.data(); }
    void* LibraryState() { return bytes.data() + kLibraryStateOffset; }
};

// One HAMLOG record's fields as the block holds them (Shift-JIS, trailing
// blanks kept).
struct HamlogRecordFields {
    SjisString Call;
    SjisString Date;
    SjisString Time;
    SjisString Code;
    SjisString ReportA;
    SjisString ReportB;
    SjisString Freq;
    SjisString Mode;
    SjisString Rmks1;
    SjisString Rmks2;

    bool operator==(const HamlogRecordFields&) const = default;
};

// Reads every field of the block. A text never runs past its room; an offset
// outside the field area counts as an empty text.
HamlogRecordFields ReadRecordFields(const std::uint8_t* block);
// The same into existing fields, reusing the room their texts already have.
void ReadRecordFieldsInto(const std::uint8_t* block, HamlogRecordFields& fields);

// Writes the fields into the block the way the access library does: the whole
// field area (bytes 0 to 1740) is cleared first, each text is cut at a
// character boundary to the room its field leaves (NUL included).
void FillRecordFields(std::uint8_t* block, const HamlogRecordFields& fields);

}  // namespace vardin
