/*
 * Turns the text fields of one HAMLOG record, together with a run's settings, into a ConvertedQso.
 * RecordRules parses the numeric settings once, then ConvertRecord checks the date and time, cuts
 * the contest numbers, looks up the band and settles the transmitter number. A bad date or time is
 * thrown as an error, while an unusable series cut or an overlong call is only flagged in the
 * result. The result's texts are views, so the fields and settings must stay alive and unchanged
 * while it is used.
 */
#include "convert/convert_record.h"

#include <algorithm>
#include <cmath>

#include "convert/log_format.h"
#include "formats/zlo_record.h"

namespace vardin {
namespace {

// Values are judged as their low 16 bits, unsigned, so a negative one is large.
std::uint16_t Low16(std::int32_t value) {
    // For example -1 becomes 65535, so the hour and minute tests below need only an upper bound.
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

double ConvertDateTime(const HamlogRecordFields& fields, std::int32_t number) {
    SjisString date = fields.Date;
    if (date.size() >= 3 && date[2] == '/') {
        // Two-digit year: 50-99 are 1950-1999, 00-49 are 2000-2049.
        date.insert(0, CompareBytes(SubStringView(date, 1, 2), "49") > 0 ? "19" : "20");
    }
    // With the century added, "98/07/04" is "1998/07/04": year, month and day sit at positions 1,
    // 6 and 9, counted from one. The separators between them are not checked.
    const std::string_view trimmedDate = TrimRightView(date);
    const std::uint16_t year = Low16(ParseLeadingInt(SubStringView(trimmedDate, 1, 4)));
    const std::uint16_t month = Low16(ParseLeadingInt(SubStringView(trimmedDate, 6, 2)));
    const std::uint16_t day = Low16(ParseLeadingInt(SubStringView(trimmedDate, 9, 2)));
    // The order matters: DaysInMonth is reached only once year and month are known to be in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        throw DateError(number);
    }

    // In "12:34U" the hour is at position 1 and the minute at 4; the zone letter shifts nothing,
    // so the result stays in the record's own zone.
    const std::string_view time = TrimRightView(fields.Time);
    const std::uint16_t hour = Low16(ParseLeadingInt(SubStringView(time, 1, 2)));
    const std::uint16_t minute = Low16(ParseLeadingInt(SubStringView(time, 4, 2)));
    if (hour > 23 || minute > 59) {
        throw TimeError(number);
    }
    return EncodeDateTime(year, month, day, hour, minute);
}

// Returns a reference that callers keep views into, so `third` must not be a temporary.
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
    // Trimmed again after the cut, since the chosen columns can themselves end in blanks.
    std::string_view number =
        TrimRightView(SubStringOfWholeCharsView(TrimRightView(sourceText), top, cols));
    if (digitsOnly) {
        // Only leading digits survive: "25M" gives "25", but "M25" gives an empty number.
        std::size_t digits = 0;
        while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') {
            ++digits;
        }
        number = number.substr(0, digits);
    }
    return number;
}

}  // namespace

std::uint8_t ModeTable::Code(std::string_view sjisMode) const {
    const std::string_view mode = TrimRightView(sjisMode);
    for (const ModeRow& row : rows) {
        if (EqualsIgnoringCase(mode, row.text)) {
            return row.code;
        }
    }
    return other;
}

// Returns a copy, so the result may outlive the rule's source text.
SjisString ApplyNumberRule(const NumberRule& rule) {
    return SjisString(CutNumber(rule.sourceText, ParseLeadingInt(rule.topText),
                                ParseLeadingInt(rule.colsText), rule.digitsOnly));
}

std::optional<std::int32_t> SeriesNumber(std::string_view cut) {
    cut = TrimRightView(cut);
    while (!cut.empty() && cut.front() == ' ') {
        cut.remove_prefix(1);
    }
    if (cut.size() >= 2 && (cut[0] == 'T' || cut[0] == 't') && (cut[1] == 'X' || cut[1] == 'x')) {
        cut.remove_prefix(cut.size() >= 3 && cut[2] == '#' ? 3 : 2);
    }
    // "TX#7" has become "7" by now. "TX" alone leaves nothing and "007" is too long, so both are
    // refused.
    if (cut.empty() || cut.size() > 2 ||
        !std::all_of(cut.begin(), cut.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::int32_t number = ParseLeadingInt(cut);
    return number <= kHighestTxNumber ? std::optional<std::int32_t>(number) : std::nullopt;
}

std::string_view WrittenMemo(std::string_view sjisMemo) {
    return CutAtCharBoundaryView(TrimRightView(sjisMemo), zlo::kMemoRoom);
}

// Later changes to the settings' number texts are not picked up, and replacing Memo would leave
// `memo` pointing at old text.
RecordRules::RecordRules(const ConversionSettings& conversionSettings)
    : settings(conversionSettings),
      recvTop(ParseLeadingInt(conversionSettings.RecvTop)),
      recvCols(ParseLeadingInt(conversionSettings.RecvCols)),
      sendTop(ParseLeadingInt(conversionSettings.SendTop)),
      sendCols(ParseLeadingInt(conversionSettings.SendCols)),
      txNumber(ParseLeadingInt(conversionSettings.TxNumber)),
      seriesTop(ParseLeadingInt(conversionSettings.SeriesTop)),
      seriesCols(ParseLeadingInt(conversionSettings.SeriesCols)),
      memo(WrittenMemo(conversionSettings.Memo)) {}

// Rounds because most minutes are not exact fractions of a day, and truncating could land one
// minute early. Day 2.25 gives 3240.
std::int64_t ConvertedQso::Minute() const {
    return std::llround(dateTime * 1440.0);
}

ConvertedQso ConvertRecord(const HamlogRecordFields& fields, const RecordRules& rules,
                           std::int32_t number, std::int32_t serial, const BandLookup& band) {
    const ConversionSettings& settings = rules.settings;
    ConvertedQso qso;
    qso.number = number;
    qso.serial = serial;
    // Done before the band lookup, so a record with a bad date or time never reaches it.
    qso.dateTime = ConvertDateTime(fields, number);
    qso.date = TrimRightView(fields.Date);
    qso.time = TrimRightView(fields.Time);
    if (!qso.time.empty() && qso.time.back() == 'U') {
        qso.zone = QsoZone::Utc;
    } else if (!qso.time.empty() && qso.time.back() == 'J') {
        qso.zone = QsoZone::Japan;
    }
    qso.call = TrimRightView(fields.Call);
    qso.sentReport = ParseLeadingInt(fields.ReportA);
    qso.rcvdReport = ParseLeadingInt(fields.ReportB);
    qso.rcvdNumber = CutNumber(SourceText(settings.RecvStrSel, fields, fields.Code), rules.recvTop,
                               rules.recvCols, settings.RecvNumOnly);
    qso.sentNumber = CutNumber(SourceText(settings.SendStrSel, fields, settings.SendFix),
                               rules.sendTop, rules.sendCols, false);
    qso.mode = TrimRightView(fields.Mode);
    qso.frequency = TrimRightView(fields.Freq);
    qso.band = static_cast<std::uint8_t>(band(SjisString(qso.frequency)));
    qso.power = settings.Power;
    qso.txNumber = rules.txNumber;
    // Any other selector turns the series rule off and keeps the run's number.
    if (settings.SeriesStrSel == 0 || settings.SeriesStrSel == 1) {
        const std::optional<std::int32_t> series =
            SeriesNumber(CutNumber(settings.SeriesStrSel == 0 ? fields.Rmks1 : fields.Rmks2,
                                   rules.seriesTop, rules.seriesCols, false));
        // A cut such as "TX16" falls back to the run's number and is flagged.
        qso.txNumber = series.value_or(rules.txNumber);
        qso.badSeries = !series.has_value();
    }
    qso.memo = rules.memo;
    qso.zlogVersion = settings.ZlogVersion;
    // Needs the band and frequency set above.
    qso.bandless = IsBandless(qso.band, qso.frequency, settings.ZlogVersion);
    qso.longCall = qso.call.size() > zlo::kCallSignRoom;
    return qso;
}

// Passes 0, so an error thrown from here names no record.
double QsoDateTime(const HamlogRecordFields& fields) {
    return ConvertDateTime(fields, 0);
}

}  // namespace vardin
