/*
 * Gives the text formats their view of a QSO: times moved to one zone, padded columns, mode codes,
 * and band and frequency as text. Band lookups run in a chain: BandNamesOf asks QsoBand for the
 * JARL name, and BandNamed finds that name's row in kBands. An empty name matches no row, so a
 * bandless QSO comes out as nullptr.
 */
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
    // At width 8, "CW" gets six blanks; a text of eight or more gets one and is not cut, so what
    // follows moves right.
    column.append(text.size() < width ? width - text.size() : 1, ' ');
    return column;
}

std::string ModeText(const ConvertedQso& qso) {
    return ModeText(std::string_view(qso.mode));
}

std::string ModeText(std::string_view sjisMode) {
    std::string mode(TrimRightView(sjisMode));
    mode.erase(0, mode.find_first_not_of(' ') == std::string::npos ? mode.size()
                                                                   : mode.find_first_not_of(' '));
    for (char& c : mode) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return mode;
}

namespace {

// Rows are found by the first name, the only one unique to its row: 10.1G and 10.4G share "10G"
// and "3cm".
constexpr BandNames kBands[] = {
    {"1.9", "", "160m"},      {"3.5", "", "80m"},       {"7", "", "40m"},
    {"10", "", "30m"},        {"14", "", "20m"},        {"18", "", "17m"},
    {"21", "", "15m"},        {"24", "", "12m"},        {"28", "", "10m"},
    {"50", "50", "6m"},       {"144", "144", "2m"},     {"430", "432", "70cm"},
    {"1200", "1.2G", "23cm"}, {"2400", "2.3G", "13cm"}, {"5600", "5.7G", "6cm"},
    {"10.1G", "10G", "3cm"},  {"10.4G", "10G", "3cm"},  {"24G", "24G", "1.25cm"},
    {"47G", "47G", "6mm"},    {"77G", "75G", "4mm"},    {"135G", "134G", "2mm"},
    {"248G", "241G", "1mm"},
};

}  // namespace

const BandNames* BandNamesOf(const ConvertedQso& qso) {
    return BandNamed(QsoBand(qso));
}

const BandNames* BandNamed(std::string_view band) {
    for (const BandNames& names : kBands) {
        if (names.jarl == band) {
            return &names;
        }
    }
    return nullptr;
}

std::string_view FrequencyMhz(const ConvertedQso& qso) {
    std::string_view text = qso.frequency;
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    int dots = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            ++dots;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return {};
        }
    }
    // "7." passes; ".5" and "7.0.1" do not. Testing `digits` first also keeps front() from being
    // called on an empty text.
    return dots <= 1 && digits > 0 && text.front() != '.' ? text : std::string_view();
}

std::string FrequencyAsHeld(const ConvertedQso& qso) {
    std::string text;
    for (const char c : qso.frequency) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7F || (byte < 0x20 && c != '\t')) {
            return "?";
        }
        // Blanks inside the text go too: "7 MHz" becomes "7MHz".
        if (c != ' ' && c != '\t') {
            text += c;
        }
    }
    return text.empty() ? std::string("?") : text;
}

std::string_view QsoBand(const ConvertedQso& qso) {
    // Both calls use zLog 3's plan whatever qso.zlogVersion says, so the name does not depend on
    // that setting.
    if (IsBandless(qso.band, qso.frequency, kZlog3)) {
        return {};
    }
    return JarlBandName(static_cast<std::uint8_t>(ZlogBand(qso.band, qso.frequency, kZlog3)));
}

}  // namespace vardin
