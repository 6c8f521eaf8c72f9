// What the user is told after a run about the file written: what zLog will
// show differently from HAMLOG, and what HAMLOG records were not there to
// convert. One line each, in Japanese (UTF-8); no line when nothing applies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "formats/hamlog_context.h"
#include "text/bytes.h"

namespace vardin {

// What the QSOs written hold that zLog reads its own way.
struct QsoTally {
    std::int32_t utc = 0;    // times marked "U"
    std::int32_t japan = 0;  // times marked "J"
    std::int32_t bandless = 0;
    std::int32_t zloModeFive = 0;  // .ZLO mode code 5: FT4 to current zLog

    // One QSO record as written, with the fields it was made from.
    void Add(const HamlogRecordFields& fields, std::span<const std::uint8_t> record, LogKind kind);
};

// The text of the line that tells how many QSOs of one run are in UTC and how
// many in Japan time, or nullopt when they are not mixed.
std::optional<Utf8String> MixedTimeZonesMessage(std::int32_t utcCount, std::int32_t japanCount);

// The lines for a run whose counts `run` holds, with `sjisMemo` (as written)
// in each QSO.
std::vector<Utf8String> AfterRunNotes(const RunResult& run, const QsoTally& tally,
                                      std::string_view sjisMemo, LogKind kind);

}  // namespace vardin
