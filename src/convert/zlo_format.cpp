// zLog's .ZLO log: 256-byte records, five mode codes and "other", and a memo
// zLog reads its own way when it loads the file.
#include <string>

#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/zlo_body.h"
#include "formats/zlo_record.h"
#include "text/bytes.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// Older zLog knew only these five and "anything else".
constexpr ModeRow kModes[] = {{"CW", 0}, {"SSB", 1}, {"FM", 2}, {"AM", 3}, {"RTTY", 4}};
constexpr std::uint8_t kOtherMode = 5;
// Current zLog shows "anything else" as FT4.
constexpr std::string_view kModeNames[] = {"CW", "SSB", "FM", "AM", "RTTY", "FT4"};

// What zLog makes of a .ZLO memo as it loads it: the text between the first
// "(" and the next ")" becomes the frequency and only what follows the ")"
// stays; "*" forces the QSO; the QSL marks are cut out and set its flags.
void AddMemoNotes(std::string_view sjisMemo, std::vector<Message>& notes) {
    // zLog reads the memo as Unicode text, so it is looked at as such.
    const Utf8String memo = SjisToUtf8Lossy(sjisMemo);
    const std::size_t open = memo.find('(');
    const std::size_t close = open == Utf8String::npos ? open : memo.find(')', open + 1);
    if (close != Utf8String::npos) {
        notes.push_back({.kind = MessageKind::MemoFrequency,
                         .text = memo.substr(0, close + 1),
                         .otherText = memo.substr(open + 1, close - open - 1)});
    }
    if (memo.find('*') != Utf8String::npos) {
        notes.push_back({.kind = MessageKind::MemoForced});
    }
    const struct {
        std::string_view mark;
        MessageKind note;
    } marks[] = {
        {"PSE QSL", MessageKind::MemoQslWanted},
        {"NO QSL", MessageKind::MemoNoQsl},
        {"-DUPE-", MessageKind::MemoDupe},
    };
    for (const auto& mark : marks) {
        if (memo.find(mark.mark) != Utf8String::npos) {
            notes.push_back({.kind = mark.note});
        }
    }
}

class ZloFormat final : public LogFormat {
public:
    explicit ZloFormat(QsoIdStart ids);

    std::span<const std::uint8_t> Header(const ConversionSettings& settings) override {
        header_ = BuildHeaderRecord(settings.MyCall, settings.ContestName);
        return header_;
    }
    std::span<const std::uint8_t> Encode(const ConvertedQso& qso) override {
        record_.fill(0);
        PutZloBody(record_, qso, Facts().ModesFor(qso.zlogVersion), ids_.Next(qso.txNumber));
        return record_;
    }
    std::optional<std::size_t> CountAt() const override { return std::nullopt; }

    void Count(const ConvertedQso& qso) override {
        otherModes_ += Facts().modes.Code(qso.mode) == kOtherMode ? 1 : 0;
    }
    void AddNotes(std::vector<Message>& notes, std::int32_t converted,
                  std::string_view sjisMemo) const override {
        if (otherModes_ > 0) {
            notes.push_back({.kind = MessageKind::ZloOtherModes, .count = otherModes_});
        }
        if (converted > 0) {
            AddMemoNotes(sjisMemo, notes);
        }
    }

private:
    ZloRecord header_{};
    ZloRecord record_{};
    QsoIds ids_;
    std::int32_t otherModes_ = 0;  // FT4 to current zLog
};

std::unique_ptr<LogFormat> MakeZloFormat(QsoIdStart ids) {
    return std::make_unique<ZloFormat>(ids);
}

}  // namespace

// Its row in the format table (log_format.cpp).
extern const LogFormatFacts kZloFormat;
constexpr LogFormatFacts kZloFormat{".ZLO",
                                    "ZLO",
                                    "zLOG Log files (*.zlo)",
                                    kZloRecordSize,
                                    zlo::kCallSignRoom,
                                    zlo::kNumberRoom,
                                    {kModes, kOtherMode},
                                    {kModes, kOtherMode},  // zLog 3 reads a .ZLO's codes alike
                                    kModeNames,
                                    MakeZloFormat};

namespace {
ZloFormat::ZloFormat(QsoIdStart ids) : LogFormat(kZloFormat), ids_(ids) {}
}  // namespace

}  // namespace vardin
