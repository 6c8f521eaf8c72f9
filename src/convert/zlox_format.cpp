// zLog's extended .ZLOX log: 384-byte records that start with the .ZLO
// fields, current zLog's mode codes, the frequency as text, and the count of
// QSO records in the header, kept right with every record.
#include <cstring>
#include <string>

#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/zlo_body.h"
#include "formats/zlo_record.h"
#include "formats/zlox_record.h"
#include "hamlog50/little_endian.h"

namespace vardin {
namespace {

constexpr ModeRow kModes[] = {{"CW", 0},   {"SSB", 1}, {"FM", 2}, {"AM", 3},
                              {"RTTY", 4}, {"FT4", 5}, {"FT8", 6}};
constexpr std::uint8_t kOtherMode = 7;
// zLog 3 adds DV (D-STAR's digital voice) as code 8; zLog 2's table ends at 7.
constexpr ModeRow kZlog3Modes[] = {{"CW", 0},   {"SSB", 1}, {"FM", 2},  {"AM", 3},
                                   {"RTTY", 4}, {"FT4", 5}, {"FT8", 6}, {"DV", 8}};
constexpr std::string_view kModeNames[] = {"CW",  "SSB", "FM",    "AM", "RTTY",
                                           "FT4", "FT8", "Other", "DV"};

class ZloxFormat final : public LogFormat {
public:
    explicit ZloxFormat(QsoIdStart ids);

    std::span<const std::uint8_t> Header(const ConversionSettings& settings) override {
        header_.fill(0);
        PutHeaderFields(header_, settings.MyCall, settings.ContestName);
        std::memcpy(header_.data() + zlox::kMagic, "ZLOX", 4);
        // The writer brings the count up to date with every record.
        little_endian::Store32(header_.data() + zlox::kCount, 0);
        return header_;
    }
    std::span<const std::uint8_t> Encode(const ConvertedQso& qso) override {
        record_.fill(0);
        PutZloBody(record_, qso, Facts().ModesFor(qso.zlogVersion), ids_.Next(qso.txNumber));
        PutShortString(record_, zlox::kFreq, zlox::kFreqRoom, FrequencyKhzText(qso.frequency));
        return record_;
    }
    std::optional<std::size_t> CountAt() const override { return zlox::kCount; }

private:
    std::array<std::uint8_t, kZloxRecordSize> header_{};
    std::array<std::uint8_t, kZloxRecordSize> record_{};
    QsoIds ids_;
};

std::unique_ptr<LogFormat> MakeZloxFormat(QsoIdStart ids) {
    return std::make_unique<ZloxFormat>(ids);
}

}  // namespace

// Its row in the format table (log_format.cpp).
extern const LogFormatFacts kZloxFormat;
constexpr LogFormatFacts kZloxFormat{".ZLOX",
                                     "ZLOX",
                                     "zLOG Extended Log files (*.zlox)",
                                     kZloxRecordSize,
                                     zlo::kCallSignRoom,
                                     zlo::kNumberRoom,
                                     {kModes, kOtherMode},
                                     {kZlog3Modes, kOtherMode},
                                     kModeNames,
                                     MakeZloxFormat};

namespace {
ZloxFormat::ZloxFormat(QsoIdStart ids) : LogFormat(kZloxFormat), ids_(ids) {}
}  // namespace

}  // namespace vardin
