#include "convert/preview.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "convert/log_format.h"
#include "convert/run_notes.h"
#include "convert/run_pacer.h"
#include "formats/hamlog_reader.h"
#include "formats/zlo_record.h"
#include "hamlog50/hamlog50.h"
#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {

// Fills a preview; the only writer of its text store.
class PreviewBuilder {
public:
    explicit PreviewBuilder(Preview& preview) : preview_(preview) {}

    void AddQso(std::int32_t number, const QsoTime& time, std::span<const std::uint8_t> record,
                const HamlogRecordFields& fields) {
        std::string& store = preview_.texts_;
        PreviewQso qso{};
        qso.number = number;
        qso.minute = time.minute;
        qso.utc = time.utc;
        qso.text = static_cast<std::uint32_t>(store.size());
        qso.dateLength = Put(TrimRightView(fields.Date));
        qso.timeLength = Put(TrimRightView(fields.Time));
        qso.callLength = Put(ShortString(record, zlo::kCallSign));
        qso.sentLength = Put(ShortString(record, zlo::kSentNumber));
        qso.rcvdLength = Put(ShortString(record, zlo::kRcvdNumber));
        // The extended log's own frequency text, made as its writer makes it.
        qso.freqLength = Put(FrequencyKhzText(fields.Freq));
        qso.band = record[zlo::kBand];
        qso.mode = record[zlo::kMode];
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
    static std::string_view ShortString(std::span<const std::uint8_t> record, std::size_t at) {
        return {reinterpret_cast<const char*>(record.data()) + at + 1, record[at]};
    }
    std::uint8_t Put(std::string_view text) {
        text = text.substr(0, 255);
        preview_.texts_.append(text);
        return static_cast<std::uint8_t>(text.size());
    }

    Preview& preview_;
};

namespace {

constexpr std::size_t kNamedRecords = 5;

void Count(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number) {
    ++count;
    if (first.size() < kNamedRecords) {
        first.push_back(number);
    }
}

// The run's pacing, to a preview's progress.
class PacedProgress final : public ConversionWindow {
public:
    explicit PacedProgress(PreviewProgress& progress) : progress_(progress) {}

    ConversionSettings ReadSettings() const override { return {}; }
    std::optional<SjisString> ShowSaveDialog(const SjisString&) override { return std::nullopt; }
    void SetOutputFilename(const SjisString&) override {}
    void SetRunning(bool) override {}
    void SetStatusText(const Utf8String&) override {}
    void ShowProgress(std::int64_t number, std::int64_t lastNumber) override {
        progress_.ShowProgress(number, lastNumber);
    }
    void ProcessPendingEvents() override { progress_.ProcessPendingEvents(); }
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    std::chrono::steady_clock::time_point PaceTime() const override { return progress_.PaceTime(); }
    void ShowErrorBox(const Utf8String&) override {}
    bool ConfirmOverwrite() override { return false; }

private:
    PreviewProgress& progress_;
};

double DateTimeOf(std::span<const std::uint8_t> record) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(record[zlo::kDateTime + i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// True when `reader` holds the open database.
bool OpenDatabase(std::optional<HamlogReader>& reader, const SjisString& databasePath,
                  HamlogAccess& library, std::int32_t* openResult) {
    // As the run: without a path there is no database to open.
    if (!databasePath.empty()) {
        reader.emplace(library, FolderPart(databasePath) + "/HAMLOG");
    }
    const std::int32_t opened = reader ? reader->OpenResult() : HAMLOG50_NOT_FOUND;
    if (openResult != nullptr) {
        *openResult = opened;
    }
    if (opened != 0) {
        reader.reset();
    }
    return reader.has_value();
}

std::optional<QsoTime> TimeOfRecord(HamlogReader& reader, std::int32_t number) {
    const HamlogRecordFields* fields = reader.Read(number);
    return fields != nullptr ? RecordQsoTime(*fields) : std::nullopt;
}

}  // namespace

Utf8String SkipReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::OutsideSearch:
            return "検索ワードなし";
        case SkipReason::OutsidePeriod:
            return "期間外";
        case SkipReason::Deleted:
            return "削除済み";
        case SkipReason::Unreadable:
            return "壊れていて読めない";
        case SkipReason::Missing:
            return "データベースから無くなった";
        case SkipReason::BadDate:
            return "日付が不正: 変換はここで止まります";
        case SkipReason::BadTime:
            return "時刻が不正: 変換はここで止まります";
    }
    return "";
}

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
    return texts;
}

std::optional<Preview> BuildPreview(const ConversionSettings& settings, HamlogAccess& library,
                                    PreviewProgress& progress, std::int32_t* openResult) {
    std::optional<HamlogReader> reader;
    if (!OpenDatabase(reader, settings.DatabasePath, library, openResult)) {
        return std::nullopt;
    }
    Preview preview;
    PreviewBuilder builder(preview);
    preview.kind = LogFormatNamed(settings.OutputFilename).kind;
    preview.memo = SjisString(CutAtCharBoundaryView(TrimRightView(settings.Memo), zlo::kMemoRoom));
    const std::int32_t total = reader->RecordCount();
    preview.recordCount = total;

    RunResult& counts = preview.counts;
    const RecordSpan range = RecordRange(settings);
    const SjisString upperWord = UpperCase(settings.SearchWord);
    const RecordRules rules(settings);
    const BandLookup band = [&reader](const SjisString& frequency) {
        return reader->Band(frequency);
    };
    QsoTally tally;
    ZloRecord record{};
    PacedProgress paced(progress);
    RunPacer pacer(std::min<std::int64_t>(range.last, total), progress.PaceTime());
    const auto skip = [&](std::int32_t number, SkipReason reason,
                          const HamlogRecordFields* fields = nullptr) {
        builder.AddSkip(number, reason, fields);
    };
    for (std::int64_t n = range.first; n <= range.last && n <= total; ++n) {
        if (progress.Cancelled()) {
            preview.cancelled = true;
            break;
        }
        const auto number = static_cast<std::int32_t>(n);
        pacer.Step(paced, n, progress.PaceTime());
        const HamlogRecordFields* fields = reader->Read(number);
        if (fields == nullptr) {
            const std::int32_t why = reader->ReadResult();
            if (why == HAMLOG50_RECORD_DELETED) {
                ++counts.deleted;
                skip(number, SkipReason::Deleted);
            } else if (why == HAMLOG50_RECORD_MISSING) {
                Count(counts.missing, counts.firstMissing, number);
                skip(number, SkipReason::Missing);
            } else {
                Count(counts.unreadable, counts.firstUnreadable, number);
                skip(number, SkipReason::Unreadable);
            }
            continue;
        }
        if (!KeptBySearch(settings, upperWord, *fields)) {
            ++counts.skippedBySearch;
            skip(number, SkipReason::OutsideSearch, fields);
            continue;
        }
        if (!InPeriod(settings.Period, *fields)) {
            ++counts.outsidePeriod;
            skip(number, SkipReason::OutsidePeriod, fields);
            continue;
        }
        record.fill(0);
        try {
            PutQsoFields(record, *fields, rules, counts.converted + 1, band, preview.kind);
        } catch (const ConversionError& error) {
            skip(number,
                 dynamic_cast<const DateError*>(&error) != nullptr ? SkipReason::BadDate
                                                                   : SkipReason::BadTime,
                 fields);
            preview.stopsAt = number;
            preview.stopMessage = error.what();
            break;
        }
        ++counts.converted;
        tally.Add(*fields, record, preview.kind, number);
        const bool utc =
            !TrimRightView(fields->Time).empty() && TrimRightView(fields->Time).back() == 'U';
        builder.AddQso(number, {std::llround(DateTimeOf(record) * 1440.0), utc}, record, *fields);
    }
    if (!preview.cancelled && !preview.stopsAt) {
        NoteRecordsPastCount(*reader, total, range.first, range.last, counts);
    }
    counts.outcome = RunOutcome::Converted;
    counts.notes = AfterRunNotes(counts, tally, preview.memo, preview.kind);
    if (auto note = PlaceholderCallNote(counts.converted, settings.MyCall)) {
        counts.notes.push_back(std::move(*note));
    }
    if (auto note = CutFixedSentNote(counts.converted, settings)) {
        counts.notes.push_back(std::move(*note));
    }

    // Where the database's QSOs begin and end, by record order.
    for (std::int32_t n = 1; n <= total && !preview.firstQso; ++n) {
        preview.firstQso = TimeOfRecord(*reader, n);
    }
    for (std::int32_t n = total; n >= 1 && !preview.lastQso; --n) {
        preview.lastQso = TimeOfRecord(*reader, n);
    }
    return preview;
}

std::optional<RecordNumbers> RecordsInPeriod(const SjisString& databasePath, HamlogAccess& library,
                                             const QsoPeriod& period, PreviewProgress& progress) {
    std::optional<HamlogReader> reader;
    if (!OpenDatabase(reader, databasePath, library, nullptr)) {
        return std::nullopt;
    }
    const std::int32_t total = reader->RecordCount();
    PacedProgress paced(progress);
    RunPacer pacer(total, progress.PaceTime());
    std::optional<RecordNumbers> found;
    for (std::int32_t n = 1; n <= total; ++n) {
        if (progress.Cancelled()) {
            return std::nullopt;
        }
        pacer.Step(paced, n, progress.PaceTime());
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

std::string_view ModeName(std::uint8_t mode) {
    static constexpr std::string_view kNames[] = {"CW",   "SSB", "FM",  "AM",
                                                  "RTTY", "FT4", "FT8", "Other"};
    return mode < std::size(kNames) ? kNames[mode] : std::string_view("?");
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
           Utf8String(ModeName(qso.mode)) + "\t" + cell(t.freq) + "\t" + cell(t.sent) + "\t" +
           cell(t.rcvd) + "\t" + cell(preview.memo);
}

}  // namespace vardin
