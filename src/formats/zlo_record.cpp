/*
 * Stores numbers, dates and length-prefixed texts at fixed offsets in a log record. The Put
 * functions write only the bytes of their value, so the caller supplies a large enough, zeroed
 * record. EncodeDateTime builds on DayCount, which adds up month lengths and leap days, and
 * PutHeaderFields combines the Put functions for a header of either record size.
 */
#include "formats/zlo_record.h"

#include <algorithm>

#include "hamlog50/little_endian.h"
#include "text/bytes.h"

namespace vardin {

// Higher bits are dropped without an error: 256 is stored as 0 and -1 as 255.
void PutByte(std::span<std::uint8_t> record, std::size_t offset, std::int64_t value) {
    record[offset] = static_cast<std::uint8_t>(value & 0xFF);
}

void PutUint16(std::span<std::uint8_t> record, std::size_t offset, std::int64_t value) {
    little_endian::Store16(record.data() + offset, static_cast<std::uint16_t>(value & 0xFFFF));
}

void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
    little_endian::Store32(record.data() + offset, static_cast<std::uint32_t>(value));
}

void PutDouble(std::span<std::uint8_t> record, std::size_t offset, double value) {
    little_endian::StoreDouble(record.data() + offset, value);
}

void PutShortString(std::span<std::uint8_t> record, std::size_t lengthOffset, std::size_t room,
                    std::string_view sjisText) {
    // Cut first, so the length byte counts the bytes really stored. `room` must not exceed 255, or
    // the length would not fit its byte.
    const std::string_view text = CutAtCharBoundaryView(sjisText, room);
    record[lengthOffset] = static_cast<std::uint8_t>(text.size());
    // std::copy, as an empty view may hold a null pointer, which memcpy must not get.
    std::copy(text.begin(), text.end(),
              record.begin() + static_cast<std::ptrdiff_t>(lengthOffset) + 1);
}

bool IsLeapYear(int year) {
    // 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) {
        return 29;
    }
    // The month must be 1 to 12, as it indexes the table unchecked.
    return kDays[month - 1];
}

std::int32_t DayCount(int year, int month, int day) {
    int dayOfYear = day;
    for (int m = 1; m < month; ++m) {
        dayOfYear += DaysInMonth(year, m);
    }
    const int y = year - 1;
    // Days of the full years before, with their leap days, plus the day of the year. For 1 January
    // 1900, y is 1899: 693135 + 474 - 18 + 4 + 1 - 693594 = 2.
    return y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - 693594;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute) {
    // Milliseconds over those of a day: 18:00 gives 64800000 / 86400000 = 0.75.
    const double fraction = static_cast<double>(hour * 3600000 + minute * 60000) / 86400000.0;
    return static_cast<double>(DayCount(year, month, day)) + fraction;
}

ZloRecord BuildHeaderRecord(std::string_view sjisMyCall, std::string_view sjisContestName) {
    // The braces zero the record, which PutHeaderFields relies on for the bytes it leaves alone.
    ZloRecord record{};
    PutHeaderFields(record, sjisMyCall, sjisContestName);
    return record;
}

void PutHeaderFields(std::span<std::uint8_t> record, std::string_view sjisMyCall,
                     std::string_view sjisContestName) {
    PutShortString(record, zlo::kCallSign, zlo::kCallSignRoom, sjisMyCall);
    PutShortString(record, zlo::kMemo, zlo::kMemoRoom, sjisContestName);
    PutByte(record, zlo::kSerial, 1);
}

}  // namespace vardin
