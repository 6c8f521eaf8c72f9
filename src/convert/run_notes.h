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
#include "formats/hamlog_reader.h"
#include "text/bytes.h"

namespace vardin {

// Reads the records from `first` to `last` that lie after the `declared`
// count (dbf_rcount), which the library answers apart while the file holds
// them whole: HAMLOG writes the count when it closes the table, so these are
// its newest QSOs. Counts them into `run` (pastCount, firstPastCount);
// deleted ones among them are passed over, damaged ones passed over and
// counted (damagedPastCount), the file's end ends the scan.
void NoteRecordsPastCount(HamlogReader& reader, std::int32_t declared, std::int32_t first,
                          std::int32_t last, RunResult& run);

// Counts one more record of a kind, keeping its HAMLOG record number among
// the first ones a note names (five).
void NoteRecord(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number);

// What the QSOs written hold that zLog reads its own way. Each count comes
// with the first HAMLOG record numbers of its kind, so that a note can name
// them for the user to find in HAMLOG.
struct QsoTally {
    std::int32_t utc = 0;    // times marked "U"
    std::int32_t japan = 0;  // times marked "J"
    std::int32_t bandless = 0;
    std::int32_t cutCalls = 0;     // calls longer than zLog's 12 bytes
    std::int32_t zloModeFive = 0;  // .ZLO mode code 5: FT4 to current zLog
    std::vector<std::int32_t> firstUtc;
    std::vector<std::int32_t> firstJapan;
    std::vector<std::int32_t> firstBandless;
    std::vector<std::int32_t> firstCutCall;

    // One QSO record as written from HAMLOG record `recordNumber`, with the
    // fields it was made from.
    void Add(const HamlogRecordFields& fields, std::span<const std::uint8_t> record, LogKind kind,
             std::int32_t recordNumber);
};

// The text of the line that tells how many QSOs of one run are in UTC and how
// many in Japan time, naming the records of the smaller group (on a tie, the
// group that starts later), or nullopt when they are not mixed.
std::optional<Utf8String> MixedTimeZonesMessage(const QsoTally& tally);

// The lines for a run whose counts `run` holds, with `sjisMemo` (as written)
// in each QSO. Every line about particular records names how many and the
// first of their HAMLOG record numbers.
// The line for a run that wrote `converted` QSOs under the first start's own
// call sign "MY CALL", a placeholder the user may not have noticed: the header
// carries it as it is. nullopt when it does not apply.
std::optional<Utf8String> PlaceholderCallNote(std::int32_t converted, std::string_view sjisMyCall);

// The line for a run that wrote `converted` QSOs with a fixed sent number
// that its first column and number of columns cut: the text typed and the
// part every QSO got. nullopt when it does not apply.
std::optional<Utf8String> CutFixedSentNote(std::int32_t converted,
                                           const ConversionSettings& settings);

std::vector<Utf8String> AfterRunNotes(const RunResult& run, const QsoTally& tally,
                                      std::string_view sjisMemo, LogKind kind);

}  // namespace vardin
