#include "convert/record_walk.h"

#include <algorithm>
#include <utility>

#include "convert/qso_period.h"
#include "convert/run_notes.h"
#include "formats/zlo_record.h"

namespace vardin {

void NoteRecord(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number) {
    ++count;
    if (first.size() < kNamedRecords) {
        first.push_back(number);
    }
}

QsoMarks MarksOf(const HamlogRecordFields& fields, std::span<const std::uint8_t> record,
                 const LogFormatFacts& format, std::int32_t zlogVersion) {
    QsoMarks marks;
    const std::string_view freq = TrimRightView(fields.Freq);
    const std::uint8_t band = record[zlo::kBand];
    marks.bandless = IsBandless(band, freq, zlogVersion);
    marks.cutCall = TrimRightView(fields.Call).size() > zlo::kCallSignRoom;
    if (zlogVersion == kZlogUnset) {
        marks.zlog3Band = static_cast<std::uint8_t>(ZlogBand(band, freq, kZlog3));
        marks.zlog3Mode = format.ModesFor(kZlog3).Code(fields.Mode);
        marks.zlogsDiffer = marks.zlog3Band != band || marks.zlog3Mode != record[zlo::kMode];
    }
    return marks;
}

void QsoTally::Add(const HamlogRecordFields& fields, const QsoMarks& marks,
                   std::int32_t recordNumber) {
    const std::string_view time = TrimRightView(fields.Time);
    if (!time.empty() && time.back() == 'U') {
        NoteRecord(utc, firstUtc, recordNumber);
    } else if (!time.empty() && time.back() == 'J') {
        NoteRecord(japan, firstJapan, recordNumber);
    }
    if (marks.bandless) {
        NoteRecord(bandless, firstBandless, recordNumber);
    }
    if (marks.cutCall) {
        NoteRecord(cutCalls, firstCutCall, recordNumber);
    }
    if (marks.zlogsDiffer) {
        NoteRecord(zlogsDiffer, firstZlogsDiffer, recordNumber);
    }
}

RecordSpan RecordRange(const ConversionSettings& settings) {
    RecordSpan range{ParseLeadingInt(settings.RecordStart), ParseLeadingInt(settings.RecordEnd)};
    range.first = std::max(range.first, 1);
    range.last = std::max(range.last, 1);
    if (range.first > range.last) {
        std::swap(range.first, range.last);
    }
    return range;
}

bool KeptBySearch(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields) {
    if (settings.SearchWord.empty() || (settings.SearchSel != 0 && settings.SearchSel != 1)) {
        return true;
    }
    const SjisString& remarks = settings.SearchSel == 0 ? fields.Rmks1 : fields.Rmks2;
    return Pos(upperWord, UpperCase(remarks)) >= 1;
}

WalkEnd WalkRecords(const Walk& walk, RecordVisitor& visitor) {
    HamlogReader& reader = walk.reader;
    RecordCounts& counts = walk.counts;
    const RecordSpan range = RecordRange(walk.settings);
    const std::int32_t total = reader.RecordCount();
    const SjisString upperWord = UpperCase(walk.settings.SearchWord);
    const RecordRules rules(walk.settings);
    const std::int32_t zlogVersion = walk.settings.ZlogVersion;
    const BandLookup band = [&reader, zlogVersion](const SjisString& frequency) {
        return ZlogBand(reader.Band(frequency), frequency, zlogVersion);
    };
    RunPacer pacer(std::min<std::int64_t>(range.last, total), visitor.PaceTime());
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t n = range.first; n <= range.last && n <= total; ++n) {
        // Between two records, so a file holds whole ones.
        if (visitor.StopRequested()) {
            return WalkEnd::Stopped;
        }
        const auto number = static_cast<std::int32_t>(n);
        walk.current = number;
        const RunPacer::Clock::time_point stepTime = visitor.PaceTime();
        pacer.Step(visitor.Pace(), n, stepTime);
        const HamlogRecordFields* fields = reader.Read(number);
        if (fields == nullptr) {
            // Deleted records are meant to be left out; any other is told.
            switch (reader.Why()) {
                case HamlogReader::Unread::Deleted:
                    ++counts.deleted;
                    visitor.Skipped(number, SkipReason::Deleted, nullptr);
                    break;
                case HamlogReader::Unread::Missing:
                    NoteRecord(counts.missing, counts.firstMissing, number);
                    visitor.Skipped(number, SkipReason::Missing, nullptr);
                    break;
                case HamlogReader::Unread::PastCount:
                case HamlogReader::Unread::Unreadable:
                    NoteRecord(counts.unreadable, counts.firstUnreadable, number);
                    visitor.Skipped(number, SkipReason::Unreadable, nullptr);
                    break;
            }
            continue;
        }
        if (!KeptBySearch(walk.settings, upperWord, *fields)) {
            ++counts.skippedBySearch;
            visitor.Skipped(number, SkipReason::OutsideSearch, fields);
            continue;
        }
        if (!InPeriod(walk.settings.Period, *fields)) {
            ++counts.outsidePeriod;
            visitor.Skipped(number, SkipReason::OutsidePeriod, fields);
            continue;
        }
        if (counts.converted == 0 && !visitor.Begin()) {
            return WalkEnd::Refused;
        }
        const std::span<const std::uint8_t> record =
            walk.format.Qso(*fields, rules, counts.converted + 1, band);
        if (!visitor.Keep(number, *fields, record)) {
            return WalkEnd::Refused;
        }
        ++counts.converted;
        walk.tally.Add(*fields, MarksOf(*fields, record, walk.format.Facts(), zlogVersion), number);
        walk.format.Count(record);
        if (visitor.YieldsAfterEachRecord()) {
            visitor.Pace().ProcessPendingEvents();
            pacer.EventsProcessed(stepTime);
        }
    }
    NoteRecordsPastCount(reader, total, range.first, range.last, counts);
    return WalkEnd::Walked;
}

}  // namespace vardin
