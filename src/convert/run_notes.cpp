/*
 * Turns the counts a run gathered into the messages shown after it. NoteRecordsPastCount is the
 * one function here that reads records: it adds to a RecordCounts, so it has to run before
 * RunNotes gets that object. RunNotes then looks only at the counts, the QSO tally, the settings
 * and the format, and appends its notes in a fixed order: records first, then what the tally
 * shows, the format's own, and last the call sign and the fixed number. The smaller functions that
 * return an optional each decide on one note.
 */
#include "convert/run_notes.h"

#include <algorithm>

#include "convert/convert_record.h"
#include "formats/zlo_record.h"
#include "text/codepage.h"

namespace vardin {
namespace {

Message RecordsNote(MessageKind kind, std::int32_t count, const std::vector<std::int32_t>& first) {
    return {.kind = kind, .count = count, .records = first};
}

}  // namespace

// Starts at `first` or at the record after the count, whichever is later: with 100 declared and a
// range of 1 to 105 it asks for 101 to 105. The records wanted here are ones Read refuses, with
// Why giving the reason; one it does return ends the scan.
void NoteRecordsPastCount(HamlogReader& reader, std::int32_t declared, std::int32_t first,
                          std::int32_t last, RecordCounts& counts) {
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t number = std::max<std::int64_t>(first, std::int64_t{declared} + 1);
         number <= last; ++number) {
        const auto current = static_cast<std::int32_t>(number);
        if (reader.Read(current) != nullptr) {
            break;
        }
        const HamlogReader::Unread why = reader.Why();
        if (why == HamlogReader::Unread::PastCount) {
            NoteRecord(counts.pastCount, counts.firstPastCount, current);
        } else if (why == HamlogReader::Unread::Unreadable) {
            // One record HAMLOG was writing must not hide the newer ones.
            ++counts.damagedPastCount;
        } else if (why == HamlogReader::Unread::NotInFile) {
            counts.cutShort = reader.ShortOfCount(declared);
            break;
        } else if (why != HamlogReader::Unread::Deleted) {
            // Of the reasons not handled above, only Deleted lets the scan go on.
            break;
        }
    }
}

std::optional<Message> MixedTimeZonesNote(const QsoTally& tally) {
    if (tally.utc == 0 || tally.japan == 0) {
        return std::nullopt;
    }
    // The smaller group is the one likelier set wrong in HAMLOG.
    const bool utcLater = !tally.firstUtc.empty() && !tally.firstJapan.empty() &&
                          tally.firstUtc.front() > tally.firstJapan.front();
    // With 3 UTC and 40 Japan times the UTC records are named. At 3 each the first record numbers
    // decide: UTC from 12 and Japan from 30 names Japan. Whichever is named, `count` stays the UTC
    // number and `other` the Japan one.
    const bool nameUtc = tally.utc < tally.japan || (tally.utc == tally.japan && utcLater);
    // The count of the named group says whether more than the named are there.
    Message note{
        .kind = nameUtc ? MessageKind::MixedTimesNamingUtc : MessageKind::MixedTimesNamingJapan,
        .count = tally.utc,
        .other = tally.japan,
        .records = nameUtc ? tally.firstUtc : tally.firstJapan};
    return note;
}

std::optional<Message> PlaceholderCallNote(std::int32_t converted, std::string_view sjisMyCall) {
    // Blanks after the text do not matter, as settings are kept untrimmed; capitals must match.
    if (converted == 0 || TrimRightView(sjisMyCall) != "MY CALL") {
        return std::nullopt;
    }
    return Message{.kind = MessageKind::PlaceholderCall};
}

std::optional<Message> CutFixedSentNote(std::int32_t converted,
                                        const ConversionSettings& settings) {
    // Selections 0 and 1 take the sent number from Rmks1 or Rmks2, so SendFix plays no part.
    if (converted == 0 || settings.SendStrSel == 0 || settings.SendStrSel == 1) {
        return std::nullopt;
    }
    const std::string_view fixed = TrimRightView(settings.SendFix);
    // Two cuts apply, the column rule first and then the room of the number field; comparing the
    // final text with the typed one catches either.
    const SjisString cut = ApplyNumberRule({fixed, settings.SendTop, settings.SendCols, false});
    const std::string_view written = CutAtCharBoundaryView(cut, zlo::kNumberRoom);
    if (written == fixed) {
        return std::nullopt;
    }
    return Message{.kind = MessageKind::CutFixedSent,
                   .text = SjisToUtf8Lossy(fixed),
                   .otherText = SjisToUtf8Lossy(written)};
}

std::vector<Message> RunNotes(const RecordCounts& counts, const QsoTally& tally,
                              const LogFormat& format, std::string_view sjisMemo,
                              const ConversionSettings& settings) {
    std::vector<Message> notes;
    if (const auto& cut = counts.cutShort) {
        Message note{
            .kind = MessageKind::TableCutShort, .count = cut->present, .other = cut->declared};
        if (cut->lastCut) {
            // Names the record after the last whole one: with 57 present, number 58.
            note.records = {cut->present + 1};
        }
        notes.push_back(std::move(note));
    }
    if (counts.unreadable > 0) {
        notes.push_back(
            RecordsNote(MessageKind::UnreadableRecords, counts.unreadable, counts.firstUnreadable));
    }
    if (counts.missing > 0) {
        notes.push_back(
            RecordsNote(MessageKind::MissingRecords, counts.missing, counts.firstMissing));
    }
    if (counts.pastCount > 0) {
        Message note =
            RecordsNote(MessageKind::RecordsPastCount, counts.pastCount, counts.firstPastCount);
        // The damaged ones travel as a second number beside the count, which does not include
        // them.
        note.other = counts.damagedPastCount;
        notes.push_back(std::move(note));
    }
    // A text format converts each time by its own mark and names bands its
    // own way: its notes say so, where zLog's say what zLog will show.
    const Utf8String textFormat(format.Facts().wholeText ? format.Facts().option : "");
    if (std::optional<Message> mixed = MixedTimeZonesNote(tally)) {
        if (!textFormat.empty()) {
            // Each kind is swapped for its text-format twin, so the group MixedTimeZonesNote chose
            // stays the one named.
            mixed->kind = mixed->kind == MessageKind::MixedTimesNamingUtc
                              ? MessageKind::MixedTimesTextNamingUtc
                              : MessageKind::MixedTimesTextNamingJapan;
            mixed->text = textFormat;
            mixed->otherText = Utf8String(format.TimesIn(settings));
        }
        notes.push_back(std::move(*mixed));
    }
    if (tally.bandless > 0 && !textFormat.empty()) {
        Message note =
            RecordsNote(MessageKind::BandlessQsosText, tally.bandless, tally.firstBandless);
        note.text = textFormat;
        note.otherText = Utf8String(format.BandlessBand());
        notes.push_back(std::move(note));
    } else if (tally.bandless > 0) {
        Message note = RecordsNote(MessageKind::BandlessQsos, tally.bandless, tally.firstBandless);
        note.other = settings.ZlogVersion;
        notes.push_back(std::move(note));
    }
    if (tally.zlogsDiffer > 0) {
        notes.push_back(RecordsNote(MessageKind::ZlogVersionsDiffer, tally.zlogsDiffer,
                                    tally.firstZlogsDiffer));
    }
    if (tally.badSeries > 0) {
        Message note = RecordsNote(MessageKind::BadSeries, tally.badSeries, tally.firstBadSeries);
        note.other = ParseLeadingInt(settings.TxNumber);
        notes.push_back(std::move(note));
    }
    // A text format writes calls and numbers whole: only zLog's records cut them.
    const bool cuts = !format.Facts().wholeText;
    if (cuts && tally.cutCalls > 0) {
        Message note = RecordsNote(MessageKind::CutCalls, tally.cutCalls, tally.firstCutCall);
        note.other = zlo::kCallSignRoom;
        notes.push_back(std::move(note));
    }
    // The format appends to the same list, so its notes stand before the last two. It gets the
    // number converted because some notes, such as ZloFormat's about the memo, apply only if a QSO
    // was written.
    format.AddNotes(notes, counts.converted, sjisMemo);
    if (std::optional<Message> note = PlaceholderCallNote(counts.converted, settings.MyCall)) {
        note->text = textFormat;
        notes.push_back(std::move(*note));
    }
    // `cuts` is tested as well because CutFixedSentNote measures against the number field of
    // zLog's records.
    if (std::optional<Message> note = CutFixedSentNote(counts.converted, settings); cuts && note) {
        notes.push_back(std::move(*note));
    }
    return notes;
}

}  // namespace vardin
