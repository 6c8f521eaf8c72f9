// Turns one HAMLOG record into one zLog QSO record.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "formats/conversion_settings.h"
#include "formats/hamlog_context.h"
#include "formats/zlo_record.h"
#include "messages/message.h"

namespace vardin {

// A record whose date or time names no real day or time.
class ConversionError : public MessageError {
public:
    using MessageError::MessageError;
};

class DateError : public ConversionError {
public:
    DateError() : ConversionError(Message{.kind = MessageKind::BadDate}) {}
};

class TimeError : public ConversionError {
public:
    TimeError() : ConversionError(Message{.kind = MessageKind::BadTime}) {}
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

// zLog's band code for a frequency text without trailing blanks.
using BandLookup = std::function<std::int32_t(const SjisString& frequency)>;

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
    std::string_view memo;  // without trailing blanks
};

// Builds the .ZLO QSO record. Throws DateError or TimeError (the date is
// judged first); otherwise looks the band up exactly once.
ZloRecord ConvertRecord(const HamlogRecordFields& fields, const ConversionSettings& settings,
                        std::int32_t serial, const BandLookup& band);
ZloRecord ConvertRecord(const HamlogRecordFields& fields, const RecordRules& rules,
                        std::int32_t serial, const BandLookup& band);
// The same fields into the first 256 bytes of a record of any format,
// zeroed before, with that format's mode codes.
void PutQsoFields(std::span<std::uint8_t> record, const HamlogRecordFields& fields,
                  const RecordRules& rules, std::int32_t serial, const BandLookup& band,
                  const ModeTable& modes);

// The record's date and time as the QSO record holds them (days from
// 30 December 1899). Throws DateError or TimeError as ConvertRecord does.
double QsoDateTime(const HamlogRecordFields& fields);

}  // namespace vardin
