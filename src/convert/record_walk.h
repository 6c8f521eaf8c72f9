// The one walk over a range of HAMLOG records that the conversion run and the
// preview share: it selects the records (range, search word, period),
// converts each kept one into a converted QSO and tallies what the notes
// tell. Its callers differ only in what they do with a QSO: the run has the
// format encode and writes it, the preview keeps a compact row.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/run_pacer.h"
#include "formats/conversion_settings.h"
#include "formats/hamlog_reader.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

// How many record numbers a note names of each kind.
inline constexpr std::size_t kNamedRecords = 5;

// Counts one more record of a kind, keeping its HAMLOG record number among
// the first ones a note names.
void NoteRecord(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number);

// The records of a range, by what became of them.
struct RecordCounts {
    std::int32_t converted = 0;  // QSO records kept (written, or would be)
    // Records of the range that were not kept, by why.
    std::int32_t skippedBySearch = 0;
    std::int32_t deleted = 0;
    std::int32_t unreadable = 0;
    std::int32_t missing = 0;
    // Whole, live records of the range after the count the header declares
    // (HAMLOG still has the table open): told, not converted.
    std::int32_t pastCount = 0;
    // Damaged records among them, passed over to count the whole ones after.
    std::int32_t damagedPastCount = 0;
    std::int32_t outsidePeriod = 0;  // left out by the settings' period
    // The file holds fewer records than its header declares and the range
    // reaches past them: the declared count, and whether the file ends inside
    // the record after the whole ones.
    std::optional<HamlogReader::Shortfall> cutShort;
    // The first few record numbers of the unreadable, missing and past-count ones.
    std::vector<std::int32_t> firstUnreadable;
    std::vector<std::int32_t> firstMissing;
    std::vector<std::int32_t> firstPastCount;
};

// What a walk that ended found: its counts, and every note it gives (what
// the user should know about the file; empty when nothing applies).
// The counts a summary message tells.
inline SkipCounts SkipsOf(const RecordCounts& counts) {
    return {counts.converted, counts.skippedBySearch, counts.outsidePeriod,
            counts.deleted,   counts.unreadable,      counts.missing};
}

struct WalkReport : RecordCounts {
    std::vector<Message> notes;
};

// What the QSOs kept hold that zLog reads its own way. Each count comes with
// the first HAMLOG record numbers of its kind, so that a note can name them
// for the user to find in HAMLOG.
struct QsoTally {
    std::int32_t utc = 0;    // times marked "U"
    std::int32_t japan = 0;  // times marked "J"
    std::int32_t bandless = 0;
    std::int32_t cutCalls = 0;     // calls longer than zLog's 12 bytes
    std::int32_t zlogsDiffer = 0;  // ConvertedQso::zlogsDiffer
    std::int32_t badSeries = 0;    // ConvertedQso::badSeries
    std::vector<std::int32_t> firstUtc;
    std::vector<std::int32_t> firstJapan;
    std::vector<std::int32_t> firstBandless;
    std::vector<std::int32_t> firstCutCall;
    std::vector<std::int32_t> firstZlogsDiffer;
    std::vector<std::int32_t> firstBadSeries;

    // One QSO kept.
    void Add(const ConvertedQso& qso);
};

// The range of record numbers a run looks at, from RecordStart and RecordEnd:
// each raised to 1 at least, and the two swapped when the start is greater.
struct RecordSpan {
    std::int32_t first;
    std::int32_t last;
};
RecordSpan RecordRange(const ConversionSettings& settings);

// Whether the run's search keeps a record (`upperWord`: the search word
// upper-cased once).
bool KeptBySearch(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields);

// What a caller of the walk does with its records.
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    // Where the walk's paced progress goes, and the clock it is paced by.
    virtual PaceTarget& Pace() = 0;
    virtual std::chrono::steady_clock::time_point PaceTime() const = 0;
    // Asked before each record: true ends the walk there.
    virtual bool StopRequested() = 0;
    // A record of the range that gives no QSO; `fields` are its own where it
    // could be read, else nullptr. The record the walk stops on (BadDate,
    // BadTime) comes here before its error is thrown.
    virtual void Skipped(std::int32_t /*number*/, SkipReason /*reason*/,
                         const HamlogRecordFields* /*fields*/) {}
    // Before the first record is built, once the walk has one to keep;
    // false ends the walk (the run's file could not be made).
    virtual bool Begin() { return true; }
    // A record converted, its texts valid until the next call; false ends
    // the walk (it could not be kept).
    virtual bool Keep(const ConvertedQso& qso) = 0;
    // Whether the window's events are processed after every record kept
    // (the run, which works on the window's thread).
    virtual bool YieldsAfterEachRecord() const { return false; }
};

enum class WalkEnd {
    Walked,   // every record of the range looked at
    Stopped,  // StopRequested
    Refused,  // Keep returned false
};

// The walk over the records of `settings`' range in `reader`, each kept one
// converted and counted, by the walk and by `format` (its own notes). A
// record whose date or time cannot be converted ends it with the
// ConversionError of ConvertRecord, which names the record; what was counted
// up to there stays.
class RecordWalk {
public:
    RecordWalk(HamlogReader& reader, const ConversionSettings& settings, LogFormat& format)
        : reader_(reader), settings_(settings), format_(format), rules_(settings) {}

    WalkEnd Run(RecordVisitor& visitor);

    // The counts so far and every note of them (RunNotes).
    WalkReport Report() const;

private:
    HamlogReader& reader_;
    const ConversionSettings& settings_;
    LogFormat& format_;
    const RecordRules rules_;
    RecordCounts counts_;
    QsoTally tally_;
};

}  // namespace vardin
