// The log file a run writes, in the format its name chooses: zLog's .ZLO
// (256-byte records) or its extended .ZLOX (384-byte records). Everything the
// extended format adds lives here: its name, its header with the count of QSO
// records, its frequency text, and the count kept right however a run ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/conversion_settings.h"
#include "convert/convert_record.h"
#include "convert/log_writer.h"
#include "formats/hamlog_context.h"

namespace vardin {

inline constexpr std::size_t kZloxRecordSize = 384;

namespace zlox {
inline constexpr std::size_t kMagic = 0;   // header: "ZLOX"
inline constexpr std::size_t kCount = 4;   // header: QSO records, signed 32-bit
inline constexpr std::size_t kFreq = 256;  // length byte, then the kHz text
inline constexpr std::size_t kFreqRoom = 10;
}  // namespace zlox

// Whether the output path names an extended log: its extension is ".ZLOX" in
// any case. No Shift-JIS trail byte is a ".", so the bytes can be compared.
bool IsExtendedLogName(std::string_view sjisPath);

// The .ZLOX frequency text from HAMLOG's frequency text, read by the same
// parser as the band check (hamlog50/frequency.h), as zLog writes its own: kHz
// with one decimal, cut (not rounded) to 100 Hz ("7012.0", "135.7"); empty
// when the text is no frequency, is below 100 Hz, or needs more than
// `maxBytes` bytes.
std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes = zlox::kFreqRoom);

// True when zLog counts a QSO of this band code and frequency text as
// "10 GHz & up" only because the frequency is in no band below it (the code
// for that band is also the one for no band at all).
bool IsBandless(std::int32_t band, std::string_view frequency);

// Where one run's QSO IDs start; chosen at random for every run.
struct QsoIdStart {
    std::int32_t serial = 0;  // 0 to 9999
    std::int32_t random = 0;  // 0 to 99
};
QsoIdStart RandomQsoIdStart();

// zLog's QSO IDs for the QSOs of one file, in its own form TT SSSS RR CC
// (decimal digits): TT the transmitter number, SSSS a counter going up by one
// a QSO, RR a random value going up by one each time SSSS wraps, CC (zLog's
// edit count) 00. All IDs of a file differ up to a million QSOs.
class QsoIds {
public:
    explicit QsoIds(QsoIdStart start)
        : serial_(start.serial % 10000), random_(start.random % 100) {}

    std::int32_t Next(std::int32_t txNumber);

private:
    std::int32_t serial_;
    std::int32_t random_;
};

// One run's maker of records: the header, then one record per QSO. The bytes
// it gives stay valid until its next call.
class LogFormat {
public:
    virtual ~LogFormat() = default;

    virtual LogKind Kind() const = 0;
    std::int32_t RecordSize() const {
        return static_cast<std::int32_t>(Kind() == LogKind::Zlox ? kZloxRecordSize
                                                                 : kZloRecordSize);
    }

    virtual std::span<const std::uint8_t> Header(const ConversionSettings& settings) = 0;
    // Throws DateError or TimeError as ConvertRecord does.
    virtual std::span<const std::uint8_t> Qso(const HamlogRecordFields& fields,
                                              const RecordRules& rules, std::int32_t serial,
                                              const BandLookup& band) = 0;
    // Where the file keeps the number of QSO records it holds, if it does:
    // the writer puts it there with every record, so the count is right
    // however the run or the program ends.
    virtual std::optional<std::size_t> CountAt() const = 0;
};

// The format the output's name chooses, its QSO IDs starting at `ids`.
std::unique_ptr<LogFormat> LogFormatFor(std::string_view sjisOutputPath,
                                        QsoIdStart ids = QsoIdStart{});

}  // namespace vardin
