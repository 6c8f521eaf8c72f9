/*
 * Words a Message in English, and chooses between that and the Japanese wording for the run's
 * language. A caller hands InLanguage a kind with its counts, texts, paths, cause and record
 * numbers; for English it passes on to English, which words the cause first and then switches on
 * the kind, with small helpers for phrases that several kinds share. What a count or text field
 * means depends on the kind, so whoever fills a message and the case that reads it must agree. The
 * tense changes only the wording, between what a run did and what it would do.
 */
#include "cli/english.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "messages/japanese.h"

namespace vardin::cli {
namespace {

// Plain decimal digits with no thousands separators, so 12000 reads "12000" whatever the locale.
std::string N(std::int64_t number) {
    return std::to_string(number);
}

// "(record numbers 3, 9, 12 and more)"; `group` names whose they are.
Utf8String RecordNumbers(const Message& m, std::int64_t count, std::string_view group = {}) {
    // The group stands directly before "record numbers" and must bring its own final blank: "UTC "
    // gives "(UTC record numbers 3, 9)".
    Utf8String text = "(" + Utf8String(group) + "record numbers ";
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        text += (i > 0 ? ", " : "") + N(m.records[i]);
    }
    // The message may carry fewer record numbers than there are records. With 3, 9 and 12 held, a
    // count of 40 adds "and more" and a count of 3 does not. The cast keeps the comparison between
    // signed numbers.
    if (count > static_cast<std::int64_t>(m.records.size())) {
        text += " and more";
    }
    return text + ")";
}

// The closing clause for records left out of the log. It brings no punctuation or blanks of its
// own: the callers write the comma before it and the blank after it.
Utf8String NotConverted(Tense tense) {
    return tense == Tense::Done ? "so they were not converted" : "so they would not be converted";
}

// The count is the QSOs in UTC and the other number those in Japan time, whichever group the
// record numbers belong to. `named` must be the size of the group that is listed, since
// RecordNumbers compares it with the list: for 40 in UTC and 2 in Japan time, naming the two Japan
// ones, passing 40 would add a false "and more". The 9 hours are Japan's offset from UTC.
Utf8String MixedTimes(const Message& m, Tense tense, std::int64_t named, std::string_view group) {
    return Utf8String(tense == Tense::Done ? "the QSOs converted" : "the QSOs to be converted") +
           " hold " + N(m.count) + " times in UTC and " + N(m.other) + " in Japan time " +
           RecordNumbers(m, named, group) +
           "; zLog shows the times as they are, so one group looks 9 hours off";
}

// Shared by the memo marks that zLog turns into a property of the QSO, so that their sentences
// differ only in the mark quoted and its meaning.
Utf8String MemoMark(std::string_view mark, std::string_view meaning) {
    return "zLog drops \"" + Utf8String(mark) +
           "\" from the memo and marks the QSOs: " + Utf8String(meaning);
}

// An error number's reason; strerror's own words for the rest, as the C
// locale gives them.
Utf8String ErrnoReason(int error) {
    // Numbers that come to the same thing for the user share one reason. ENOENT is worded as a
    // missing folder, which suits creating a file; where the file itself may be missing, as with a
    // settings file, these words would mislead, and BuildRunInputs sets a cause of its own.
    switch (error) {
        case EACCES:
        case EPERM:
            return "not permitted";
        case EROFS:
            return "read-only file system";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EFBIG:
            return "file too large";
        case EISDIR:
            return "a folder has that name";
        case ENOENT:
        case ENOTDIR:
            return "folder not found";
        case EBUSY:
        case ETXTBSY:
            return "in use";
        case EIO:
            return "input/output error";
        default:
            // strerror may reuse its buffer at the next call; returning a string by value copies
            // the words out before that.
            return std::strerror(error);
    }
}

}  // namespace

// Gives the bare reason, without parentheses or a leading blank, which English adds. The code is
// read in two cases only: as an error number for Errno, and as the access library's own code for
// DatabaseRefused.
Utf8String EnglishCause(const Cause& cause) {
    switch (cause.kind) {
        case CauseKind::None:
            return "";
        case CauseKind::Errno:
            return ErrnoReason(cause.code);
        case CauseKind::ReplacedDuringRun:
            return "replaced by another file during the run";
        case CauseKind::VanishedDuringRun:
            return "the file went missing during the run";
        case CauseKind::NotRegularFileHasName:
            return "something that is not a regular file (a link, a FIFO...) has that name";
        case CauseKind::DatabaseNotFound:
            return "not found";
        case CauseKind::DatabaseNotReadable:
            return "reading is not permitted";
        case CauseKind::DatabaseNotATable:
            return "not a HAMLOG database";
        case CauseKind::DatabaseNotRegularFile:
            return "not a regular file";
        case CauseKind::DatabaseRefused:
            return "the access library refused it with code " + N(cause.code);
    }
    return "";
}

Utf8String English(const Message& m, Tense tense) {
    // Made ready for the kinds that end in a reason. With a cause of None it is " ()", not empty,
    // so a case that may come without a cause has to test for that before adding it.
    const Utf8String cause = " (" + EnglishCause(m.cause) + ")";
    switch (m.kind) {
        case MessageKind::Progress:
            return "converting " + N(m.count) + " / " + N(m.other);
        case MessageKind::Converted:
            return N(m.count) + " QSOs converted (zLog completes them when it opens the file)";
        case MessageKind::NothingConverted:
            return "0 QSOs converted: none matched, no file written";
        case MessageKind::OverwriteDeclined:
            return "conversion cancelled";
        case MessageKind::CreateFailed:
            return "the file could not be created";
        case MessageKind::WriteFailed:
            return "the file could not be written";
        case MessageKind::DatabaseNotOpenedShort:
            return "cannot open the HAMLOG database";
        case MessageKind::StoppedBetweenRecords:
            return "conversion stopped (" + N(m.count) + " QSOs converted)";
        case MessageKind::StoppedOnRecord:
            // Here the count is the number of the record where the run stopped, not a quantity of
            // QSOs as in the case before.
            return "conversion stopped at record number " + N(m.count);
        case MessageKind::PowerNotChosen:
            return "no power code (Pwr) is chosen: choose P, L, M or H";
        case MessageKind::TxNumberOutOfRange:
            // The count is the highest number allowed: 7 would read "0-7".
            return "the transmitter number (TX#) must be a number 0-" + N(m.count);
        case MessageKind::DatabaseNotOpened:
            return "cannot open the HAMLOG database " + m.path + cause;
        case MessageKind::OutputIsDatabase:
            return m.path + " is the HAMLOG database; give another name";
        case MessageKind::OutputIsBackupName:
            return m.path +
                   " ends in .BAK and could not be told from a backup file; give another "
                   "name";
        case MessageKind::CannotSetOldBackupAside:
            // The other path is the backup and the path is the output file. The sentence promises
            // that the output file is unchanged, so this kind fits only a failure met before that
            // file is touched.
            return "cannot remove the old backup file " + m.otherPath + cause + "; " + m.path +
                   " is unchanged";
        case MessageKind::CannotMakeBackup:
            return "cannot make " + m.path + " the backup file " + m.otherPath + cause +
                   "; nothing was changed";
        case MessageKind::CannotCreate:
            return "cannot create " + m.path + cause;
        case MessageKind::CannotWrite:
            return "cannot write " + m.path + cause;
        case MessageKind::BadDate:
            return "a value that is no date was given";
        case MessageKind::BadTime:
            return "a value that is no time was given";
        case MessageKind::NotesOfWrittenHeading:
            return "notes on the records written:";
        case MessageKind::SettingsNotWritten:
            // Without a cause the parentheses are left out, or the sentence would end in " ()".
            return "cannot write " + m.path +
                   (m.cause.kind == CauseKind::None ? Utf8String() : cause);
        case MessageKind::RecentFoldersNotWritten:
            return "cannot write the list of HAMLOG folders used, " + m.path + cause;
        case MessageKind::UnreadableRecords:
            return N(m.count) + " HAMLOG records are damaged and could not be read, " +
                   NotConverted(tense) + " " + RecordNumbers(m, m.count);
        case MessageKind::MissingRecords:
            return N(m.count) + " HAMLOG records left the database during the run, " +
                   NotConverted(tense) + " " + RecordNumbers(m, m.count);
        case MessageKind::RecordsPastCount:
            // The count is the records past the declared end, and the record numbers are theirs.
            // The other number counts damaged records there that were passed over; at 0 that
            // clause is dropped, and the advice to close HAMLOG follows either way.
            return N(m.count) +
                   " HAMLOG records lie past the count the database's header "
                   "declares, " +
                   NotConverted(tense) + " " + RecordNumbers(m, m.count) +
                   (m.other > 0
                        ? "; " + N(m.other) + " damaged records past the count were passed over"
                        : Utf8String()) +
                   "; HAMLOG may still have the database open: close HAMLOG, then convert again";
        case MessageKind::MixedTimesNamingUtc:
            // This case and the next differ in which number goes along as the listed group's size:
            // the count for UTC, the other number for Japan time. The group's name must change
            // together with it.
            return MixedTimes(m, tense, m.count, "UTC ");
        case MessageKind::MixedTimesNamingJapan:
            return MixedTimes(m, tense, m.other, "Japan time ");
        case MessageKind::BandlessQsos:
            return N(m.count) + " QSOs have a frequency that names no band " +
                   RecordNumbers(m, m.count) + "; zLog counts them in its 10 GHz & up band";
        case MessageKind::CutCalls:
            // The other number is the limit in bytes, used twice in the sentence; the count is the
            // QSOs whose call sign exceeds it.
            return N(m.count) + " QSOs have a call sign longer than " + N(m.other) + " bytes " +
                   RecordNumbers(m, m.count) + "; zLog keeps " + N(m.other) +
                   " bytes of a call sign, so they " +
                   (tense == Tense::Done ? "were written cut" : "would be written cut");
        case MessageKind::ZloOtherModes:
            return N(m.count) +
                   " QSOs have a mode other than CW, SSB, FM, AM and RTTY; current zLog shows "
                   "them in a .ZLO as FT4; save as .ZLOX to keep the mode";
        case MessageKind::MemoFrequency:
            return "zLog reads \"" + m.text + "\" of the memo as the frequency \"" + m.otherText +
                   "\" and drops it from the memo";
        case MessageKind::MemoForced:
            return "the \"*\" in the memo makes zLog enter the QSOs as forced";
        case MessageKind::MemoQslWanted:
            return MemoMark("PSE QSL", "QSL wanted");
        case MessageKind::MemoNoQsl:
            return MemoMark("NO QSL", "no QSL");
        case MessageKind::MemoDupe:
            return MemoMark("-DUPE-", "duplicate (DUPE)");
        case MessageKind::PlaceholderCall:
            // The first piece has to be a string object, because two plain literals cannot be
            // joined with "+".
            return Utf8String("your own call sign is still the first-start \"MY CALL\"; it ") +
                   (tense == Tense::Done ? "went into the header as it is"
                                         : "would go into the header as it is");
        case MessageKind::CutFixedSent:
            // The text is the number as set and the other text what remains of it after the cut,
            // so swapping the two would turn the sentence round.
            return "the fixed sent number \"" + m.text + "\" " +
                   (tense == Tense::Done ? "was" : "would be") + " written as \"" + m.otherText +
                   "\", cut by its first column and number of columns";
        case MessageKind::ContestSentNumberBad:
            return N(m.count) +
                   " QSOs have a sent number that is blank or not one the band takes " +
                   RecordNumbers(m, m.count);
        case MessageKind::ContestRcvdNumberUnknown:
            return N(m.count) + " QSOs have a received number not in the list " +
                   RecordNumbers(m, m.count) + "; they score nothing: check them in HAMLOG";
        case MessageKind::ContestRcvdLeadingZero:
            return N(m.count) +
                   " QSOs have a received number that seems to lack its leading 0 (\"2M\" for "
                   "\"02M\") " +
                   RecordNumbers(m, m.count) + "; they score nothing: check them in HAMLOG";
        case MessageKind::ContestPowerLetterBad:
            return N(m.count) + " QSOs have a power letter missing or not the contest's " +
                   RecordNumbers(m, m.count);
        case MessageKind::ContestOutsidePeriod:
            return N(m.count) + " QSOs lie outside the contest's period " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestNotInContest:
            return N(m.count) + " QSOs are on a band or in a mode the contest does not take " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestCrossMode:
            return N(m.count) + " QSOs are cross-mode (one side CW, the other phone) " +
                   RecordNumbers(m, m.count) + "; forbidden, so 0 points";
        case MessageKind::ContestDuplicates:
            return N(m.count) + " QSOs are duplicates (same station, same band) " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestOutsideCategory:
            return N(m.count) + " QSOs lie outside the category " + RecordNumbers(m, m.count) +
                   "; kept in the log at 0 points";
        case MessageKind::ContestCategoryPower:
            return N(m.count) + " QSOs have a sent power letter above the category's power " +
                   RecordNumbers(m, m.count);
        case MessageKind::ContestNeedsPhone:
            return "the category is CW and phone, but no phone QSO scores";
        case MessageKind::ContestNotFound:
            return "no file of the contest \"" + m.text + "\" is found";
        case MessageKind::ContestFileWrong:
            return "the contest file " + m.path +
                   (m.count > 0 ? ", line " + N(m.count) + "," : Utf8String()) + " is wrong (" +
                   m.text + ")";
        case MessageKind::CategoryNotFound:
            // The text is the category and the other text the contest, whereas ContestNotFound
            // carries the contest in its text.
            return "the contest \"" + m.otherText + "\" has no category \"" + m.text + "\"";
        case MessageKind::SetNameEmpty:
            return "the settings set has no name";
        case MessageKind::SetNameControlCharacter:
            return "a settings set's name cannot hold control characters (NUL, line breaks, "
                   "tabs...)";
        case MessageKind::SetNameForbiddenCharacter:
            return "a settings set's name cannot hold \"" + m.text +
                   "\" (file names cannot hold / \\ < > : \" | ? *)";
        case MessageKind::SetNameNotShiftJis:
            // The text is the part of the name that has no Shift-JIS form. When it is empty
            // nothing can be quoted, and the general rule is stated instead.
            return m.text.empty() ? Utf8String(
                                        "a settings set's name must have an exact "
                                        "Shift-JIS form")
                                  : "\"" + m.text +
                                        "\" of the settings set's name has no "
                                        "Shift-JIS form";
        case MessageKind::SetNameEndsInDotOrBlank:
            return "a settings set's name cannot end in \".\" or a blank";
        case MessageKind::SetNameTooLong:
            // The count is the limit in bytes, not the length of the name given.
            return "the settings set's name is too long (at most " + N(m.count) +
                   " bytes in Shift-JIS and in UTF-8 alike)";
        case MessageKind::KindCount:
            // No wording belongs to this value; it leaves the switch for the empty text.
            break;
    }
    return "";
}

// English takes strerror's words directly here and does not go through ErrnoReason, so ENOENT is
// not narrowed to "folder not found" as it is in a message's cause.
Utf8String ErrnoText(Language language, int error) {
    return language == Language::Japanese ? FileErrorReason(error) : std::strerror(error);
}

// Everything other than Japanese is worded in English, the same test as in ErrnoText, so a
// sentence and an error text made for one language agree.
Utf8String InLanguage(Language language, const Message& message, Tense tense) {
    return language == Language::Japanese ? Japanese(message, tense) : English(message, tense);
}

}  // namespace vardin::cli
