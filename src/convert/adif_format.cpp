// ADIF 3.1 (.adi): a header closed by <EOH> on a line of its own, then one
// record a line, closed by <EOR>, times in UTC. The JARL number and its power
// letter go in STX_STRING and SRX_STRING; FT4 is MFSK with its submode, D-STAR
// DIGITALVOICE with DSTAR.
#include <cstdio>
#include <string>
#include <utility>

#include "convert/contest_score.h"
#include "convert/log_format.h"
#include "convert/text_log.h"
#include "text/bytes.h"

namespace vardin {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// One data specifier and the blank after it; nothing for an empty value.
void Field(std::string& record, std::string_view name, std::string_view value) {
    if (value.empty()) {
        return;
    }
    record += "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" +
              std::string(value) + " ";
}

// BAND: none for a frequency that names no band.
std::string AdifBand(const ConvertedQso& qso) {
    const BandNames* band = BandNamesOf(qso);
    return band != nullptr ? std::string(band->adif) : std::string();
}

// MODE and SUBMODE.
std::pair<std::string, std::string> AdifMode(std::string_view mode) {
    if (mode == "FT4") {
        return {"MFSK", "FT4"};
    }
    if (mode == "DV") {
        return {"DIGITALVOICE", "DSTAR"};
    }
    return {std::string(mode), {}};
}

// Both, as the preview shows them: the submode after a blank.
std::string AdifModeFields(std::string_view mode) {
    const auto [written, submode] = AdifMode(mode);
    return submode.empty() ? written : written + " " + submode;
}

class AdifFormat final : public LogFormat {
public:
    AdifFormat();

    std::span<const std::uint8_t> Header(const ConversionSettings&) override { return {}; }
    std::span<const std::uint8_t> Encode(const ConvertedQso& qso) override {
        const CivilTime at = CivilOf(UtcMinute(qso));
        const contest::ContestQso judged = ContestQsoOf(qso);
        char date[16];
        char time[8];
        std::snprintf(date, sizeof date, "%04d%02d%02d", at.year, at.month, at.day);
        std::snprintf(time, sizeof time, "%02d%02d", at.hour, at.minute);
        const auto [mode, submode] = AdifMode(judged.mode);
        std::string record;
        Field(record, "CALL", judged.call);
        Field(record, "QSO_DATE", date);
        Field(record, "TIME_ON", time);
        Field(record, "BAND", AdifBand(qso));
        Field(record, "FREQ", FrequencyMhz(qso));
        Field(record, "MODE", mode);
        Field(record, "SUBMODE", submode);
        Field(record, "RST_SENT", judged.sentRst);
        Field(record, "RST_RCVD", judged.rcvdRst);
        Field(record, "STX_STRING", judged.sent);
        Field(record, "SRX_STRING", judged.rcvd);
        Field(record, "CONTEST_ID", contestId_);
        Field(record, "STATION_CALLSIGN", myCall_);
        Field(record, "TX_PWR", power_);
        record += "<EOR>" + std::string(kLineEnd);
        qsos_.Add(record);
        return {};
    }
    std::optional<std::size_t> CountAt() const override { return std::nullopt; }
    std::string_view TimesIn(const ConversionSettings&) const override { return "UTC"; }

    std::optional<Message> Prepare(const WholeFileInputs& inputs) override {
        myCall_ = std::string(TrimRightView(inputs.settings.MyCall));
        contestId_ = inputs.contest != nullptr ? "JARL-" + inputs.contest->rules.name : "";
        const std::int32_t watts = ParseLeadingInt(inputs.settings.Summary.Power);
        power_ = watts > 0 ? std::to_string(watts) : "";
        const CivilTime now = CivilOf(
            std::chrono::floor<std::chrono::minutes>(inputs.now).time_since_epoch().count() +
            25569LL * 1440);
        const auto seconds =
            std::chrono::floor<std::chrono::seconds>(inputs.now).time_since_epoch().count() % 60;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02lld", now.year, now.month,
                      now.day, now.hour, now.minute, static_cast<long long>(seconds));
        created_ = stamp;
        return std::nullopt;
    }

    TextPieces Pieces() override {
        TextPieces pieces;
        std::string& text = pieces.head;
        text = "VARDIN ADIF export (times in UTC)" + std::string(kLineEnd);
        std::string header;
        Field(header, "ADIF_VER", "3.1.4");
        Field(header, "PROGRAMID", "VARDIN");
        Field(header, "CREATED_TIMESTAMP", created_);
        header.pop_back();
        text += header + std::string(kLineEnd) + "<EOH>" + std::string(kLineEnd);
        pieces.qsos = std::move(qsos_);
        return pieces;
    }

private:
    std::string myCall_;
    std::string contestId_;
    std::string power_;
    std::string created_;
    QsoLines qsos_;
};

std::unique_ptr<LogFormat> MakeAdifFormat(QsoIdStart) {
    return std::make_unique<AdifFormat>();
}

}  // namespace

// Its row in the format table (log_format.cpp).
extern const LogFormatFacts kAdifFormat;
constexpr LogFormatFacts kAdifFormat{
    "ADIF",     "ADI",          "ADIF 3.1 (*.adi)", 0,    64,     32,       kTextModes,
    kTextModes, kTextModeNames, MakeAdifFormat,     true, "adif", AdifBand, AdifModeFields};

namespace {
AdifFormat::AdifFormat() : LogFormat(kAdifFormat) {}
}  // namespace

}  // namespace vardin
