/*
 * Walks a HAMLOG database with the conversion settings and keeps the outcome in memory as rows to
 * show, without writing a log file. BuildPreview opens the reader, runs a RecordWalk over it and
 * receives each kept or skipped record through KeepRows, which scores it, optionally encodes it
 * and hands it to PreviewBuilder. The builder appends the row's texts to one shared string and
 * stores only an offset and byte lengths, so the Texts functions must read them in the order they
 * were put. The remaining functions work on a finished Preview: band and mode names, duplicates,
 * problems, merged row order and tab-separated lines.
 */
#include "convert/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "convert/contest_score.h"
#include "convert/log_format.h"
#include "convert/record_walk.h"
#include "convert/run_notes.h"
#include "convert/run_pacer.h"
#include "convert/text_log.h"
#include "formats/hamlog_reader.h"
#include "formats/zlo_record.h"
#include "places/hamlog_database.h"
#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {

// Fills a preview; the only writer of its text store.
class PreviewBuilder {
public:
    explicit PreviewBuilder(Preview& preview) : preview_(preview) {}

    // Appends the texts back to back and notes their lengths. The order of the Put calls is a
    // contract with Preview::Texts, which finds each text by adding up the lengths before it: a
    // Put moved or added here must be matched there.
    void AddQso(const ConvertedQso& converted, const contest::QsoScore& score) {
        const LogFormatFacts& format = *preview_.format;
        PreviewQso qso{};
        qso.number = converted.number;
        qso.minute = converted.Minute();
        qso.utc = converted.zone == QsoZone::Utc;
        // The offset has to be taken before the first Put, while the end of the store is still
        // where this row begins.
        qso.text = static_cast<std::uint32_t>(preview_.texts_.size());
        qso.dateLength = Put(converted.date);
        qso.timeLength = Put(converted.time);
        // Call and numbers are cut to the format's own room, at a character boundary so that a
        // double-byte character is not split. The row thus holds the shortened text, not the full
        // one from the record.
        qso.callLength = Put(CutAtCharBoundaryView(converted.call, format.callRoom));
        qso.sentLength = Put(CutAtCharBoundaryView(converted.sentNumber, format.numberRoom));
        qso.rcvdLength = Put(CutAtCharBoundaryView(converted.rcvdNumber, format.numberRoom));
        // The extended log's own frequency text, made as its writer makes it;
        // a text format's in the same way, not cut to that record's room.
        qso.freqLength = Put(FrequencyKhzText(converted.frequency,
                                              format.wholeText ? kTextKhzRoom : zlox::kFreqRoom));
        qso.modeLength = Put(converted.mode);
        // A format without a band field stores no band text; BandShown then makes the name from
        // the band code instead.
        qso.bandLength = format.bandField != nullptr ? Put(format.bandField(converted)) : 0;
        qso.band = converted.band;
        qso.mode = format.ModesFor(converted.zlogVersion).Code(converted.mode);
        qso.marks = PreviewQso::Marks(converted);
        qso.points = static_cast<std::uint8_t>(score.points);
        qso.newMultiplier = !score.multiplier.empty();
        preview_.qsos.push_back(qso);
    }

    // A record left out; `fields` are its own where it could be read.
    void AddSkip(std::int32_t number, SkipReason reason, const HamlogRecordFields* fields) {
        // With `fields` null the offset and lengths are not set here, and the row consists of its
        // number and reason.
        PreviewSkip skip{number, reason};
        if (fields != nullptr) {
            skip.text = static_cast<std::uint32_t>(preview_.texts_.size());
            skip.dateLength = Put(TrimRightView(fields->Date));
            skip.timeLength = Put(TrimRightView(fields->Time));
            skip.callLength = Put(TrimRightView(fields->Call));
        }
        preview_.skipped.push_back(skip);
    }

private:
    // Returns the length actually stored, which has to fit the one-byte length fields: a text of
    // 300 bytes is stored as its first 255 and gives 255. Without the cut the cast would give 44
    // and every later text of the row would be read from the wrong place.
    std::uint8_t Put(std::string_view text) {
        text = text.substr(0, 255);
        preview_.texts_.append(text);
        return static_cast<std::uint8_t>(text.size());
    }

    Preview& preview_;
};

namespace {

// The preview's part of the walk: a row for each record built and each left out.
class KeepRows final : public RecordVisitor {
public:
    // `file`, where given, encodes each QSO kept for the file's lines.
    KeepRows(PreviewProgress& progress, Preview& preview, LogFormat* file)
        : progress_(progress), preview_(preview), builder_(preview), file_(file) {}

    PaceTarget& Pace() override { return progress_; }
    std::chrono::steady_clock::time_point PaceTime() const override { return progress_.PaceTime(); }
    // The cancel reaches the walk through here; a walk that ends as Stopped then sets `cancelled`
    // in BuildPreview.
    bool StopRequested() override { return progress_.Cancelled(); }
    void Skipped(std::int32_t number, SkipReason reason,
                 const HamlogRecordFields* fields) override {
        builder_.AddSkip(number, reason, fields);
    }
    bool Keep(const ConvertedQso& qso) override {
        // Without a contest the row gets a default QsoScore. With one, the scorer is fed in the
        // order the walk keeps the records, and its running state gives the total that Scored
        // returns.
        builder_.AddQso(qso, scorer_ ? scorer_->Add(ContestQsoOf(qso)) : contest::QsoScore{});
        if (file_ != nullptr) {
            file_->Encode(qso);
        }
        return true;
    }
    // The settings' contest scores each row as it is kept.
    void Score(const ChosenContest& chosen) {
        // Has to be called before the walk starts, since rows already kept are not scored
        // afterwards.
        scorer_.emplace(chosen.rules, chosen.Category(), chosen.coefficient);
    }
    // Empty when no contest was set, which differs from a contest whose score is zero.
    std::optional<contest::Score> Scored() const {
        return scorer_ ? std::optional<contest::Score>(scorer_->Result()) : std::nullopt;
    }

private:
    std::optional<contest::Scorer> scorer_;
    PreviewProgress& progress_;
    Preview& preview_;
    PreviewBuilder builder_;
    LogFormat* file_;
};

// Gives nothing both for a record that cannot be read and for one without a usable time; the
// callers pass over either.
std::optional<QsoTime> TimeOfRecord(HamlogReader& reader, std::int32_t number) {
    const HamlogRecordFields* fields = reader.Read(number);
    return fields != nullptr ? RecordQsoTime(*fields) : std::nullopt;
}

}  // namespace

// The texts are views into the preview's own store, so they must not outlive it. With text 40,
// dateLength 8 and timeLength 5, the date starts at 40, the time at 48 and the call at 53.
PreviewTexts Preview::Texts(const PreviewSkip& skip) const {
    const std::string_view store = texts_;
    PreviewTexts texts;
    texts.date = store.substr(skip.text, skip.dateLength);
    texts.time = store.substr(skip.text + skip.dateLength, skip.timeLength);
    texts.call = store.substr(skip.text + skip.dateLength + skip.timeLength, skip.callLength);
    return texts;
}

PreviewTexts Preview::Texts(const PreviewQso& qso) const {
    const std::string_view store = texts_;
    std::size_t at = qso.text;
    // Each call moves `at` past the text it returns, so the calls below must stay in the order
    // AddQso stored them.
    const auto next = [&](std::uint8_t length) {
        const std::string_view text = store.substr(at, length);
        at += length;
        return text;
    };
    PreviewTexts texts;
    texts.date = next(qso.dateLength);
    texts.time = next(qso.timeLength);
    texts.call = next(qso.callLength);
    texts.sent = next(qso.sentLength);
    texts.rcvd = next(qso.rcvdLength);
    texts.freq = next(qso.freqLength);
    texts.mode = next(qso.modeLength);
    texts.band = next(qso.bandLength);
    return texts;
}

// The format follows from the output name the settings would propose at this moment.
const LogFormatFacts& PreviewFormat(const ConversionSettings& settings) {
    return LogFormatNamed(ProposedOutputName(settings, std::chrono::system_clock::now()));
}

// Gives nullopt only when the database cannot be opened. A cancel, a refusal or a record that
// stops the run still returns a preview, with the matching field set and the rows gathered so far.
std::optional<Preview> BuildPreview(const ConversionSettings& settings, HamlogAccess& library,
                                    PreviewProgress& progress, Cause* openCause,
                                    const LogFormatFacts* format,
                                    std::chrono::system_clock::time_point now) {
    std::optional<HamlogReader> reader;
    if (!OpenHamlogDatabase(reader, library, settings.DatabasePath, openCause)) {
        return std::nullopt;
    }
    Preview preview;
    preview.format = format != nullptr ? format : &PreviewFormat(settings);
    preview.zlogVersion = settings.ZlogVersion;
    if (!preview.format->wholeText) {
        preview.memo = SjisString(WrittenMemo(settings.Memo));
    }
    const std::int32_t total = reader->RecordCount();
    preview.recordCount = total;

    // One object serves the whole build: it is given to the walk, prepared, fed by KeepRows and
    // finally asked for its pieces.
    const std::unique_ptr<LogFormat> maker = LogFormatFor(*preview.format);
    RecordWalk walk(*reader, settings, *maker);
    std::optional<ChosenContest> chosen;
    try {
        // A refused contest does not end the preview: the message is kept, `chosen` stays empty
        // and the rows are built without a score.
        chosen = ChooseContest(settings, ContestFoldersFor(settings));
    } catch (const MessageError& error) {
        preview.contestRefusal = error.message();
    }
    // A file written whole: what the run refuses first, in its order, else
    // its lines as the run encodes them. Prepared whatever is refused: the
    // format's own notes (the e-log's summary) come from its inputs.
    if (preview.format->wholeText) {
        const std::optional<Message> prepared =
            maker->Prepare({settings, chosen ? &*chosen : nullptr, now});
        // The first refusal found is the one kept: settings, then contest, then the format's own
        // from Prepare.
        preview.fileRefusal = SettingsRefusal(settings);
        if (!preview.fileRefusal) {
            preview.fileRefusal = preview.contestRefusal;
        }
        if (!preview.fileRefusal) {
            preview.fileRefusal = prepared;
        }
    }
    // With a refusal the rows are still built, but no QSO is encoded for the file.
    const bool encode = preview.format->wholeText && !preview.fileRefusal;
    KeepRows rows(progress, preview, encode ? maker.get() : nullptr);
    if (chosen) {
        rows.Score(*chosen);
    }
    // A ConversionError ends the walk but not the preview: the rows kept before that record stay,
    // and the counts, score and time scans below still follow.
    try {
        preview.cancelled = walk.Run(rows) == WalkEnd::Stopped;
    } catch (const ConversionError& error) {
        preview.stopsAt = error.record();
        preview.stopMessage = error.message();
    }
    preview.counts = walk.Report();
    preview.score = rows.Scored();
    // A run that stops on a record, or keeps none, writes no such file.
    if (encode && !preview.cancelled && !preview.stopsAt && !preview.qsos.empty()) {
        preview.file = maker->Pieces();
        // Kept as long as the preview is shown: without the room it grew by.
        preview.file->qsos.ShrinkToFit();
    }

    // Where the database's QSOs begin and end, by record order. Each scan may
    // pass over the whole database; a cancel ends it, as it ends the walk.
    const auto scan = [&](std::int32_t from, std::int32_t step, std::optional<QsoTime>& found) {
        // Serves both directions. With 3 records, from 1 by 1 tries 1, 2, 3 and from 3 by -1 tries
        // 3, 2, 1, each ending at the first time found. An empty database has total 0, so neither
        // scan reads a record.
        for (std::int32_t n = from; n >= 1 && n <= total && !found; n += step) {
            if (progress.Cancelled()) {
                preview.cancelled = true;
                return;
            }
            found = TimeOfRecord(*reader, n);
        }
    };
    if (!preview.cancelled) {
        scan(1, 1, preview.firstQso);
    }
    // Asked again because the first scan may itself have been cancelled.
    if (!preview.cancelled) {
        scan(total, -1, preview.lastQso);
    }
    return preview;
}

// Finds the first and last record whose time lies in the period. Records between them may lie
// outside it when the database is not in time order: matches at 5, 6 and 9 give 5 to 9. The result
// is nullopt for a failed open, for a cancel and for no match alike, so a caller that must tell
// them apart has to look at `progress` and `openCause`.
std::optional<RecordNumbers> RecordsInPeriod(const SjisString& databasePath, HamlogAccess& library,
                                             const QsoPeriod& period, PreviewProgress& progress,
                                             Cause* openCause) {
    std::optional<HamlogReader> reader;
    if (!OpenHamlogDatabase(reader, library, databasePath, openCause)) {
        return std::nullopt;
    }
    const std::int32_t total = reader->RecordCount();
    RunPacer pacer(total, progress.PaceTime());
    std::optional<RecordNumbers> found;
    for (std::int32_t n = 1; n <= total; ++n) {
        if (progress.Cancelled()) {
            return std::nullopt;
        }
        pacer.Step(progress, n, progress.PaceTime());
        const std::optional<QsoTime> time = TimeOfRecord(*reader, n);
        if (time && period.Contains(time->UtcMinute())) {
            if (!found) {
                // The first match sets both ends, so a single match gives a range of one record;
                // later matches move only `last`.
                found = RecordNumbers{n, n};
            }
            found->last = n;
        }
    }
    return found;
}

Utf8String BandShown(const Preview& preview, const PreviewQso& qso) {
    if (preview.format->bandField != nullptr) {
        return SjisToUtf8Lossy(preview.Texts(qso).band);
    }
    return Utf8String(BandName(qso.band, preview.zlogVersion));
}

// Unlike the band text, the format's mode text is not stored with the row: it is made here again
// from the stored mode.
Utf8String ModeShown(const Preview& preview, const PreviewQso& qso) {
    if (preview.format->modeField != nullptr) {
        return SjisToUtf8Lossy(preview.format->modeField(ModeText(preview.Texts(qso).mode)));
    }
    return Utf8String(preview.format->ModeName(qso.mode));
}

// Prints the minute as it stands, without converting between zones; the last letter tells which
// one it is in, U for UTC and J otherwise, as in "2024/05/03 09:07J".
Utf8String QsoTimeText(const QsoTime& time) {
    const CivilTime t = CivilOf(time.minute);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d%c", t.year, t.month, t.day, t.hour,
                  t.minute, time.utc ? 'U' : 'J');
    return text;
}

// Compares the calls as stored in the rows, thus already cut to the format's room, together with
// the band and mode codes.
DupeFindings FindDupes(const Preview& preview) {
    std::vector<DupeQso> qsos;
    qsos.reserve(preview.qsos.size());
    for (const PreviewQso& qso : preview.qsos) {
        qsos.push_back({preview.Texts(qso).call, qso.number, qso.band, qso.mode});
    }
    return FindDupes(qsos);
}

std::optional<Message> DupeNote(const DupeFindings& dupes) {
    if (dupes.dupes == 0) {
        return std::nullopt;
    }
    return Message{
        .kind = MessageKind::DupeQsos, .count = dupes.dupes, .records = dupes.firstDupes};
}

// One QSO can have several problems, listed in a fixed order: duplicate, cut call, band, differing
// zLogs. `mark` may be null, which means no duplicate finding for this row.
std::vector<Message> QsoProblems(const Preview& preview, const PreviewQso& qso,
                                 const DupeMark* mark) {
    std::vector<Message> problems;
    if (mark != nullptr && mark->kind == DupeKind::Dupe) {
        problems.push_back({.kind = MessageKind::ProblemDupe, .count = mark->first});
    } else if (mark != nullptr && mark->kind == DupeKind::OtherMode) {
        problems.push_back({.kind = MessageKind::ProblemOtherMode, .count = mark->first});
    }
    // A text format writes calls whole and names bands its own way.
    const LogFormatFacts& format = *preview.format;
    if (qso.CutCall() && !format.wholeText) {
        problems.push_back({.kind = MessageKind::ProblemCutCall, .count = zlo::kCallSignRoom});
    }
    if (qso.Bandless() && format.wholeText) {
        problems.push_back(
            {.kind = MessageKind::ProblemNoBandText, .text = Utf8String(format.option)});
    } else if (qso.Bandless()) {
        // Unset, the band both zLogs are given is named as each shows it.
        const Utf8String shown = preview.zlogVersion == kZlogUnset
                                     ? "zLog 2: " + Utf8String(BandName(qso.band, kZlog2)) +
                                           ", zLog 3: " + Utf8String(BandName(qso.band, kZlog3))
                                     : Utf8String(BandName(qso.band, preview.zlogVersion));
        problems.push_back({.kind = MessageKind::ProblemNoBand, .text = shown});
    }
    if (qso.ZlogsDiffer()) {
        // The code in `qso.mode` was made for the row's own zLog version, so the one for zLog 3 is
        // worked out anew from the stored mode text.
        const std::uint8_t mode = preview.format->ModesFor(kZlog3).Code(preview.Texts(qso).mode);
        problems.push_back({.kind = MessageKind::ProblemZlogsDiffer,
                            .text = Utf8String(BandName(qso.Zlog3Band(), kZlog3)) + " " +
                                    Utf8String(preview.format->ModeName(mode))});
    }
    return problems;
}

// A row of zero or more is an index into `qsos`; a negative one is the complement of an index into
// `skipped`, so skip 0 is -1 and skip 2 is -3. Complement rather than minus keeps skip 0 apart
// from QSO 0. QSOs numbered 1 and 3 with a skip numbered 2 give 0, -1, 1.
std::vector<std::int32_t> PreviewRows(const Preview& preview) {
    // Both lists are in record order: merged, the table is too.
    const auto& qsos = preview.qsos;
    const auto& skips = preview.skipped;
    std::vector<std::int32_t> rows;
    rows.reserve(qsos.size() + skips.size());
    std::size_t q = 0;
    std::size_t s = 0;
    while (q < qsos.size() || s < skips.size()) {
        // The size checks come first so that neither list is indexed past its end. Once the skips
        // are used up, the loop condition guarantees that a QSO is left.
        if (s == skips.size() || (q < qsos.size() && qsos[q].number < skips[s].number)) {
            rows.push_back(static_cast<std::int32_t>(q++));
        } else {
            rows.push_back(~static_cast<std::int32_t>(s++));
        }
    }
    return rows;
}

// Eleven columns; both PreviewTsvLine functions must fill the same ones in the same order. None of
// the three adds a line end.
Utf8String PreviewTsvHeader() {
    return "record\tdate\ttime\tcall\tband\tmode\tfreq_khz\tsent\trcvd\tmemo\tproblem";
}

namespace {

// A tab inside a text would move the columns; it becomes a blank.
Utf8String Cell(std::string_view utf8) {
    Utf8String text(utf8);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}
Utf8String SjisCell(std::string_view sjis) {
    return Cell(SjisToUtf8Lossy(sjis));
}

}  // namespace

// The memo is the preview's single one, repeated on each line; it is not set for formats written
// whole.
Utf8String PreviewTsvLine(const Preview& preview, const PreviewQso& qso,
                          const Utf8String& problem) {
    const PreviewTexts t = preview.Texts(qso);
    return std::to_string(qso.number) + "\t" + SjisCell(t.date) + "\t" + SjisCell(t.time) + "\t" +
           SjisCell(t.call) + "\t" + Cell(BandShown(preview, qso)) + "\t" +
           Cell(ModeShown(preview, qso)) + "\t" + SjisCell(t.freq) + "\t" + SjisCell(t.sent) +
           "\t" + SjisCell(t.rcvd) + "\t" + SjisCell(preview.memo) + "\t" + Cell(problem);
}

Utf8String PreviewTsvLine(const Preview& preview, const PreviewSkip& skip,
                          const Utf8String& problem) {
    const PreviewTexts t = preview.Texts(skip);
    // The seven tabs after the call leave six columns empty, band through memo, so that the
    // problem still lands in the eleventh.
    return std::to_string(skip.number) + "\t" + SjisCell(t.date) + "\t" + SjisCell(t.time) + "\t" +
           SjisCell(t.call) + "\t\t\t\t\t\t\t" + Cell(problem);
}

}  // namespace vardin
