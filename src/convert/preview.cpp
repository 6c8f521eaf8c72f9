#include "convert/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "convert/contest_score.h"
#include "convert/log_format.h"
#include "convert/record_walk.h"
#include "convert/run_notes.h"
#include "convert/run_pacer.h"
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

    void AddQso(const ConvertedQso& converted, const contest::QsoScore& score) {
        const LogFormatFacts& format = *preview_.format;
        PreviewQso qso{};
        qso.number = converted.number;
        qso.minute = converted.Minute();
        qso.utc = converted.zone == QsoZone::Utc;
        qso.text = static_cast<std::uint32_t>(preview_.texts_.size());
        qso.dateLength = Put(converted.date);
        qso.timeLength = Put(converted.time);
        qso.callLength = Put(CutAtCharBoundaryView(converted.call, format.callRoom));
        qso.sentLength = Put(CutAtCharBoundaryView(converted.sentNumber, format.numberRoom));
        qso.rcvdLength = Put(CutAtCharBoundaryView(converted.rcvdNumber, format.numberRoom));
        // The extended log's own frequency text, made as its writer makes it.
        qso.freqLength = Put(FrequencyKhzText(converted.frequency));
        qso.modeLength = Put(converted.mode);
        qso.band = converted.band;
        qso.mode = format.modes.Code(converted.mode);
        qso.points = static_cast<std::uint8_t>(score.points);
        qso.newMultiplier = !score.multiplier.empty();
        preview_.qsos.push_back(qso);
    }

    // A record left out; `fields` are its own where it could be read.
    void AddSkip(std::int32_t number, SkipReason reason, const HamlogRecordFields* fields) {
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
    std::uint8_t Put(std::string_view text) {
        text = text.substr(0, 255);
        preview_.texts_.append(text);
        return static_cast<std::uint8_t>(text.size());
    }

    Preview& preview_;
};

namespace {

// True when `reader` holds the open database.
bool OpenDatabase(std::optional<HamlogReader>& reader, const SjisString& databasePath,
                  HamlogAccess& library, Cause* openCause) {
    // As the run: without a path there is no database to open.
    if (!databasePath.empty()) {
        reader.emplace(library, HamlogBasePath(databasePath));
    }
    const Cause cause = reader ? reader->OpenCause() : Cause{CauseKind::DatabaseNotFound};
    if (openCause != nullptr) {
        *openCause = cause;
    }
    if (reader && !reader->IsOpen()) {
        reader.reset();
    }
    return reader.has_value();
}

// The preview's part of the walk: a row for each record built and each left out.
class KeepRows final : public RecordVisitor {
public:
    KeepRows(PreviewProgress& progress, Preview& preview)
        : progress_(progress), preview_(preview), builder_(preview) {}

    PaceTarget& Pace() override { return progress_; }
    std::chrono::steady_clock::time_point PaceTime() const override { return progress_.PaceTime(); }
    bool StopRequested() override { return progress_.Cancelled(); }
    void Skipped(std::int32_t number, SkipReason reason,
                 const HamlogRecordFields* fields) override {
        builder_.AddSkip(number, reason, fields);
    }
    bool Keep(const ConvertedQso& qso) override {
        builder_.AddQso(qso, scorer_ ? scorer_->Add(ContestQsoOf(qso)) : contest::QsoScore{});
        return true;
    }
    // The settings' contest scores each row as it is kept.
    void Score(const ChosenContest& chosen) { scorer_.emplace(chosen.rules, chosen.Category()); }
    std::optional<contest::Score> Scored() const {
        return scorer_ ? std::optional<contest::Score>(scorer_->Result()) : std::nullopt;
    }

private:
    std::optional<contest::Scorer> scorer_;
    PreviewProgress& progress_;
    Preview& preview_;
    PreviewBuilder builder_;
};

std::optional<QsoTime> TimeOfRecord(HamlogReader& reader, std::int32_t number) {
    const HamlogRecordFields* fields = reader.Read(number);
    return fields != nullptr ? RecordQsoTime(*fields) : std::nullopt;
}

}  // namespace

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
    return texts;
}

std::optional<Preview> BuildPreview(const ConversionSettings& settings, HamlogAccess& library,
                                    PreviewProgress& progress, Cause* openCause) {
    std::optional<HamlogReader> reader;
    if (!OpenDatabase(reader, settings.DatabasePath, library, openCause)) {
        return std::nullopt;
    }
    Preview preview;
    // The format of the name the run will propose: with the name made
    // automatically that is the default format, whatever the box holds.
    // Only the name's suffix counts, so the year the clock gives does not.
    preview.format =
        &LogFormatNamed(ProposedOutputName(settings, std::chrono::system_clock::now()));
    preview.memo = SjisString(WrittenMemo(settings.Memo));
    const std::int32_t total = reader->RecordCount();
    preview.recordCount = total;

    const std::unique_ptr<LogFormat> format = LogFormatFor(*preview.format);
    RecordWalk walk(*reader, settings, *format);
    KeepRows rows(progress, preview);
    std::optional<ChosenContest> chosen;
    try {
        chosen = ChooseContest(settings, ContestFoldersFor(settings));
    } catch (const MessageError& error) {
        preview.contestRefusal = error.message();
    }
    if (chosen) {
        rows.Score(*chosen);
    }
    try {
        preview.cancelled = walk.Run(rows) == WalkEnd::Stopped;
    } catch (const ConversionError& error) {
        preview.stopsAt = error.record();
        preview.stopMessage = error.message();
    }
    preview.counts = walk.Report();
    preview.score = rows.Scored();

    // Where the database's QSOs begin and end, by record order. Each scan may
    // pass over the whole database; a cancel ends it, as it ends the walk.
    const auto scan = [&](std::int32_t from, std::int32_t step, std::optional<QsoTime>& found) {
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
    if (!preview.cancelled) {
        scan(total, -1, preview.lastQso);
    }
    return preview;
}

std::optional<RecordNumbers> RecordsInPeriod(const SjisString& databasePath, HamlogAccess& library,
                                             const QsoPeriod& period, PreviewProgress& progress,
                                             Cause* openCause) {
    std::optional<HamlogReader> reader;
    if (!OpenDatabase(reader, databasePath, library, openCause)) {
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
                found = RecordNumbers{n, n};
            }
            found->last = n;
        }
    }
    return found;
}

std::string_view BandName(std::uint8_t band) {
    static constexpr std::string_view kNames[] = {"1.9M",  "3.5M",  "7M",    "10M", "14M",  "18M",
                                                  "21M",   "24M",   "28M",   "50M", "144M", "430M",
                                                  "1200M", "2400M", "5600M", "10G+"};
    return band < std::size(kNames) ? kNames[band] : std::string_view("?");
}

Utf8String QsoTimeText(const QsoTime& time) {
    const CivilTime t = CivilOf(time.minute);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d%c", t.year, t.month, t.day, t.hour,
                  t.minute, time.utc ? 'U' : 'J');
    return text;
}

Utf8String PreviewTsvHeader() {
    return "record\tdate\ttime\tcall\tband\tmode\tfreq_khz\tsent\trcvd\tmemo";
}

Utf8String PreviewTsvLine(const Preview& preview, const PreviewQso& qso) {
    const PreviewTexts t = preview.Texts(qso);
    // A tab inside a text would move the columns; it becomes a blank.
    const auto cell = [](std::string_view sjis) {
        Utf8String text = SjisToUtf8Lossy(sjis);
        std::replace(text.begin(), text.end(), '\t', ' ');
        return text;
    };
    return std::to_string(qso.number) + "\t" + cell(t.date) + "\t" + cell(t.time) + "\t" +
           cell(t.call) + "\t" + Utf8String(BandName(qso.band)) + "\t" +
           Utf8String(preview.format->ModeName(qso.mode)) + "\t" + cell(t.freq) + "\t" +
           cell(t.sent) + "\t" + cell(t.rcvd) + "\t" + cell(preview.memo);
}

}  // namespace vardin
