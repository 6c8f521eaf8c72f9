// Cabrillo 3.0: a header of "TAG: value" lines (ASCII only: Japanese stays
// out) and one "QSO:" line a QSO, the JARL number with its power letter as
// the exchange after the RST. Times in UTC, or in Japan time for JARL's
// summary page (ConversionSettings::CabrilloJst).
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

bool Ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Cabrillo's mode: phone is PH; D-STAR has no code of its own and gets DV,
// as zLog 3 writes it; any other digital mode DG.
std::string CabrilloMode(std::string_view mode) {
    if (mode == "CW" || mode == "FM") {
        return std::string(mode);
    }
    if (mode == "SSB" || mode == "AM") {
        return "PH";
    }
    if (mode == "RTTY") {
        return "RY";
    }
    if (mode == "DV") {
        return "DV";
    }
    return "DG";
}

// Below 50 MHz, and for a frequency that names no band, the frequency in
// whole kHz, else the band's designator. A frequency that is no number
// gives 0: the field must stand there, and no band holds it.
std::string CabrilloFrequency(const ConvertedQso& qso) {
    const BandNames* band = BandNamesOf(qso);
    if (band != nullptr && !band->cabrillo.empty()) {
        return std::string(band->cabrillo);
    }
    const std::string khz = FrequencyKhzText(qso.frequency, kTextKhzRoom);
    return khz.empty() ? std::string("0") : khz.substr(0, khz.find('.'));
}

// ALL, or the one band of a single-band category: Cabrillo's metre names
// below 430 MHz, its designators above.
std::string CategoryBand(const contest::Category& category) {
    const BandNames* band = category.bands.size() == 1 ? BandNamed(category.bands[0]) : nullptr;
    if (band == nullptr) {
        return "ALL";
    }
    const bool metres = !band->adif.ends_with("cm") && !band->adif.ends_with("mm");
    if (metres) {
        return UpperCase(band->adif);
    }
    return std::string(band->cabrillo);
}

class CabrilloFormat final : public LogFormat {
public:
    CabrilloFormat();

    std::span<const std::uint8_t> Header(const ConversionSettings&) override { return {}; }
    std::span<const std::uint8_t> Encode(const ConvertedQso& qso) override {
        const CivilTime at = CivilOf(japan_ ? JapanMinute(qso) : UtcMinute(qso));
        const contest::ContestQso judged = ContestQsoOf(qso);
        char line[256];
        std::snprintf(line, sizeof line,
                      "QSO: %5s %-2s %04d-%02d-%02d %02d%02d %-13s %3s %-6s %-13s %3s %-6s %d",
                      CabrilloFrequency(qso).c_str(), CabrilloMode(judged.mode).c_str(), at.year,
                      at.month, at.day, at.hour, at.minute, myCall_.c_str(), judged.sentRst.c_str(),
                      judged.sent.c_str(), judged.call.c_str(), judged.rcvdRst.c_str(),
                      judged.rcvd.c_str(), twoTransmitters_ ? qso.txNumber : runTxNumber_);
        qsos_.Add(std::string(line) + std::string(kLineEnd));
        if (scorer_) {
            scorer_->Add(judged);
        }
        return {};
    }
    std::optional<std::size_t> CountAt() const override { return std::nullopt; }
    std::string_view TimesIn(const ConversionSettings& settings) const override {
        return settings.CabrilloJst ? "JST" : "UTC";
    }

    std::optional<Message> Prepare(const WholeFileInputs& inputs) override {
        settings_ = &inputs.settings;
        contest_ = inputs.contest;
        japan_ = inputs.settings.CabrilloJst;
        myCall_ = std::string(TrimRightView(inputs.settings.MyCall));
        // A two-transmitter entry's `t` is each QSO's series; any other
        // entry's the run's one transmitter number.
        runTxNumber_ = ParseLeadingInt(inputs.settings.TxNumber);
        twoTransmitters_ = contest_ != nullptr && contest_->Category().twoTransmitters;
        if (contest_ != nullptr) {
            scorer_.emplace(contest_->rules, contest_->Category(), contest_->coefficient);
        }
        return std::nullopt;
    }

    TextPieces Pieces() override {
        TextPieces pieces;
        std::string& text = pieces.head;
        const auto tag = [&text](std::string_view name, std::string_view value) {
            text += std::string(name) + ": " + std::string(value) + std::string(kLineEnd);
        };
        tag("START-OF-LOG", "3.0");
        tag("CALLSIGN", myCall_);
        if (contest_ != nullptr) {
            const contest::Category& category = contest_->Category();
            tag("CONTEST", "JARL-" + contest_->rules.name);
            tag("CATEGORY-OPERATOR", category.checkLog ? "CHECKLOG"
                                     : category.code.size() >= 2 && category.code[1] == 'M'
                                         ? "MULTI-OP"
                                         : "SINGLE-OP");
            tag("CATEGORY-BAND", CategoryBand(category));
            tag("CATEGORY-MODE", category.cw && category.phone ? "MIXED"
                                 : category.cw                 ? "CW"
                                                               : "SSB");
            const int watts = category.most.watts;
            tag("CATEGORY-POWER", watts == 0 ? "HIGH" : watts <= 5 ? "QRP" : "LOW");
            if (twoTransmitters_) {
                tag("CATEGORY-TRANSMITTER", "TWO");
            }
            tag("CLAIMED-SCORE", std::to_string(category.checkLog ? 0 : scorer_->Result().total));
        }
        const std::string email(TrimRightView(settings_->Summary.Email));
        if (!email.empty() && Ascii(email)) {
            tag("EMAIL", email);
        }
        tag("CREATED-BY", "VARDIN");
        tag("SOAPBOX", japan_ ? "times are JST (JARL domestic upload)" : "times are UTC");
        pieces.qsos = std::move(qsos_);
        pieces.tail = "END-OF-LOG:" + std::string(kLineEnd);
        return pieces;
    }

private:
    const ConversionSettings* settings_ = nullptr;
    const ChosenContest* contest_ = nullptr;
    std::optional<contest::Scorer> scorer_;
    bool japan_ = false;
    bool twoTransmitters_ = false;
    std::int32_t runTxNumber_ = 0;
    std::string myCall_;
    QsoLines qsos_;
};

std::unique_ptr<LogFormat> MakeCabrilloFormat(QsoIdStart) {
    return std::make_unique<CabrilloFormat>();
}

}  // namespace

// Its row in the format table (log_format.cpp).
extern const LogFormatFacts kCabrilloFormat;
constexpr LogFormatFacts kCabrilloFormat{"Cabrillo",
                                         "CBR",
                                         "Cabrillo 3.0 (*.cbr)",
                                         0,
                                         64,
                                         32,
                                         kTextModes,
                                         kTextModes,
                                         kTextModeNames,
                                         MakeCabrilloFormat,
                                         true,
                                         "cabrillo",
                                         CabrilloFrequency,
                                         CabrilloMode};

namespace {
CabrilloFormat::CabrilloFormat() : LogFormat(kCabrilloFormat) {}
}  // namespace

}  // namespace vardin
