/*
 * Fills a zLog record's QSO fields from a HAMLOG record's texts: numbers are parsed, texts trimmed
 * and cut, the mode looked up in a table and the band asked of the caller's lookup. Both
 * ConvertRecord overloads end in PutQsoFields, which takes numbers RecordRules has already parsed.
 * ApplyNumberRule makes the same cut from unparsed texts. Nothing is kept between calls, and a bad
 * date or time leaves as an exception.
 */
#include "convert/convert_record.h"

namespace vardin {
namespace {

// Values are judged as their low 16 bits, unsigned, so a negative one is large.
std::uint16_t Low16(std::int32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

double ConvertDateTime(const HamlogRecordFields& fields) {
    SjisString date = fields.Date;
    if (date.size() >= 3 && date[2] == '/') {
        // Two-digit year: 50-99 are 1950-1999, 00-49 are 2000-2049.
        date.insert(0, CompareBytes(SubStringView(date, 1, 2), "49") > 0 ? "19" : "20");
    }
    // Both date forms now share fixed places counted from 1: "99/12/31" has become "1999/12/31",
    // with the year at 1, month at 6 and day at 9. The separators are not checked.
    const std::string_view trimmedDate = TrimRightView(date);
    const std::uint16_t year = Low16(ParseLeadingInt(SubStringView(trimmedDate, 1, 4)));
    const std::uint16_t month = Low16(ParseLeadingInt(SubStringView(trimmedDate, 6, 2)));
    const std::uint16_t day = Low16(ParseLeadingInt(SubStringView(trimmedDate, 9, 2)));
    // The order matters: DaysInMonth is reached only with a year of 1 to 9999 and a month of 1 to
    // 12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        throw DateError();
    }

    const std::string_view time = TrimRightView(fields.Time);
    const std::uint16_t hour = Low16(ParseLeadingInt(SubStringView(time, 1, 2)));
    const std::uint16_t minute = Low16(ParseLeadingInt(SubStringView(time, 4, 2)));
    if (hour > 23 || minute > 59) {
        throw TimeError();
    }
    return EncodeDateTime(year, month, day, hour, minute);
}

// HAMLOG's mode names and their codes in both formats; older zLog knew only
// the first five and "anything else".
struct ModeRow {
    std::string_view name;
    std::uint8_t zlo;
    std::uint8_t zlox;
};
// In .ZLO, FT4 and FT8 share code 5 with every unlisted mode; .ZLOX tells them apart as 5, 6 and
// 7.
constexpr ModeRow kModes[] = {{"CW", 0, 0},   {"SSB", 1, 1}, {"FM", 2, 2}, {"AM", 3, 3},
                              {"RTTY", 4, 4}, {"FT4", 5, 5}, {"FT8", 5, 6}};
constexpr ModeRow kOtherMode{"", 5, 7};

// Returns a reference into `fields` or `third`, so views cut from it last only as long as they do.
// Any selector but 0 and 1, negative ones too, takes `third`.
const SjisString& SourceText(std::int32_t selector, const HamlogRecordFields& fields,
                             const SjisString& third) {
    switch (selector) {
        case 0:
            return fields.Rmks1;
        case 1:
            return fields.Rmks2;
        default:
            return third;
    }
}

}  // namespace

namespace {

// A number rule's cut with its numbers already read; a view into `sourceText`.
std::string_view CutNumber(std::string_view sourceText, std::int32_t top, std::int32_t cols,
                           bool digitsOnly) {
    // Trimmed twice, since the cut itself may end in blanks.
    std::string_view number =
        TrimRightView(SubStringOfWholeCharsView(TrimRightView(sourceText), top, cols));
    // Keeps only the leading digits: "25M" gives "25", but "M25" gives an empty number.
    if (digitsOnly) {
        std::size_t digits = 0;
        while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') {
            ++digits;
        }
        number = number.substr(0, digits);
    }
    return number;
}

}  // namespace

std::uint8_t ModeCode(std::string_view sjisMode, LogKind kind) {
    const std::string_view mode = TrimRightView(sjisMode);
    const ModeRow* row = &kOtherMode;
    for (const ModeRow& known : kModes) {
        if (EqualsIgnoringCase(mode, known.name)) {
            row = &known;
            break;
        }
    }
    return kind == LogKind::Zlo ? row->zlo : row->zlox;
}

SjisString ApplyNumberRule(const NumberRule& rule) {
    return SjisString(CutNumber(rule.sourceText, ParseLeadingInt(rule.topText),
                                ParseLeadingInt(rule.colsText), rule.digitsOnly));
}

// The numbers are fixed here, while `memo` is a view into the settings' own text, so Memo must not
// change while the rules are in use.
RecordRules::RecordRules(const ConversionSettings& conversionSettings)
    : settings(conversionSettings),
      recvTop(ParseLeadingInt(conversionSettings.RecvTop)),
      recvCols(ParseLeadingInt(conversionSettings.RecvCols)),
      sendTop(ParseLeadingInt(conversionSettings.SendTop)),
      sendCols(ParseLeadingInt(conversionSettings.SendCols)),
      txNumber(ParseLeadingInt(conversionSettings.TxNumber)),
      memo(TrimRightView(conversionSettings.Memo)) {}

ZloRecord ConvertRecord(const HamlogRecordFields& fields, const ConversionSettings& settings,
                        std::int32_t serial, const BandLookup& band) {
    // The temporary rules last until the call returns. The settings are parsed again each time, so
    // a loop should build RecordRules once.
    return ConvertRecord(fields, RecordRules(settings), serial, band);
}

ZloRecord ConvertRecord(const HamlogRecordFields& fields, const RecordRules& rules,
                        std::int32_t serial, const BandLookup& band) {
    // Zeroed because PutQsoFields writes only its own fields.
    ZloRecord record{};
    PutQsoFields(record, fields, rules, serial, band, LogKind::Zlo);
    return record;
}

void PutQsoFields(std::span<std::uint8_t> record, const HamlogRecordFields& fields,
                  const RecordRules& rules, std::int32_t serial, const BandLookup& band,
                  LogKind kind) {
    const ConversionSettings& settings = rules.settings;
    // Comes first so that a bad date or time throws before any byte is written or the band looked
    // up.
    PutDouble(record, zlo::kDateTime, ConvertDateTime(fields));

    // Cut at a character boundary, so a double-byte character is not split at the field's end.
    PutShortString(record, zlo::kCallSign, zlo::kCallSignRoom,
                   CutAtCharBoundaryView(TrimRightView(fields.Call), zlo::kCallSignRoom));
    PutUint16(record, zlo::kReportA, ParseLeadingInt(fields.ReportA));
    PutUint16(record, zlo::kReportB, ParseLeadingInt(fields.ReportB));

    PutShortString(record, zlo::kRcvdNumber, zlo::kNumberRoom,
                   CutNumber(SourceText(settings.RecvStrSel, fields, fields.Code), rules.recvTop,
                             rules.recvCols, settings.RecvNumOnly));
    PutShortString(record, zlo::kSentNumber, zlo::kNumberRoom,
                   CutNumber(SourceText(settings.SendStrSel, fields, settings.SendFix),
                             rules.sendTop, rules.sendCols, false));

    PutByte(record, zlo::kMode, ModeCode(fields.Mode, kind));
    const SjisString freq = TrimRight(fields.Freq);
    PutByte(record, zlo::kBand, band(freq));
    PutByte(record, zlo::kPower, settings.Power);
    PutByte(record, zlo::kTxNumber, rules.txNumber);
    PutUint16(record, zlo::kSerial, serial);
    PutShortString(record, zlo::kMemo, zlo::kMemoRoom, rules.memo);
}

// Shares ConvertDateTime with PutQsoFields, so both give the same value and refuse the same
// records.
double QsoDateTime(const HamlogRecordFields& fields) {
    return ConvertDateTime(fields);
}

}  // namespace vardin
