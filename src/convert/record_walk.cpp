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

void QsoTally::Add(const HamlogRecordFields& fields, std::span<const std::uint8_t> record,
                   std::int32_t recordNumber) {
    const std::string_view time = TrimRightView(fields.Time);
    if (!time.empty() && time.back() == 'U') {
        NoteRecord(utc, firstUtc, recordNumber);
    } else if (!time.empty() && time.back() == 'J') {
        NoteRecord(japan, firstJapan, recordNumber);
    }
    if (IsBandless(record[zlo::kBand], TrimRightView(fields.Freq))) {
        NoteRecord(bandless, firstBandless, recordNumber);
    }
    if (TrimRightView(fields.Call).size() > zlo::kCallSignRoom) {
        NoteRecord(cutCalls, firstCutCall, recordNumber);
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
    const BandLookup band = [&reader](const SjisString& frequency) {
        return reader.Band(frequency);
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
                case HamlogReader::Unread::NotInFile:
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
        walk.tally.Add(*fields, record, number);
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
