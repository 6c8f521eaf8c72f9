#include "convert/text_log.h"

#include "convert/contest_score.h"
#include "convert/log_format.h"
#include "text/bytes.h"

namespace vardin {

std::int64_t JapanMinute(const ConvertedQso& qso) {
    return qso.zone == QsoZone::Utc ? qso.Minute() + kJapanOffsetMinutes : qso.Minute();
}

std::int64_t UtcMinute(const ConvertedQso& qso) {
    return qso.zone == QsoZone::Utc ? qso.Minute() : qso.Minute() - kJapanOffsetMinutes;
}

std::string Column(std::string_view text, std::size_t width) {
    std::string column(text);
    column.append(text.size() < width ? width - text.size() : 1, ' ');
    return column;
}

std::string ModeText(const ConvertedQso& qso) {
    std::string mode(TrimRightView(qso.mode));
    mode.erase(0, mode.find_first_not_of(' ') == std::string::npos ? mode.size()
                                                                   : mode.find_first_not_of(' '));
    for (char& c : mode) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return mode;
}

std::string_view QsoBand(const ConvertedQso& qso) {
    return JarlBandName(static_cast<std::uint8_t>(ZlogBand(qso.band, qso.frequency, kZlog3)));
}

}  // namespace vardin
