/*
 * Picks the log format for an output path and holds the number and text work that formats can
 * share. A path's suffix is looked up in a constant table of facts, and the row found supplies the
 * function that makes the encoder. Frequency text is parsed anew by each function that needs it,
 * once to be spelled in kHz and twice to settle a band that the band code alone leaves open. The
 * state kept here lies in two small classes: a QSO ID counter that moves on with each call, and a
 * text with an index of where each QSO's lines end.
 */
#include "convert/log_format.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

#include "hamlog50/frequency.h"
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
    // An exponent of 6 gives four rounds: "7.012" runs 7, 70, 701, 7012, 70120, which is 7012.0
    // kHz. Missing fraction digits count as zeros, and digits past the last round are dropped,
    // which is the cut. The exponent must be at least 2, since the difference is held unsigned.
    for (std::size_t digit = 0; digit < digits; ++digit) {
        tenths *= 10;
        if (digit < number->fraction.size()) {
            tenths += static_cast<std::uint64_t>(number->fraction[digit] - '0');
        }
    }
    return tenths;
}

constexpr std::int32_t kTopBand = 15;  // zLog's "10 GHz & up"

}  // namespace

// The format table: one row per format, the default first.
extern const LogFormatFacts kZloFormat;       // zlo_format.cpp
extern const LogFormatFacts kZloxFormat;      // zlox_format.cpp
extern const LogFormatFacts kJarlFormat;      // jarl_format.cpp
extern const LogFormatFacts kCabrilloFormat;  // cabrillo_format.cpp
extern const LogFormatFacts kAdifFormat;      // adif_format.cpp
// The order carries meaning: row 0 is the default, and a suffix search stops at the first row that
// fits.
constexpr const LogFormatFacts* kLogFormats[] = {
    &kZloFormat, &kZloxFormat, &kJarlFormat, &kCabrilloFormat, &kAdifFormat,
};

std::span<const LogFormatFacts* const> LogFormats() {
    return kLogFormats;
}

const LogFormatFacts& DefaultLogFormat() {
    return *kLogFormats[0];
}

const LogFormatFacts& LogFormatNamed(std::string_view sjisPath) {
    for (const LogFormatFacts* format : kLogFormats) {
        const std::string extension = "." + std::string(format->suffix);
        // Only the path is upper-cased, so a row's suffix must be in capitals to match: "log.txt"
        // ends in ".TXT". The size test comes first because the subtraction below it would wrap
        // for a shorter path.
        if (sjisPath.size() >= extension.size() &&
            UpperCase(sjisPath.substr(sjisPath.size() - extension.size())) == extension) {
            return *format;
        }
    }
    return DefaultLogFormat();
}

std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes) {
    const std::optional<std::uint64_t> tenths = TenthsOfKhz(text);
    if (!tenths || *tenths == 0) {
        return {};
    }
    std::string khz = std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10);
    // A text too long is given up whole, as one cut short would read as another frequency.
    if (khz.size() > maxBytes) {
        return {};
    }
    return khz;
}

std::int32_t ZlogBand(std::int32_t zlog2Band, std::string_view frequency,
                      std::int32_t zlogVersion) {
    // Only code 15 is ambiguous between the plans, so any other code passes unchanged. Text that
    // does not parse leaves 15 as it is.
    if (zlogVersion != kZlog3 || zlog2Band != kTopBand) {
        return zlog2Band;
    }
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(frequency);
    return number ? hamlog50::BandOf(*number, hamlog50::ZlogPlan::Zlog3) : kTopBand;
}

bool IsBandless(std::int32_t band, std::string_view frequency, std::int32_t zlogVersion) {
    if (band != kTopBand) {
        return false;
    }
    const std::optional<hamlog50::FrequencyNumber> number = hamlog50::ParseFrequencyText(frequency);
    // Text that is no frequency counts as being in no plan.
    const auto none = [&](hamlog50::ZlogPlan plan) {
        return !number || !hamlog50::BandInPlan(*number, plan);
    };
    switch (zlogVersion) {
        case kZlog2:
            return none(hamlog50::ZlogPlan::Zlog2);
        case kZlog3:
            return none(hamlog50::ZlogPlan::Zlog3);
        default:
            return none(hamlog50::ZlogPlan::Zlog2) || none(hamlog50::ZlogPlan::Zlog3);
    }
}

std::string_view BandName(std::uint8_t band, std::int32_t zlogVersion) {
    static constexpr std::string_view kNames[] = {"1.9M",  "3.5M",  "7M",    "10M", "14M",  "18M",
                                                  "21M",   "24M",   "28M",   "50M", "144M", "430M",
                                                  "1200M", "2400M", "5600M", "10G+"};
    static constexpr std::string_view kZlog3Names[] = {"10.1G", "10.4G", "24G", "47G",
                                                       "77G",   "135G",  "248G"};
    // Code 17 gives index 2, "24G". Code 15 is "10.1G" here but "10G+" for any other version, and
    // codes past 21 fall through to "?".
    if (zlogVersion == kZlog3 && band >= kTopBand &&
        band - kTopBand < static_cast<int>(std::size(kZlog3Names))) {
        return kZlog3Names[band - kTopBand];
    }
    return band < std::size(kNames) ? kNames[band] : std::string_view("?");
}

QsoIdStart RandomQsoIdStart() {
    std::random_device device;
    std::uniform_int_distribution<std::int32_t> serial(0, 9999);
    std::uniform_int_distribution<std::int32_t> random(0, 99);
    return QsoIdStart{serial(device), random(device)};
}

std::int32_t QsoIds::Next(std::int32_t txNumber) {
    // TX# 0-15 fit; the sum in 64 bits keeps any other number from
    // overflowing (it wraps, as C++ defines the narrowing).
    const auto id = static_cast<std::int32_t>(std::int64_t{txNumber} * 100'000'000 +
                                              std::int64_t{serial_} * 10'000 + random_ * 100);
    if (++serial_ == 10000) {
        serial_ = 0;
        random_ = (random_ + 1) % 100;
    }
    return id;
}

void QsoLines::Add(std::string_view lines) {
    // A file of 4 GiB would be a million times any real log's.
    if (text_.size() + lines.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the QSO lines outgrow their index");
    }
    text_.append(lines);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::string TextPieces::Whole() const {
    std::string whole;
    whole.reserve(head.size() + qsos.Text().size() + tail.size());
    return whole.append(head).append(qsos.Text()).append(tail);
}

std::unique_ptr<LogFormat> LogFormatFor(const LogFormatFacts& format, QsoIdStart ids) {
    // The caller owns the encoder. A maker may ignore `ids`, as the JARL one does.
    return format.make(ids);
}

std::unique_ptr<LogFormat> LogFormatFor(std::string_view sjisOutputPath, QsoIdStart ids) {
    return LogFormatFor(LogFormatNamed(sjisOutputPath), ids);
}

}  // namespace vardin
