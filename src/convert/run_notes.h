// What the user is told after a run (or a preview) about the file: what zLog
// will show differently from HAMLOG, and what HAMLOG records were not there
// to convert. One message each; none when nothing applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/log_format.h"
#include "convert/record_walk.h"
#include "formats/hamlog_reader.h"
#include "messages/message.h"

namespace vardin {

// Reads the records from `first` to `last` that lie after the `declared`
// count (dbf_rcount), which the library answers apart while the file holds
// them whole: HAMLOG writes the count when it closes the table, so these are
// its newest QSOs. Counts them into `counts` (pastCount, firstPastCount);
// deleted ones among them are passed over, damaged ones passed over and
// counted (damagedPastCount), the file's end ends the scan. A file that ends
// before the count its header declares ends it too, told in `cutShort`.
void NoteRecordsPastCount(HamlogReader& reader, std::int32_t declared, std::int32_t first,
                          std::int32_t last, RecordCounts& counts);

// How many QSOs are in UTC and how many in Japan time, naming the records of
// the smaller group (on a tie, the group that starts later); nullopt when
// they are not mixed.
std::optional<Message> MixedTimeZonesNote(const QsoTally& tally);

// For `converted` QSOs under the first start's own call sign "MY CALL", a
// placeholder the user may not have noticed: the header carries it as it
// is. nullopt when it does not apply.
std::optional<Message> PlaceholderCallNote(std::int32_t converted, std::string_view sjisMyCall);

// For `converted` QSOs with a fixed sent number that its first column and
// number of columns cut: the text typed and the part every QSO got. nullopt
// when it does not apply.
std::optional<Message> CutFixedSentNote(std::int32_t converted, const ConversionSettings& settings);

// Every note of a walk that ended: the records not there to convert, what
// zLog shows differently, the format's own notes (`sjisMemo` as each QSO got
// it), the placeholder call sign and the cut fixed sent number. Each note
// about particular records names how many and the first of their HAMLOG
// record numbers.
std::vector<Message> RunNotes(const RecordCounts& counts, const QsoTally& tally,
                              const LogFormat& format, std::string_view sjisMemo,
                              const ConversionSettings& settings);

}  // namespace vardin
