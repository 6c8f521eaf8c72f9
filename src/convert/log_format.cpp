#include "convert/log_format.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

#include "formats/zlo_record.h"
#include "formats/zlox_record.h"
#include "hamlog50/frequency.h"
#include "hamlog50/little_endian.h"
#include "text/bytes.h"

namespace vardin {
namespace {

// The frequency in whole tenths of a kHz (100 Hz), cut; nullopt when the
// text is no frequency or too large for one.
std::optional<std::uint64_t> TenthsOfKhz(std::string_view text) {
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(text);
    if (!number || number->wholeTooLarge) {
        return std::nullopt;
    }
    // The whole part shifted by the unit, then the fraction's digits down to
    // that place.
    const auto digits = static_cast<std::size_t>(number->exponent - 2);
    std::uint64_t tenths = number->whole;
    for (std::size_t digit = 0; digit < digits; ++digit) {
        tenths *= 10;
        if (digit < number->fraction.size()) {
            tenths += static_cast<std::uint64_t>(number->fraction[digit] - '0');
        }
    }
    return tenths;
}

constexpr std::int32_t kTopBand = 15;  // zLog's "10 GHz & up"

class ZloFormat final : public LogFormat {
public:
    explicit ZloFormat(QsoIdStart ids) : LogFormat(LogFormatOf(LogKind::Zlo)), ids_(ids) {}

    std::span<const std::uint8_t> Header(const ConversionSettings& settings) override {
        record_ = BuildHeaderRecord(settings.MyCall, settings.ContestName);
        return record_;
    }
    std::span<const std::uint8_t> Qso(const HamlogRecordFields& fields, const RecordRules& rules,
                                      std::int32_t serial, const BandLookup& band) override {
        record_.fill(0);
        PutQsoFields(record_, fields, rules, serial, band, LogKind::Zlo);
        PutInt32(record_, zlo::kQsoId, ids_.Next(rules.txNumber));
        return record_;
    }
    std::optional<std::size_t> CountAt() const override { return std::nullopt; }

private:
    ZloRecord record_{};
    QsoIds ids_;
};

class ZloxFormat final : public LogFormat {
public:
    explicit ZloxFormat(QsoIdStart ids) : LogFormat(LogFormatOf(LogKind::Zlox)), ids_(ids) {}

    std::span<const std::uint8_t> Header(const ConversionSettings& settings) override {
        record_.fill(0);
        PutHeaderFields(record_, settings.MyCall, settings.ContestName);
        std::memcpy(record_.data() + zlox::kMagic, "ZLOX", 4);
        // The writer brings the count up to date with every record.
        little_endian::Store32(record_.data() + zlox::kCount, 0);
        return record_;
    }
    std::span<const std::uint8_t> Qso(const HamlogRecordFields& fields, const RecordRules& rules,
                                      std::int32_t serial, const BandLookup& band) override {
        record_.fill(0);
        PutQsoFields(record_, fields, rules, serial, band, LogKind::Zlox);
        PutInt32(record_, zlo::kQsoId, ids_.Next(rules.txNumber));
        const std::string khz = FrequencyKhzText(fields.Freq);
        PutShortString(record_, zlox::kFreq, zlox::kFreqRoom, khz);
        return record_;
    }
    std::optional<std::size_t> CountAt() const override { return zlox::kCount; }

private:
    std::array<std::uint8_t, kZloxRecordSize> record_{};
    QsoIds ids_;
};

}  // namespace

const LogFormatFacts& LogFormatOf(LogKind kind) {
    for (const LogFormatFacts& format : kLogFormats) {
        if (format.kind == kind) {
            return format;
        }
    }
    return kDefaultLogFormat;
}

const LogFormatFacts& LogFormatNamed(std::string_view sjisPath) {
    for (const LogFormatFacts& format : kLogFormats) {
        const std::string extension = "." + std::string(format.suffix);
        if (sjisPath.size() >= extension.size() &&
            UpperCase(sjisPath.substr(sjisPath.size() - extension.size())) == extension) {
            return format;
        }
    }
    return kDefaultLogFormat;
}

std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes) {
    const std::optional<std::uint64_t> tenths = TenthsOfKhz(text);
    if (!tenths || *tenths == 0) {
        return {};
    }
    std::string khz = std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10);
    if (khz.size() > maxBytes) {
        return {};
    }
    return khz;
}

bool IsBandless(std::int32_t band, std::string_view frequency) {
    if (band != kTopBand) {
        return false;
    }
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(frequency);
    return !number || !hamlog50::BandInPlan(*number);
}

QsoIdStart RandomQsoIdStart() {
    std::random_device device;
    std::uniform_int_distribution<std::int32_t> serial(0, 9999);
    std::uniform_int_distribution<std::int32_t> random(0, 99);
    return QsoIdStart{serial(device), random(device)};
}

std::int32_t QsoIds::Next(std::int32_t txNumber) {
    const std::int32_t id = txNumber * 100'000'000 + serial_ * 10'000 + random_ * 100;
    if (++serial_ == 10000) {
        serial_ = 0;
        random_ = (random_ + 1) % 100;
    }
    return id;
}

std::unique_ptr<LogFormat> LogFormatFor(const LogFormatFacts& format, QsoIdStart ids) {
    if (format.kind == LogKind::Zlox) {
        return std::make_unique<ZloxFormat>(ids);
    }
    return std::make_unique<ZloFormat>(ids);
}

std::unique_ptr<LogFormat> LogFormatFor(std::string_view sjisOutputPath, QsoIdStart ids) {
    return LogFormatFor(LogFormatNamed(sjisOutputPath), ids);
}

}  // namespace vardin
