#include "hdb_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ascii_case.h"
#include "hamlog50/frequency.h"
#include "hamlog50/little_endian.h"

namespace vardin::hdb {
namespace {

using little_endian::Load16;
using little_endian::Load32;

constexpr std::uint8_t kDescriptorEnd = 0x0D;
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kWidthByte = 16;

// The fields the library reads. HAMLOG always writes all of them; FLAG only
// places a call sign's designator, so a table may lack it, as it may lack
// those never read (GL, QSL, NAME, QTH).
struct WantedField {
    std::string_view name;
    FieldSlot TableLayout::*slot;
    std::uint32_t minWidth;
    bool required;
};

constexpr WantedField kWanted[] = {
    {"CALLS", &TableLayout::calls, 0, true}, {"IGN", &TableLayout::ign, 0, true},
    {"FLAG", &TableLayout::flag, 0, false},  {"DATE", &TableLayout::date, 4, true},
    {"TIME", &TableLayout::time, 2, true},   {"CODE", &TableLayout::code, 0, true},
    {"HIS", &TableLayout::his, 0, true},     {"MY", &TableLayout::my, 0, true},
    {"FREQ", &TableLayout::freq, 0, true},   {"MODE", &TableLayout::mode, 0, true},
    {"RMK1", &TableLayout::rmk1, 0, true},   {"RMK2", &TableLayout::rmk2, 0, true},
};
constexpr std::size_t kWantedCount = std::size(kWanted);

// Field name of a descriptor: up to its NUL, trailing blanks dropped, upper
// case (dBASE writes names in upper case, but not every writer does).
std::string_view DescriptorName(const std::uint8_t* descriptor, char (&buffer)[kNameBytes]) {
    std::size_t length = 0;
    while (length < kNameBytes && descriptor[length] != 0) {
        buffer[length] = hamlog50::AsciiUpper(static_cast<char>(descriptor[length]));
        ++length;
    }
    while (length > 0 && buffer[length - 1] == ' ') {
        --length;
    }
    return std::string_view(buffer, length);
}

std::string_view RawField(const std::uint8_t* record, FieldSlot slot) {
    return std::string_view(reinterpret_cast<const char*>(record + slot.offset), slot.width);
}

std::string_view FieldText(const std::uint8_t* record, FieldSlot slot) {
    const auto* first = reinterpret_cast<const char*>(record + slot.offset);
    const void* nul = std::memchr(first, '\0', slot.width);
    return std::string_view(
        first, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - first)
                              : slot.width);
}

void PutTwoDigits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<std::uint32_t> DeclaredHeaderLength(const std::uint8_t* bytes, std::size_t size) {
    if (size < kFileHeaderSize) {
        return std::nullopt;
    }
    return Load16(bytes + 8);
}

ParsedHeader ParseHeader(const std::uint8_t* bytes, std::size_t size) {
    constexpr ParsedHeader kNotATable{HAMLOG50_NOT_A_TABLE, {}};
    if (size < kFileHeaderSize) {
        return kNotATable;
    }
    // dBASE III and its descendants keep 3 in the low bits (0x03, 0x83, 0x8B);
    // some HAMLOG tables carry 0x1A there, with the same layout.
    if ((bytes[0] & 0x07) != 3 && bytes[0] != 0x1A) {
        return kNotATable;
    }
    TableLayout layout{};
    layout.declaredCount = Load32(bytes + 4);
    layout.headerLength = Load16(bytes + 8);
    layout.recordLength = Load16(bytes + 10);
    if (layout.headerLength < kFileHeaderSize + 1 || layout.headerLength > size ||
        layout.recordLength < 1) {
        return kNotATable;
    }

    bool found[kWantedCount] = {};
    // After the flag byte. At most 2047 descriptors of width 255 or less: no
    // overflow.
    std::uint32_t nextOffset = 1;
    std::size_t position = kFileHeaderSize;
    for (;;) {
        if (position >= layout.headerLength) {
            return kNotATable;  // no end mark inside the header
        }
        if (bytes[position] == kDescriptorEnd) {
            break;
        }
        if (position + kDescriptorSize > layout.headerLength) {
            return kNotATable;
        }
        const std::uint8_t* descriptor = bytes + position;
        const std::uint32_t width = descriptor[kWidthByte];
        char nameBuffer[kNameBytes];
        const std::string_view name = DescriptorName(descriptor, nameBuffer);
        for (std::size_t i = 0; i < kWantedCount; ++i) {
            if (!found[i] && kWanted[i].name == name) {
                found[i] = true;
                layout.*kWanted[i].slot = FieldSlot{nextOffset, width};
            }
        }
        nextOffset += width;
        position += kDescriptorSize;
    }

    for (std::size_t i = 0; i < kWantedCount; ++i) {
        if ((kWanted[i].required && !found[i]) ||
            (layout.*kWanted[i].slot).width < kWanted[i].minWidth) {
            return kNotATable;
        }
    }
    // Fields that overrun the record would be read from the next one; a gap
    // would shift every field after it.
    if (nextOffset != layout.recordLength) {
        return {HAMLOG50_LAYOUT_MISMATCH, {}};
    }
    return {HAMLOG50_OK, layout};
}

std::int32_t UsableRecordCount(const TableLayout& layout, std::uint64_t fileSize) {
    if (fileSize < layout.headerLength) {
        return 0;
    }
    const std::uint64_t whole = (fileSize - layout.headerLength) / layout.recordLength;
    const std::uint64_t count = std::min<std::uint64_t>(whole, layout.declaredCount);
    return static_cast<std::int32_t>(std::min<std::uint64_t>(count, INT32_MAX));
}

std::int32_t DecodeRecord(const std::uint8_t* record, const TableLayout& layout,
                          DecodedRecord& decoded) {
    if (record[0] == '*') {
        return HAMLOG50_RECORD_DELETED;
    }
    if (record[0] != ' ') {
        return HAMLOG50_RECORD_UNREADABLE;  // no writer puts anything else there
    }
    enum Field { kCall, kDate, kTime, kCode, kReportA, kReportB, kFreq, kMode, kRmks1, kRmks2 };
    hamlog50::FieldTexts& texts = decoded.texts;

    texts[kCall] = JoinCallSign(RawField(record, layout.calls), RawField(record, layout.ign),
                                FlagBits(RawField(record, layout.flag)), decoded.call);

    // DATE: century, year mod 100, month, day. Numbers go out as they are, so
    // the conversion reports a bad date instead of getting an invented one.
    // A byte above 99 does not fit two digits; the date is then left empty,
    // which the conversion also reports as a bad date.
    const std::uint8_t* date = record + layout.date.offset;
    if (date[1] > 99 || date[2] > 99 || date[3] > 99) {
        texts[kDate] = {};
    } else {
        PutTwoDigits(decoded.date, date[1]);
        decoded.date[2] = '/';
        PutTwoDigits(decoded.date + 3, date[2]);
        decoded.date[5] = '/';
        PutTwoDigits(decoded.date + 6, date[3]);
        texts[kDate] = std::string_view(decoded.date, sizeof decoded.date);
    }

    // TIME: hour, minute; the minute's high bit says UTC. 99 stands for any
    // byte above 99 and is as invalid an hour or minute as the byte itself.
    const std::uint8_t* time = record + layout.time.offset;
    PutTwoDigits(decoded.time, std::min<unsigned>(time[0], 99));
    decoded.time[2] = ':';
    PutTwoDigits(decoded.time + 3, std::min<unsigned>(time[1] & 0x7Fu, 99));
    decoded.time[5] = (time[1] & 0x80) != 0 ? 'U' : 'J';
    texts[kTime] = std::string_view(decoded.time, sizeof decoded.time);

    texts[kCode] = FieldText(record, layout.code);
    texts[kReportA] = FieldText(record, layout.his);
    texts[kReportB] = FieldText(record, layout.my);
    texts[kFreq] = FieldText(record, layout.freq);
    texts[kMode] = FieldText(record, layout.mode);
    texts[kRmks1] = FieldText(record, layout.rmk1);
    texts[kRmks2] = FieldText(record, layout.rmk2);
    return HAMLOG50_OK;
}

std::int32_t BandCode(std::string_view frequency) {
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(frequency);
    return number ? hamlog50::BandOf(*number) : hamlog50::kNoBand;
}

}  // namespace vardin::hdb
