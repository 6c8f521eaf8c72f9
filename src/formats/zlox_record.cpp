/*
 * Builds extended records by widening finished .ZLO records and then overwriting or adding the
 * fields that differ. A QSO record gets its own mode code and the frequency as kHz text; a header
 * gets the magic text and the record count. Widening has to come first, as it copies over the
 * first 256 bytes.
 */
#include "formats/zlox_record.h"

#include <algorithm>

#include "formats/frequency_text.h"
#include "hamlog50/little_endian.h"
#include "text/bytes.h"

namespace vardin {
namespace {

ZloxRecord Widen(const ZloRecord& record) {
    // Zeroed by the braces, so bytes 256 to 383 stay 0 until a field is put there.
    ZloxRecord wide{};
    std::copy(record.begin(), record.end(), wide.begin());
    return wide;
}

}  // namespace

bool IsExtendedLogName(std::string_view sjisPath) {
    constexpr std::string_view kExtension = ".ZLOX";
    // The length is tested first: for a shorter path the subtraction would wrap and substr would
    // throw.
    return sjisPath.size() >= kExtension.size() &&
           UpperCase(sjisPath.substr(sjisPath.size() - kExtension.size())) == kExtension;
}

std::uint8_t ExtendedModeCode(std::string_view sjisMode) {
    const SjisString mode = TrimRight(UpperCase(sjisMode));
    static constexpr std::string_view kModes[] = {"CW", "SSB", "FM", "AM", "RTTY", "FT4", "FT8"};
    // The position in the table is the code, so the order must not change: "FT4" gives 5, and a
    // mode not listed gives 7.
    for (std::uint8_t code = 0; code < std::size(kModes); ++code) {
        if (mode == kModes[code]) {
            return code;
        }
    }
    return 7;
}

ZloxRecord BuildExtendedRecord(const ZloRecord& qso, std::string_view sjisMode,
                               std::string_view sjisFreq) {
    ZloxRecord record = Widen(qso);
    record[zlo::kMode] = ExtendedModeCode(sjisMode);
    // Empty when the text gives no usable frequency; the length byte is then 0.
    const std::string khz = FrequencyKhzText(sjisFreq, zlox::kFreqRoom);
    record[zlox::kFreq] = static_cast<std::uint8_t>(khz.size());
    std::copy(khz.begin(), khz.end(), record.begin() + zlox::kFreq + 1);
    return record;
}

ZloxRecord BuildExtendedHeader(const ZloRecord& header, std::int32_t qsoCount) {
    ZloxRecord record = Widen(header);
    constexpr std::string_view kMagicText = "ZLOX";
    // Bytes 0 to 3, with the count in 4 to 7: together they take the place of a QSO record's date
    // and time, just before the call sign at 8.
    std::copy(kMagicText.begin(), kMagicText.end(), record.begin() + zlox::kMagic);
    PutInt32(record.data(), zlox::kCount, qsoCount);
    return record;
}

void PutInt32(std::uint8_t* bytes, std::size_t offset, std::int32_t value) {
    little_endian::Store32(bytes + offset, static_cast<std::uint32_t>(value));
}

}  // namespace vardin
