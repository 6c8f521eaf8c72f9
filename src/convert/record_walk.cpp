/*
 * Goes through a range of HAMLOG record numbers in rising order and sorts each record into left
 * out, converted or stopped on. The search word is tested first, then the period, and what passes
 * both is converted, offered to the visitor and only then counted. Counts and tallies live in the
 * walk object and are not reset by Run, so Report can be asked after any ending, a thrown
 * ConversionError included, and tells what was gathered up to there.
 */
#include "convert/record_walk.h"

#include <algorithm>
#include <utility>

#include "convert/qso_period.h"
#include "convert/run_notes.h"
#include "formats/zlo_record.h"

namespace vardin {

void NoteRecord(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number) {
    // The count goes on past the named ones: with seven such records it reads 7 while the list
    // holds the first five.
    ++count;
    if (first.size() < kNamedRecords) {
        first.push_back(number);
    }
}

void QsoTally::Add(const ConvertedQso& qso) {
    // A zone that is neither of these two is tallied under neither. The tests below are
    // independent, so one QSO can count under several kinds.
    if (qso.zone == QsoZone::Utc) {
        NoteRecord(utc, firstUtc, qso.number);
    } else if (qso.zone == QsoZone::Japan) {
        NoteRecord(japan, firstJapan, qso.number);
    }
    if (qso.bandless) {
        NoteRecord(bandless, firstBandless, qso.number);
    }
    if (qso.longCall) {
        NoteRecord(cutCalls, firstCutCall, qso.number);
    }
    if (qso.zlogsDiffer) {
        NoteRecord(zlogsDiffer, firstZlogsDiffer, qso.number);
    }
    if (qso.badSeries) {
        NoteRecord(badSeries, firstBadSeries, qso.number);
    }
}

RecordSpan RecordRange(const ConversionSettings& settings) {
    RecordSpan range{ParseLeadingInt(settings.RecordStart), ParseLeadingInt(settings.RecordEnd)};
    // 20 and 5 give 5 to 20; 0 and 5 give 1 to 5. The result thus holds at least one number,
    // though it may lie past the last record.
    range.first = std::max(range.first, 1);
    range.last = std::max(range.last, 1);
    if (range.first > range.last) {
        std::swap(range.first, range.last);
    }
    return range;
}

bool KeptBySearch(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields) {
    // Without a word, or with a selector other than 0 or 1, the search is off and keeps every
    // record.
    if (settings.SearchWord.empty() || (settings.SearchSel != 0 && settings.SearchSel != 1)) {
        return true;
    }
    const SjisString& remarks = settings.SearchSel == 0 ? fields.Rmks1 : fields.Rmks2;
    // Both sides are upper-cased, so case does not matter; Pos counts from 1, and a match anywhere
    // in the remarks will do.
    return Pos(upperWord, UpperCase(remarks)) >= 1;
}

WalkEnd RecordWalk::Run(RecordVisitor& visitor) {
    HamlogReader& reader = reader_;
    RecordCounts& counts = counts_;
    const RecordSpan range = RecordRange(settings_);
    const std::int32_t total = reader.RecordCount();
    const SjisString upperWord = UpperCase(settings_.SearchWord);
    const std::int32_t zlogVersion = settings_.ZlogVersion;
    const BandLookup band = [&reader, zlogVersion](const SjisString& frequency) {
        return ZlogBand(reader.Band(frequency), frequency, zlogVersion);
    };
    // Progress ends where the loop does: a range of 1 to 99999 over 500 records is paced against
    // 500.
    RunPacer pacer(std::min<std::int64_t>(range.last, total), visitor.PaceTime());
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t n = range.first; n <= range.last && n <= total; ++n) {
        // Between two records, so a file holds whole ones.
        if (visitor.StopRequested()) {
            return WalkEnd::Stopped;
        }
        const auto number = static_cast<std::int32_t>(n);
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
        // A record failing both tests counts under the search alone, as the period is not looked
        // at.
        if (!KeptBySearch(settings_, upperWord, *fields)) {
            ++counts.skippedBySearch;
            visitor.Skipped(number, SkipReason::OutsideSearch, fields);
            continue;
        }
        if (!InPeriod(settings_.Period, *fields)) {
            ++counts.outsidePeriod;
            visitor.Skipped(number, SkipReason::OutsidePeriod, fields);
            continue;
        }
        // Still zero until a first QSO is kept, and a refusal or an error ends the walk, so Begin
        // is asked once at most in a fresh walk. It comes before the conversion, so a bad date in
        // the first record to convert is met after Begin.
        if (counts.converted == 0 && !visitor.Begin()) {
            return WalkEnd::Refused;
        }
        // The serial passed is one more than the QSOs kept so far, not the record number: if
        // record 37 is the first kept, it gets 1.
        ConvertedQso qso = [&] {
            try {
                return ConvertRecord(*fields, rules_, number, counts.converted + 1, band);
            } catch (const ConversionError& error) {
                const bool date = error.message().kind == MessageKind::BadDate;
                visitor.Skipped(number, date ? SkipReason::BadDate : SkipReason::BadTime, fields);
                throw;
            }
        }();
        if (format_.Facts().wholeText) {
            // A text format names bands in zLog 3's plan, whatever zLog is set.
            qso.bandless = IsBandless(qso.band, qso.frequency, kZlog3);
        } else if (zlogVersion == kZlogUnset) {
            // What zLog 3 would be given instead of zLog 2's codes written.
            const LogFormatFacts& facts = format_.Facts();
            // Set before Keep and the tally, which both get the finished QSO.
            qso.zlog3Band = static_cast<std::uint8_t>(ZlogBand(qso.band, qso.frequency, kZlog3));
            qso.zlog3Mode = facts.ModesFor(kZlog3).Code(qso.mode);
            qso.zlogsDiffer =
                qso.zlog3Band != qso.band || qso.zlog3Mode != facts.ModesFor(kZlog2).Code(qso.mode);
        }
        if (!visitor.Keep(qso)) {
            return WalkEnd::Refused;
        }
        // Counted only after Keep accepts it, so a refused QSO enters no count or note.
        ++counts.converted;
        tally_.Add(qso);
        format_.Count(qso);
        if (visitor.YieldsAfterEachRecord()) {
            visitor.Pace().ProcessPendingEvents();
            pacer.EventsProcessed(stepTime);
        }
    }
    // Reached only when the loop ran out; a stopped or refused walk does not look past the
    // declared count.
    NoteRecordsPastCount(reader, total, range.first, range.last, counts);
    return WalkEnd::Walked;
}

WalkReport RecordWalk::Report() const {
    WalkReport report;
    // Copies just the counts into the report's base part; the notes are made afresh on each call.
    static_cast<RecordCounts&>(report) = counts_;
    report.notes = RunNotes(counts_, tally_, format_, rules_.memo, settings_);
    return report;
}

}  // namespace vardin
