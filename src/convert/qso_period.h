// A contest period: the QSOs whose time falls inside it, each QSO's time
// read in its own zone (HAMLOG marks each time "U" for UTC or "J" for Japan
// time). Times are kept as UTC minutes counted from zLog's day zero,
// 30 December 1899, so QSO times and the period's ends compare directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/conversion_settings.h"  // QsoPeriod
#include "text/bytes.h"

// The record's fields (formats/hamlog_context.h), named here only, so this
// header needs none of the access library's.
namespace vardin {
namespace hamlog50 {
struct RecordFields;
}

inline constexpr std::int64_t kJapanOffsetMinutes = 9 * 60;

// A QSO's time as its record stores it.
struct QsoTime {
    std::int64_t minute = 0;  // as written, in the record's own zone
    bool utc = false;         // "U"; anything else is Japan time, HAMLOG's default

    std::int64_t UtcMinute() const { return utc ? minute : minute - kJapanOffsetMinutes; }
};

// The record's date and time read as the conversion reads them; nullopt when
// the conversion would refuse them (DateError or TimeError).
std::optional<QsoTime> RecordQsoTime(const hamlog50::RecordFields& fields);

// Whether the conversion keeps the record for the period: a record whose time
// cannot be read is kept, so the conversion stops on it as it does without a
// period.
bool InPeriod(const QsoPeriod& period, const hamlog50::RecordFields& fields);

// Minutes from day zero for a date and a time of day, no check made.
std::int64_t MinuteOf(int year, int month, int day, int hour, int minute);
// The date and time of `minute` (the inverse of MinuteOf).
struct CivilTime {
    int year, month, day, hour, minute;
};
CivilTime CivilOf(std::int64_t minute);

// "2024-06-15T21:00", also with a blank for the "T" and with ":00" seconds;
// "Z" at the end for UTC, else Japan time. nullopt when it is not such a
// date and time, or names no real one.
std::optional<std::int64_t> ParsePeriodEnd(std::string_view text);

// "2024-06-15 21:00" in Japan time or UTC ("2024-06-15 12:00Z").
Utf8String PeriodEndText(std::int64_t utcMinute, bool utc);

}  // namespace vardin
