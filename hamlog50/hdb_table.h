// How a HAMLOG table (dBASE III) is laid out, read from its header, and how
// one of its records becomes the fields of the context block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "call_sign.h"
#include "hamlog50/context_fill.h"
#include "hamlog50/context_layout.h"
#include "hamlog50/hamlog50.h"

namespace vardin::hdb {

inline constexpr std::size_t kFileHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;

// Where a field sits inside a record (the flag byte is byte 0).
struct FieldSlot {
    std::uint32_t offset;
    std::uint32_t width;
};

struct TableLayout {
    std::uint32_t declaredCount;
    std::uint32_t headerLength;
    std::uint32_t recordLength;
    FieldSlot calls;
    FieldSlot ign;
    FieldSlot flag;  // width 0 when the table has no FLAG
    FieldSlot date;
    FieldSlot time;
    FieldSlot code;
    FieldSlot his;
    FieldSlot my;
    FieldSlot freq;
    FieldSlot mode;
    FieldSlot rmk1;
    FieldSlot rmk2;
};

// Header length as the first 32 bytes declare it; nullopt when fewer bytes.
std::optional<std::uint32_t> DeclaredHeaderLength(const std::uint8_t* bytes, std::size_t size);

// The header and field descriptors read: `result` is HAMLOG50_OK with
// `layout` filled in, HAMLOG50_NOT_A_TABLE for bytes that are no HAMLOG table,
// or HAMLOG50_LAYOUT_MISMATCH for a HAMLOG table whose fields (and the flag
// byte) do not fill its record exactly: a record is its flag byte and the
// fields, each exactly its width, so there is no byte a field could be found
// at once the two disagree.
struct ParsedHeader {
    std::int32_t result;
    TableLayout layout;
};

// Validates the header and field descriptors (`size` bytes from the file's
// start).
ParsedHeader ParseHeader(const std::uint8_t* bytes, std::size_t size);

// Records the file of `fileSize` bytes holds whole, never more than declared.
std::int32_t UsableRecordCount(const TableLayout& layout, std::uint64_t fileSize);

// One record's texts, as views into the record's bytes and into the room
// here for the texts the record does not hold as such (the call sign joined
// from three fields, the date and time written out). Not to be copied: the
// views point into it.
struct DecodedRecord {
    DecodedRecord() = default;
    DecodedRecord(const DecodedRecord&) = delete;
    DecodedRecord& operator=(const DecodedRecord&) = delete;

    hamlog50::FieldTexts texts;
    char call[CallRoom(255, 255)];
    char date[8];
    char time[6];
};

// Decodes one record of `layout.recordLength` bytes: HAMLOG50_OK, or
// HAMLOG50_RECORD_DELETED / HAMLOG50_RECORD_UNREADABLE by its flag byte.
std::int32_t DecodeRecord(const std::uint8_t* record, const TableLayout& layout,
                          DecodedRecord& decoded);

// zLog's band code for a frequency text; 15 for anything not in a band.
std::int32_t BandCode(std::string_view frequency);

}  // namespace vardin::hdb
