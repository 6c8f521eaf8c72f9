// What a conversion with the current settings would write, found by the
// conversion's own record selection and record building, in memory and with
// no file touched: one compact row per QSO, the records it would leave out
// and why, the counts and the notes the run would give.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contest/score.h"
#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "convert/dupe_check.h"
#include "convert/log_format.h"
#include "convert/qso_period.h"
#include "formats/hamlog_access.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

// SkipReason: messages/message.h; its words: messages/japanese.h.
struct PreviewSkip {
    std::int32_t number;
    SkipReason reason;
    // Its date, time and call as HAMLOG stores them, where the record could
    // be read (else empty): in the preview's text store, as a QSO's.
    std::uint32_t text = 0;
    std::uint8_t dateLength = 0;
    std::uint8_t timeLength = 0;
    std::uint8_t callLength = 0;
};
static_assert(sizeof(PreviewSkip) <= 16);

// One QSO as the log gets it. Kept small (its texts live in the preview's
// one text store), so a million of them stay well under 200 bytes each.
struct PreviewQso {
    std::int64_t minute;  // QsoTime::minute, in the record's own zone
    std::int32_t number;  // HAMLOG's record number
    std::uint32_t text;   // where its texts start in the store
    std::uint8_t dateLength;
    std::uint8_t timeLength;
    std::uint8_t callLength;
    std::uint8_t sentLength;
    std::uint8_t rcvdLength;
    std::uint8_t freqLength;
    std::uint8_t modeLength;
    std::uint8_t bandLength;  // a text format's band field; none for zLog's
    std::uint8_t points;      // with a contest chosen: its points
    bool newMultiplier;       // and whether its received number is a new multiplier
    std::uint8_t band;        // zLog's band code as written
    std::uint8_t mode;        // zLog's mode code as written, in the log's format
    bool utc;
    // What the conversion noted (ConvertedQso), in one byte: bit 0 bandless,
    // 1 the call cut, 2 zLog 3 would get other codes, 3 to 7 zLog 3's band.
    std::uint8_t marks;

    QsoTime Time() const { return {minute, utc}; }
    bool Bandless() const { return (marks & 1) != 0; }
    bool CutCall() const { return (marks & 2) != 0; }
    bool ZlogsDiffer() const { return (marks & 4) != 0; }
    std::uint8_t Zlog3Band() const { return static_cast<std::uint8_t>(marks >> 3); }
    static std::uint8_t Marks(const ConvertedQso& qso) {
        return static_cast<std::uint8_t>((qso.bandless ? 1 : 0) | (qso.longCall ? 2 : 0) |
                                         (qso.zlogsDiffer ? 4 : 0) | (qso.zlog3Band & 0x1F) << 3);
    }
};
static_assert(sizeof(PreviewQso) <= 32);

// The texts of one QSO (Shift-JIS), views into the preview.
struct PreviewTexts {
    std::string_view date;  // as HAMLOG stores it, e.g. "2024/06/15"
    std::string_view time;  // with its zone mark, e.g. "21:00J"
    std::string_view call;  // as written
    std::string_view sent;
    std::string_view rcvd;
    std::string_view freq;  // the extended log's kHz text
    std::string_view mode;  // HAMLOG's mode text
    std::string_view band;  // a text format's band field (LogFormatFacts::bandField)
};

struct Preview {
    const LogFormatFacts* format = &DefaultLogFormat();
    std::int32_t zlogVersion = kZlogUnset;  // the settings' ZlogVersion
    std::int32_t recordCount = 0;           // the database's
    // The first and the last record of the database that hold a QSO time.
    std::optional<QsoTime> firstQso;
    std::optional<QsoTime> lastQso;
    // What the run would count, and its notes (to be said in Tense::Planned).
    WalkReport counts;
    std::vector<PreviewQso> qsos;
    std::vector<PreviewSkip> skipped;
    SjisString memo;  // as every QSO gets it; none in a text format's file
    // The record the run would stop on (its reason is the last skip), with
    // the error it would show.
    std::optional<std::int32_t> stopsAt;
    Message stopMessage;
    // Rows, counts and the first and last QSO go only as far as it got.
    bool cancelled = false;
    // The score of the QSOs for the settings' contest and category
    // (Score::qsos empty: each row holds its own), when one is chosen; or
    // why the contest or category cannot be used.
    std::optional<contest::Score> score;
    std::optional<Message> contestRefusal;
    // For a format written whole (LogFormatFacts::wholeText): the file the
    // run would write, its bytes as written (decoded only when shown), its
    // QSO pieces those of `qsos`, index for index. Where the run
    // would write none, `fileRefusal` says what it refuses the settings for,
    // or `stopsAt` the record it stops on; with neither, it keeps no QSO.
    // None once the preview is cancelled.
    std::optional<TextPieces> file;
    std::optional<Message> fileRefusal;

    PreviewTexts Texts(const PreviewQso& qso) const;
    // A skipped record's date, time and call; its other texts are empty.
    PreviewTexts Texts(const PreviewSkip& skip) const;
    // The memory its rows and texts hold.
    std::size_t Bytes() const {
        return qsos.capacity() * sizeof(PreviewQso) + skipped.capacity() * sizeof(PreviewSkip) +
               texts_.capacity() +
               (file ? file->head.capacity() + file->qsos.Bytes() + file->tail.capacity() : 0);
    }

private:
    friend class PreviewBuilder;
    std::string texts_;
};

// How a preview shows its progress and learns it is to stop.
class PreviewProgress : public PaceTarget {
public:
    // As ConversionWindow's: paced the same way as the run.
    void ShowProgress(std::int64_t /*number*/, std::int64_t /*lastNumber*/) override {}
    void ProcessPendingEvents() override {}
    virtual std::chrono::steady_clock::time_point PaceTime() const {
        return std::chrono::steady_clock::now();
    }
    // Asked before each record.
    virtual bool Cancelled() { return false; }
};

// The format a preview of these settings shows: that of the name the run
// will propose. With the name made automatically that is the default
// format, whatever the box holds; only the name's suffix counts, so the year
// the clock gives does not.
const LogFormatFacts& PreviewFormat(const ConversionSettings& settings);

// nullopt with `openCause` set when the database cannot be opened
// (CannotOpenDatabase makes the message). The format is `format`, or where
// that is null PreviewFormat's; `now` is the day of writing a text format's
// file tells.
std::optional<Preview> BuildPreview(
    const ConversionSettings& settings, HamlogAccess& library, PreviewProgress& progress,
    Cause* openCause = nullptr, const LogFormatFacts* format = nullptr,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The first and last record numbers of the whole database whose QSO time
// falls inside `period`; nullopt when none does, the database cannot be
// opened or the search is cancelled. `openCause` tells the database that
// could not be opened (its kind is CauseKind::None once it was).
struct RecordNumbers {
    std::int32_t first;
    std::int32_t last;
};
std::optional<RecordNumbers> RecordsInPeriod(const SjisString& databasePath, HamlogAccess& library,
                                             const QsoPeriod& period, PreviewProgress& progress,
                                             Cause* openCause = nullptr);

// The duplicates among the preview's QSOs, as zLog marks them on opening
// the file (dupe_check.h); one mark per QSO, in the preview's order.
DupeFindings FindDupes(const Preview& preview);
// The note on them, told beside the run's notes; nullopt when there are none.
std::optional<Message> DupeNote(const DupeFindings& dupes);

// What the problem column says of a QSO, in this order: its duplicate mark
// (`mark` may be null), the call cut, no band (with the band zLog shows it
// on), zLog 3's codes where ZlogVersion is unset and they differ. A skipped
// record's problem is its SkipReason.
std::vector<Message> QsoProblems(const Preview& preview, const PreviewQso& qso,
                                 const DupeMark* mark);

// The band and mode columns of a QSO: what its format writes for it, in
// UTF-8; for zLog's formats, zLog's names of its codes.
Utf8String BandShown(const Preview& preview, const PreviewQso& qso);
Utf8String ModeShown(const Preview& preview, const PreviewQso& qso);

// A QSO time in HAMLOG's own way of showing it, e.g. "2024/06/15 21:00J".
Utf8String QsoTimeText(const QsoTime& time);

// The table as tab-separated UTF-8 text: the header line, then one line per
// row (a QSO, or a record left out), the problem column last as the caller
// words it.
Utf8String PreviewTsvHeader();
Utf8String PreviewTsvLine(const Preview& preview, const PreviewQso& qso, const Utf8String& problem);
Utf8String PreviewTsvLine(const Preview& preview, const PreviewSkip& skip,
                          const Utf8String& problem);

// The rows of the table in record order: a QSO's index into `qsos`, or a
// skipped record's as ~index into `skipped`.
std::vector<std::int32_t> PreviewRows(const Preview& preview);

}  // namespace vardin
