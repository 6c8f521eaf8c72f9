/*
 * Puts QSO times and the ends of a period on one scale, minutes in UTC, and tests one against the
 * other. RecordQsoTime gets a record's time through QsoDateTime, and InPeriod hands its UTC form
 * to the period. ParsePeriodEnd and PeriodEndText carry a period's end from text to that scale and
 * back, through MinuteOf and CivilOf. Japan time is shifted only where a value enters or leaves
 * the scale.
 */
#include "convert/qso_period.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "convert/convert_record.h"
#include "formats/zlo_record.h"

namespace vardin {

std::optional<QsoTime> RecordQsoTime(const HamlogRecordFields& fields) {
    double dateTime = 0;
    try {
        dateTime = QsoDateTime(fields);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    const std::string_view time = TrimRightView(fields.Time);
    // QsoDateTime counts in days, so 21:00 is a fraction of 0.875, or 1260 minutes. Most minutes
    // have no exact binary fraction, and rounding keeps such a time from falling one minute short.
    return QsoTime{std::llround(dateTime * 1440.0), !time.empty() && time.back() == 'U'};
}

bool InPeriod(const QsoPeriod& period, const HamlogRecordFields& fields) {
    if (!period.Limits()) {
        return true;
    }
    const std::optional<QsoTime> time = RecordQsoTime(fields);
    return !time || period.Contains(time->UtcMinute());
}

std::int64_t MinuteOf(int year, int month, int day, int hour, int minute) {
    // Widened before the multiplication: the end of year 9999 lies about 4.26 billion minutes from
    // day zero, more than 32 bits hold.
    return static_cast<std::int64_t>(DayCount(year, month, day)) * 1440 + hour * 60 + minute;
}

CivilTime CivilOf(std::int64_t minute) {
    using namespace std::chrono;
    // Rounds down before day zero too, so that inDay stays within 0 to 1439. Minute -1 gives day
    // -1 and inDay 1439, which is 23:59 on 29 December 1899; plain division would give day 0 and a
    // negative time.
    const std::int64_t dayNumber = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
    const std::int64_t inDay = minute - dayNumber * 1440;
    const year_month_day date{sys_days(year(1899) / December / 30) +
                              days(static_cast<int>(dayNumber))};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(inDay / 60),
            static_cast<int>(inDay % 60)};
}

namespace {

// `count` decimal digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Checked before the loop, which indexes without a test of its own.
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ParsePeriodEnd(std::string_view text) {
    bool utc = false;
    // The mark goes first, so the same two lengths fit Japan time and UTC. The length test in turn
    // must precede the fixed indexes below.
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        utc = true;
        text.remove_suffix(1);
    }
    // yyyy-mm-ddThh:mm, then maybe :00
    if (text.size() != 16 && text.size() != 19) {
        return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':')) {
        return std::nullopt;
    }
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = text.size() == 19 ? Digits(text, 17, 2) : 0;
    // A -1 from Digits falls below each lower bound here, so text that is no number is refused as
    // well. The month is tested before DaysInMonth is asked about it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    // QSO times have whole minutes: a period that ends within a minute takes it whole.
    const std::int64_t local = MinuteOf(year, month, day, hour, minute);
    // 21:00 in Japan becomes 12:00 UTC.
    return utc ? local : local - kJapanOffsetMinutes;
}

Utf8String PeriodEndText(std::int64_t utcMinute, bool utc) {
    // Shifted before the split into date and time, so the date follows: 15:30 UTC on 15 June is
    // shown as 00:30 on 16 June.
    const CivilTime t = CivilOf(utc ? utcMinute : utcMinute + kJapanOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d%s", t.year, t.month, t.day, t.hour,
                  t.minute, utc ? "Z" : "");
    return text;
}

}  // namespace vardin
