// JARL's electronic log, version R2.1: a summary sheet (the contest, the
// category, the claimed score and the summary's values) and a log sheet of
// one QSO a line in Japan time, with each QSO's multiplier and points. The
// file is code page 932 with CR LF line ends, the log sheet plain ASCII.
#include <cstdio>
#include <string>
#include <vector>

#include "contest/score.h"
#include "convert/contest_score.h"
#include "convert/log_format.h"
#include "convert/text_log.h"
#include "text/bytes.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// JARL asks for its oath word for word.
constexpr std::string_view kJarlOath =
    "私は、JARL制定のコンテスト規約および電波法令にしたがい運用した結果、ここに提出するサマリーシー"
    "トおよびログシートなどが事実と相違ないものであることを、私の名誉において誓います。";

constexpr std::string_view kLineEnd = "\r\n";

// What a log-sheet line takes beside the QSO as it is scored: its minute in
// Japan and its band in zLog 3's plan, or HAMLOG's frequency where that
// names no band. The rest is the scored QSO's, so a QSO is kept once until
// the file is made.
struct LogLine {
    std::int64_t japanMinute;
    std::string band;
};

// A summary value as the file holds it: without blanks at its end.
SjisString Value(std::string_view sjis) {
    return SjisString(TrimRightView(sjis));
}

// The categories that need a value of their own (JARL's rules): newcomers
// their licence date, silver entrants their age, multi-operator entries
// their operators.
bool IsNewcomer(std::string_view code) {
    return code == "PN";
}
bool IsSilver(std::string_view code) {
    return code == "CS" || code == "XS";
}
bool IsMultiOperator(std::string_view code) {
    return code.size() >= 2 && code[1] == 'M' &&
           (code[0] == 'C' || code[0] == 'X' || code[0] == 'P');
}

// The oath as given, without the blanks and line breaks JARL's own example
// breaks it with.
SjisString OathWords(std::string_view sjis) {
    SjisString words;
    for (const char c : sjis) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            words += c;
        }
    }
    return words;
}

// A letter, digit, "<", ">" or "/" written full-width (code page 932's
// ０-９, Ａ-Ｚ, ａ-ｚ, ＜, ＞, ／).
bool HasFullWidthAscii(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t length = SjisCharLength(sjis, i);
        if (length == 2) {
            const auto lead = static_cast<unsigned char>(sjis[i]);
            const auto trail = static_cast<unsigned char>(sjis[i + 1]);
            if ((lead == 0x82 && trail >= 0x4F && trail <= 0x9A) ||
                (lead == 0x81 && (trail == 0x83 || trail == 0x84 || trail == 0x5E))) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

// The most watts the category allows on any of its bands; 0 where one of
// them has no limit but the licence's.
int CategoryMost(const contest::Contest& rules, const contest::Category& category) {
    int most = 0;
    const auto band = [&](std::string_view name) {
        const int watts = category.most.On(name);
        if (watts == 0) {
            return false;
        }
        most = std::max(most, watts);
        return true;
    };
    if (category.bands.empty()) {
        for (const contest::BandRule& rule : rules.bands) {
            if (!band(rule.band)) {
                return 0;
            }
        }
    } else {
        for (const std::string& name : category.bands) {
            if (!band(name)) {
                return 0;
            }
        }
    }
    return most;
}

// The log sheet's band: the QSO's band in zLog 3's plan, or HAMLOG's
// frequency where that names none.
std::string JarlBandField(const ConvertedQso& qso) {
    const std::string_view band = QsoBand(qso);
    return band.empty() ? FrequencyAsHeld(qso) : std::string(band);
}

// Its mode: HAMLOG's, whatever it is.
std::string JarlModeField(std::string_view mode) {
    return std::string(mode);
}

class JarlFormat final : public LogFormat {
public:
    JarlFormat();

    std::span<const std::uint8_t> Header(const ConversionSettings&) override { return {}; }
    std::span<const std::uint8_t> Encode(const ConvertedQso& qso) override {
        lines_.push_back({JapanMinute(qso), JarlBandField(qso)});
        qsos_.push_back(ContestQsoOf(qso));
        return {};
    }
    std::optional<std::size_t> CountAt() const override { return std::nullopt; }
    std::string_view TimesIn(const ConversionSettings&) const override { return "JST"; }

    std::optional<Message> Prepare(const WholeFileInputs& inputs) override {
        settings_ = &inputs.settings;
        contest_ = inputs.contest;
        now_ = inputs.now;
        summaryNotes_ = SummaryNotes();
        const SummaryValues& summary = inputs.settings.Summary;
        const auto missing = [](std::string_view tag, std::string_view setting) {
            return Message{.kind = MessageKind::SummaryValueMissing,
                           .text = Utf8String(tag),
                           .otherText = Utf8String(setting)};
        };
        if (contest_ == nullptr) {
            return missing("CATEGORYCODE", "[Contest] Rules, Category");
        }
        if (Value(inputs.settings.MyCall).empty()) {
            return missing("CALLSIGN", "[zLog] MyCall");
        }
        const std::string& code = contest_->Category().code;
        const struct {
            std::string_view tag;
            const SjisString& value;
            bool needed;
        } values[] = {
            {"ADDRESS", summary.Address, true},
            {"NAME", summary.Name, true},
            {"EMAIL", summary.Email, true},
            {"LICENSEDATE", summary.LicenseDate, IsNewcomer(code)},
            {"AGE", summary.Age, IsSilver(code)},
            {"POWER", summary.Power, true},
            {"FDCOEFF", summary.FdCoeff, contest_->rules.coefficient},
            {"OPPLACE", summary.OpPlace, contest_->rules.coefficient},
            {"POWERSUPPLY", summary.PowerSupply, contest_->rules.coefficient},
            {"MULTIOPLIST", summary.MultiOpList, IsMultiOperator(code)},
            {"SIGNATURE", summary.Signature, true},
        };
        for (const auto& value : values) {
            if (value.needed && Value(value.value).empty()) {
                return missing(value.tag, "[Summary] " + std::string(value.tag));
            }
        }
        return std::nullopt;
    }

    TextPieces Pieces() override {
        const ChosenContest& chosen = *contest_;
        const SummaryValues& summary = settings_->Summary;
        const contest::Category& category = chosen.Category();
        const contest::Score score =
            contest::ScoreLog(chosen.rules, category, qsos_, chosen.coefficient);
        const std::int64_t total = category.checkLog ? 0 : score.total;

        TextPieces pieces;
        std::string& text = pieces.head;
        const auto tag = [&text](std::string_view name, std::string_view sjisValue) {
            text += "<" + std::string(name) + ">" + std::string(sjisValue) + "</" +
                    std::string(name) + ">" + std::string(kLineEnd);
        };
        const auto optional = [&tag](std::string_view name, const SjisString& value) {
            if (!Value(value).empty()) {
                tag(name, Value(value));
            }
        };
        text += "<SUMMARYSHEET VERSION=R2.1>" + std::string(kLineEnd);
        tag("CONTESTNAME", Utf8ToSjisLossy(chosen.rules.title));
        tag("CATEGORYCODE", category.code);
        tag("CALLSIGN", Value(settings_->MyCall));
        optional("OPCALLSIGN", summary.OpCallsign);
        tag("TOTALSCORE", std::to_string(total));
        tag("ADDRESS", Value(summary.Address));
        tag("NAME", Value(summary.Name));
        optional("TEL", summary.Tel);
        tag("EMAIL", Value(summary.Email));
        optional("LICENSEDATE", summary.LicenseDate);
        optional("AGE", summary.Age);
        tag("POWER", Value(summary.Power));
        optional("FDCOEFF", summary.FdCoeff);
        optional("OPPLACE", summary.OpPlace);
        optional("POWERSUPPLY", summary.PowerSupply);
        optional("COMMENTS", summary.Comments);
        optional("MULTIOPLIST", summary.MultiOpList);
        optional("REGCLUBNUMBER", summary.RegClubNumber);
        tag("OATH", Value(summary.Oath).empty() ? Utf8ToSjisLossy(kJarlOath) : Value(summary.Oath));
        // The day of writing, in Japan.
        const auto minutes =
            std::chrono::floor<std::chrono::minutes>(now_).time_since_epoch().count();
        const CivilTime today = CivilOf(minutes + 9 * 60 + kUnixEpochMinute);
        tag("DATE",
            Utf8ToSjisLossy(std::to_string(today.year) + "年" + std::to_string(today.month) + "月" +
                            std::to_string(today.day) + "日"));
        tag("SIGNATURE", Value(summary.Signature));
        text += "</SUMMARYSHEET>" + std::string(kLineEnd);
        text += "<LOGSHEET TYPE=VARDIN>" + std::string(kLineEnd);
        AddLogLines(pieces, score);
        pieces.tail = "</LOGSHEET>" + std::string(kLineEnd);
        return pieces;
    }

    void AddNotes(std::vector<Message>& notes, std::int32_t, std::string_view) const override {
        notes.insert(notes.end(), summaryNotes_.begin(), summaryNotes_.end());
    }

private:
    // What JARL's reading of the summary would find fault with, though the
    // file can still be written and sent: the oath not JARL's, full-width
    // letters and digits, text code page 932 cannot spell, more power than
    // the contest or the category allows.
    std::vector<Message> SummaryNotes() const {
        std::vector<Message> notes;
        const SummaryValues& summary = settings_->Summary;
        if (const SjisString oath = OathWords(Value(summary.Oath));
            !oath.empty() && oath != OathWords(Utf8ToSjisLossy(kJarlOath))) {
            notes.push_back({.kind = MessageKind::SummaryOathNotJarls});
        }
        const struct {
            std::string_view tag;
            std::string_view value;
        } values[] = {
            {"CALLSIGN", settings_->MyCall},
            {"OPCALLSIGN", summary.OpCallsign},
            {"ADDRESS", summary.Address},
            {"NAME", summary.Name},
            {"TEL", summary.Tel},
            {"EMAIL", summary.Email},
            {"LICENSEDATE", summary.LicenseDate},
            {"AGE", summary.Age},
            {"POWER", summary.Power},
            {"FDCOEFF", summary.FdCoeff},
            {"OPPLACE", summary.OpPlace},
            {"POWERSUPPLY", summary.PowerSupply},
            {"COMMENTS", summary.Comments},
            {"MULTIOPLIST", summary.MultiOpList},
            {"REGCLUBNUMBER", summary.RegClubNumber},
            {"OATH", summary.Oath},
            {"SIGNATURE", summary.Signature},
        };
        Message fullWidth{.kind = MessageKind::SummaryFullWidth};
        Message notCp932{.kind = MessageKind::SummaryNotCp932};
        // The contest's name comes from its file, in UTF-8.
        if (contest_ != nullptr) {
            if (const std::optional<SjisString> title = Utf8ToSjis(contest_->rules.title)) {
                if (HasFullWidthAscii(*title)) {
                    fullWidth.names.emplace_back("CONTESTNAME");
                }
            } else {
                notCp932.names.emplace_back("CONTESTNAME");
            }
        }
        for (const auto& value : values) {
            const std::string_view text = TrimRightView(value.value);
            if (HasFullWidthAscii(text)) {
                fullWidth.names.emplace_back(value.tag);
            }
            if (ValidSjisLength(text) != text.size()) {
                notCp932.names.emplace_back(value.tag);
            }
        }
        for (Message* note : {&fullWidth, &notCp932}) {
            if (!note->names.empty()) {
                notes.push_back(std::move(*note));
            }
        }
        if (contest_ == nullptr || contest_->Category().checkLog) {
            return notes;
        }
        const std::int32_t power = ParseLeadingInt(summary.Power);
        const int most = CategoryMost(contest_->rules, contest_->Category());
        if (contest_->rules.mostWatts > 0 && power > contest_->rules.mostWatts) {
            notes.push_back({.kind = MessageKind::SummaryPowerOverContest,
                             .count = power,
                             .other = contest_->rules.mostWatts});
        } else if (most > 0 && power > most) {
            notes.push_back({.kind = MessageKind::SummaryPowerOverCategory,
                             .count = power,
                             .other = most,
                             .text = contest_->Category().code});
        }
        return notes;
    }

    // Minutes from 30 December 1899 to 1 January 1970.
    static constexpr std::int64_t kUnixEpochMinute = 25569LL * 1440;

    // The columns as wide as their longest field and a blank, the narrowest
    // leaving room for the usual numbers (599 1001M); their heading ends
    // the head. A two-transmitter entry ends each line with its series, as
    // zLog writes it (TX#0, TX#1).
    void AddLogLines(TextPieces& pieces, const contest::Score& score) const {
        const bool series = contest_->Category().twoTransmitters;
        std::vector<std::string> multis;
        std::size_t band = 5, mode = 5, call = 11, sent = 9, rcvd = 10, multi = 6;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const LogLine& line = lines_[i];
            const contest::ContestQso& qso = qsos_[i];
            const contest::QsoScore& scored = score.qsos[i];
            multis.push_back(scored.multiplier.empty() ? "-" : scored.multiplier);
            band = std::max(band, line.band.size() + 1);
            mode = std::max(mode, qso.mode.size() + 1);
            call = std::max(call, qso.call.size() + 1);
            sent = std::max(sent, 4 + qso.sent.size() + 1);
            rcvd = std::max(rcvd, 4 + qso.rcvd.size() + 1);
            multi = std::max(multi, multis.back().size() + 1);
        }
        pieces.head += Column("DATE(JST)", 11) + Column("TIME", 6) + Column("BAND", band) +
                       Column("MODE", mode) + Column("CALLSIGN", call) + Column("SENTNo", sent) +
                       Column("RCVDNo", rcvd) + Column("Multi", multi) +
                       (series ? Column("PTS", 4) + "TX#" : "PTS") + std::string(kLineEnd);
        pieces.qsos.Reserve(lines_.size() * (11 + 6 + band + mode + call + sent + rcvd + multi + 4),
                            lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const LogLine& line = lines_[i];
            const contest::ContestQso& qso = qsos_[i];
            const CivilTime at = CivilOf(line.japanMinute);
            char date[16];
            char time[8];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", at.year, at.month, at.day);
            std::snprintf(time, sizeof time, "%02d:%02d", at.hour, at.minute);
            std::string text = Column(date, 11) + Column(time, 6) + Column(line.band, band) +
                               Column(JarlModeField(qso.mode), mode) + Column(qso.call, call) +
                               Column(Column(qso.sentRst, 4) + qso.sent, sent) +
                               Column(Column(qso.rcvdRst, 4) + qso.rcvd, rcvd) +
                               Column(multis[i], multi);
            const std::string points = std::to_string(score.qsos[i].points);
            text += series ? Column(points, 4) + "TX#" + std::to_string(qso.transmitter) : points;
            text += kLineEnd;
            pieces.qsos.Add(text);
        }
    }

    const ConversionSettings* settings_ = nullptr;
    const ChosenContest* contest_ = nullptr;
    std::chrono::system_clock::time_point now_;
    std::vector<LogLine> lines_;
    std::vector<contest::ContestQso> qsos_;
    std::vector<Message> summaryNotes_;
};

std::unique_ptr<LogFormat> MakeJarlFormat(QsoIdStart) {
    return std::make_unique<JarlFormat>();
}

}  // namespace

// Its row in the format table (log_format.cpp).
extern const LogFormatFacts kJarlFormat;
constexpr LogFormatFacts kJarlFormat{"JARL電子ログ",
                                     "TXT",
                                     "JARL e-log R2.1 (*.txt)",
                                     0,
                                     64,
                                     32,
                                     kTextModes,
                                     kTextModes,
                                     kTextModeNames,
                                     MakeJarlFormat,
                                     true,
                                     "jarl",
                                     JarlBandField,
                                     JarlModeField};

namespace {
JarlFormat::JarlFormat() : LogFormat(kJarlFormat) {}
}  // namespace

const LogFormatFacts& JarlElogFormat() {
    return kJarlFormat;
}

}  // namespace vardin
