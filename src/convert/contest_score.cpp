#include "convert/contest_score.h"

#include "messages/language.h"

#include <cstdio>

#include "contest/contest_files.h"
#include "convert/log_format.h"
#include "convert/text_log.h"
#include "messages/message.h"
#include "text/bytes.h"
#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {
namespace {

// A text of the log without blanks around it.
std::string Trimmed(std::string_view sjis) {
    sjis = TrimRightView(sjis);
    while (!sjis.empty() && sjis.front() == ' ') {
        sjis.remove_prefix(1);
    }
    return std::string(sjis);
}

}  // namespace

std::vector<std::filesystem::path> ContestFoldersFor(const ConversionSettings& settings) {
    // The file system's names are UTF-8; the settings' paths code page 932.
    const std::optional<Utf8String> folder = settings.DatabasePath.empty()
                                                 ? std::nullopt
                                                 : SjisToUtf8(FolderPart(settings.DatabasePath));
    return contest::ContestFolders(folder.value_or(Utf8String()));
}

std::optional<ChosenContest> ChooseContest(const ConversionSettings& settings,
                                           const std::vector<std::filesystem::path>& folders) {
    const std::string name(TrimRightView(settings.ContestRules));
    if (name.empty()) {
        return std::nullopt;
    }
    std::optional<contest::Contest> rules;
    try {
        rules = contest::LoadContest(name, folders);
    } catch (const contest::ContestFileError& error) {
        throw MessageError(Message{.kind = MessageKind::ContestFileWrong,
                                   .count = error.line(),
                                   .path = SjisToUtf8Lossy(error.file()),
                                   .text = error.what()});
    }
    if (!rules) {
        throw MessageError(
            Message{.kind = MessageKind::ContestNotFound, .text = SjisToUtf8Lossy(name)});
    }
    const std::string code(TrimRightView(settings.ContestCategory));
    const contest::Category* category = rules->FindCategory(code);
    if (category == nullptr) {
        throw MessageError(Message{.kind = MessageKind::CategoryNotFound,
                                   .text = SjisToUtf8Lossy(code),
                                   .otherText = SjisToUtf8Lossy(name)});
    }
    const std::size_t index = static_cast<std::size_t>(category - rules->categories.data());
    const std::int32_t coefficient = ParseLeadingInt(settings.Summary.FdCoeff);
    return ChosenContest{std::move(*rules), index, coefficient > 0 ? coefficient : 1};
}

std::string_view JarlBandName(std::uint8_t zlogBand) {
    // zLog 3's codes from 15 on name each band above 10 GHz; zLog 2's 15, every
    // band from 10 GHz up, is taken for the first of them.
    static constexpr std::string_view kNames[] = {
        "1.9", "3.5",  "7",    "10",   "14",    "18",    "21",  "24",  "28",  "50",   "144",
        "430", "1200", "2400", "5600", "10.1G", "10.4G", "24G", "47G", "77G", "135G", "248G"};
    return zlogBand < std::size(kNames) ? kNames[zlogBand] : std::string_view();
}

contest::ContestQso ContestQsoOf(const ConvertedQso& converted) {
    contest::ContestQso qso;
    qso.record = converted.number;
    qso.minute = converted.Minute();
    qso.utc = converted.zone == QsoZone::Utc;
    // JARL's bands above 10 GHz are bands of their own whichever zLog the
    // file is for: zLog 3's plan names them. A frequency that names no band
    // gives none (zLog's band 15 is only for its files): no band the
    // contest takes, so it scores nothing. One that zLog 2's "10 GHz & up"
    // takes (11 GHz) is no QSO without a band, which the conversion names,
    // but one on a band no JARL contest has: named as such by its frequency.
    qso.band = std::string(QsoBand(converted));
    if (qso.band.empty() && !converted.bandless) {
        qso.band = Trimmed(converted.frequency);
    }
    // HAMLOG's own mode, which a log format may not have (D-STAR's DV).
    qso.mode = Trimmed(converted.mode);
    for (char& c : qso.mode) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    qso.call = Trimmed(converted.call);
    qso.sentRst = std::to_string(converted.sentReport);
    qso.rcvdRst = std::to_string(converted.rcvdReport);
    qso.sent = Trimmed(converted.sentNumber);
    qso.rcvd = Trimmed(converted.rcvdNumber);
    qso.transmitter = converted.txNumber;
    return qso;
}

std::string MultiplierText(std::string_view rcvdNumber, bool newMultiplier) {
    return newMultiplier ? contest::SplitExchange(Trimmed(rcvdNumber)).code : std::string("-");
}

std::vector<Utf8String> ScoreTableLines(const contest::Score& score, Language language) {
    // The label padded to 8 columns of a terminal, a Japanese character taking two.
    const auto row = [](std::string_view label, std::int64_t qsos, std::int64_t points,
                        std::int64_t multipliers) {
        std::size_t width = 0;
        for (const char c : label) {
            const auto byte = static_cast<unsigned char>(c);
            width += byte < 0x80 ? 1 : (byte >= 0xE0 ? 2 : 0);
        }
        char numbers[80];
        std::snprintf(numbers, sizeof numbers, " %6lld %6lld %6lld", static_cast<long long>(qsos),
                      static_cast<long long>(points), static_cast<long long>(multipliers));
        return Utf8String(label) + std::string(width < 8 ? 8 - width : 0, ' ') + numbers;
    };
    std::vector<Utf8String> lines;
    lines.push_back(InLanguage(language, {.kind = MessageKind::ScoreHeading}));
    std::int64_t qsos = 0;
    for (const contest::BandScore& band : score.bands) {
        lines.push_back(row(band.band, band.qsos, band.points, band.multipliers));
        qsos += band.qsos;
    }
    lines.push_back(row(InLanguage(language, {.kind = MessageKind::ScoreTotalLabel}), qsos,
                        score.points, score.multipliers));
    if (score.coefficient != 1) {
        lines.push_back(InLanguage(
            language, {.kind = MessageKind::ScoreCoefficient, .count = score.coefficient}));
    }
    lines.push_back(InLanguage(language, {.kind = MessageKind::ScoreTotal, .count = score.total}));
    return lines;
}

}  // namespace vardin
