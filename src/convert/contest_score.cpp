#include "convert/contest_score.h"

#include "contest/contest_files.h"
#include "messages/message.h"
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
    const SjisString folder =
        settings.DatabasePath.empty() ? SjisString() : FolderPart(settings.DatabasePath);
    return contest::ContestFolders(folder.empty() ? std::filesystem::path()
                                                  : std::filesystem::path(folder));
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
    return ChosenContest{std::move(*rules), index};
}

std::string_view JarlBandName(std::uint8_t zlogBand) {
    static constexpr std::string_view kNames[] = {"1.9",  "3.5",  "7",    "10",   "14",  "18",
                                                  "21",   "24",   "28",   "50",   "144", "430",
                                                  "1200", "2400", "5600", "10.1G"};
    return zlogBand < std::size(kNames) ? kNames[zlogBand] : std::string_view();
}

contest::Score ScorePreview(const Preview& preview, const ChosenContest& chosen) {
    std::vector<contest::ContestQso> qsos;
    qsos.reserve(preview.qsos.size());
    for (const PreviewQso& row : preview.qsos) {
        const PreviewTexts texts = preview.Texts(row);
        contest::ContestQso qso;
        qso.record = row.number;
        qso.minute = row.minute;
        qso.utc = row.utc;
        qso.band = std::string(JarlBandName(row.band));
        // HAMLOG's own mode, which a log format may not have (D-STAR's DV).
        qso.mode = Trimmed(texts.mode);
        for (char& c : qso.mode) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        qso.call = Trimmed(texts.call);
        qso.sentRst = std::to_string(row.sentRst);
        qso.rcvdRst = std::to_string(row.rcvdRst);
        qso.sent = Trimmed(texts.sent);
        qso.rcvd = Trimmed(texts.rcvd);
        qsos.push_back(std::move(qso));
    }
    return contest::ScoreLog(chosen.rules, chosen.Category(), qsos);
}

}  // namespace vardin
