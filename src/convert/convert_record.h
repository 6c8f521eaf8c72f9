// Turns one HAMLOG record into the converted QSO value every later layer
// reads: the log formats encode it, the preview, the tally and the notes
// look at it, none of them at a format's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "formats/conversion_settings.h"
#include "formats/hamlog_context.h"
#include "messages/message.h"

namespace vardin {

// A record whose date or time names no real day or time, with its HAMLOG
// record number (0 where none was given).
class ConversionError : public MessageError {
public:
    ConversionError(Message message, std::int32_t record)
        : MessageError(std::move(message)), record_(record) {}
    std::int32_t record() const { return record_; }

private:
    std::int32_t record_;
};

class DateError : public ConversionError {
public:
    explicit DateError(std::int32_t record = 0)
        : ConversionError(Message{.kind = MessageKind::BadDate}, record) {}
};

class TimeError : public ConversionError {
public:
    explicit TimeError(std::int32_t record = 0)
        : ConversionError(Message{.kind = MessageKind::BadTime}, record) {}
};

// A log format's mode codes for HAMLOG's mode texts.
struct ModeRow {
    std::string_view text;
    std::uint8_t code;
};
struct ModeTable {
    std::span<const ModeRow> rows;
    std::uint8_t other;  // the code of any mode not in the rows

    // The code for a mode text, compared without trailing blanks or regard to case.
    std::uint8_t Code(std::string_view sjisMode) const;
};

// One of the two number rules: where a contest number sits in its source text.
struct NumberRule {
    std::string_view sourceText;
    std::string_view topText;
    std::string_view colsText;
    bool digitsOnly = false;
};

// The cut a number rule makes of its source (before it is fitted to its field).
SjisString ApplyNumberRule(const NumberRule& rule);

// A transmitter number as the series rule cuts it from a QSO's remarks:
// "0" to "15", "TXn" or "TX#n" (any case), blanks around it dropped; nullopt
// for any other text, an empty one included.
std::optional<std::int32_t> SeriesNumber(std::string_view sjisCut);

// zLog's band code for a frequency text without trailing blanks.
using BandLookup = std::function<std::int32_t(const SjisString& frequency)>;

// The memo as every QSO of a run gets it: without trailing blanks, cut at a
// character boundary to the room zLog keeps for it. A view into `sjisMemo`.
std::string_view WrittenMemo(std::string_view sjisMemo);

// The settings as every record of one run uses them, their numbers read once
// for the run rather than once a record. Refers to `settings`, which must
// outlive it.
struct RecordRules {
    explicit RecordRules(const ConversionSettings& settings);

    const ConversionSettings& settings;
    std::int32_t recvTop;
    std::int32_t recvCols;
    std::int32_t sendTop;
    std::int32_t sendCols;
    std::int32_t txNumber;
    std::int32_t seriesTop;
    std::int32_t seriesCols;
    std::string_view memo;  // WrittenMemo
};

// The zone a QSO's time is in, as HAMLOG marks it after the time.
enum class QsoZone : std::uint8_t {
    Unmarked,
    Japan,  // "J"
    Utc,    // "U"
};

// One converted QSO. Its texts are Shift-JIS views into the HAMLOG record's
// fields and the run's settings, valid while the walk hands the QSO out.
struct ConvertedQso {
    std::int32_t number = 0;  // HAMLOG's record number
    std::int32_t serial = 0;  // its place among the QSOs kept, from 1
    double dateTime = 0;      // days from 30 December 1899, in its own zone
    QsoZone zone = QsoZone::Unmarked;
    // As HAMLOG stores them, without trailing blanks, to show.
    std::string_view date;
    std::string_view time;
    std::string_view call;  // without trailing blanks, whole
    std::int32_t sentReport = 0;
    std::int32_t rcvdReport = 0;
    std::string_view sentNumber;  // as the number rules cut them
    std::string_view rcvdNumber;
    std::string_view mode;       // HAMLOG's mode text, without trailing blanks
    std::string_view frequency;  // HAMLOG's frequency text, without trailing blanks
    std::uint8_t band = 0;       // zLog's band code for the frequency
    std::int32_t power = 0;      // the power code
    // Its transmitter: the series rule's cut, else the run's TxNumber.
    std::int32_t txNumber = 0;
    std::string_view memo;                  // WrittenMemo
    std::int32_t zlogVersion = kZlogUnset;  // the zLog the file is for: its codes

    // What the conversion noted about it.
    bool bandless = false;   // band 15 only for naming no band in the plan (IsBandless)
    bool longCall = false;   // longer than zLog keeps
    bool badSeries = false;  // the series rule's cut is no transmitter number
    // ZlogVersion unset only: the codes zLog 3 would be given (the band and
    // mode written are zLog 2's), and whether they differ.
    bool zlogsDiffer = false;
    std::uint8_t zlog3Band = 0;
    std::uint8_t zlog3Mode = 0;

    // The time of day in minutes since 30 December 1899, in its own zone.
    std::int64_t Minute() const;
};

// Converts the HAMLOG record `number`, the `serial`-th QSO kept. Throws
// DateError or TimeError naming `number` (the date is judged first);
// otherwise looks the band up exactly once.
ConvertedQso ConvertRecord(const HamlogRecordFields& fields, const RecordRules& rules,
                           std::int32_t number, std::int32_t serial, const BandLookup& band);

// The record's date and time as the QSO record holds them (days from
// 30 December 1899). Throws DateError or TimeError as ConvertRecord does.
double QsoDateTime(const HamlogRecordFields& fields);

}  // namespace vardin
