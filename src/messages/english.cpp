/*
 * Turns message values into English text. English picks a sentence by the message's kind and fills
 * in its counts, texts, paths, names and record numbers; EnglishCause supplies the reason in
 * brackets, and small helpers handle plurals, lists and tense. The tense separates a run that has
 * happened from one that is only foreseen. Fields such as count, other and text mean something
 * different from kind to kind, so a sentence must change together with the code that fills its
 * message. Separate functions give the help texts, the reasons for skipped records and joined
 * parts.
 */
#include "messages/english.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "formats/conversion_settings.h"

namespace vardin {
namespace {

std::string N(std::int64_t number) {
    return std::to_string(number);
}

// "1 record", "2 records".
std::string Count(std::int64_t number, std::string_view one, std::string_view more) {
    // The singular is for exactly 1, so zero takes the plural: Count(0, "QSO", "QSOs") gives "0
    // QSOs". Both forms are passed in whole, which lets a verb travel with its noun, as in "QSO
    // has" and "QSOs have".
    return N(number) + " " + std::string(number == 1 ? one : more);
}

// One word of two by a count: "1 QSO has", "2 QSOs have".
std::string_view Of(std::int64_t number, std::string_view one, std::string_view more) {
    // The result is a view of one of the arguments, so the words must outlive it; the callers pass
    // string literals. They wrap the result in Utf8String before joining it, because + does not
    // join a string and a string_view.
    return number == 1 ? one : more;
}

// "(record numbers 3, 9, 12 and more)", "(record number 3)"; `group` names
// whose they are.
Utf8String RecordNumbers(const Message& m, std::int64_t count, std::string_view group = {}) {
    // `count` is the full number of records concerned, while m.records may list fewer of them. The
    // singular therefore needs both to be 1: a count of 5 with one number listed gives "(record
    // numbers 3 and more)". `group` brings its own trailing blank, so "UTC " gives "(UTC record
    // numbers 3, 9)".
    Utf8String text = "(" + Utf8String(group) +
                      (count == 1 && m.records.size() == 1 ? "record number " : "record numbers ");
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        text += (i > 0 ? ", " : "") + N(m.records[i]);
    }
    // The size is cast to a signed type so that both sides of the comparison are signed. With
    // three numbers listed, a count of 12 adds " and more" and a count of 3 adds nothing.
    if (count > static_cast<std::int64_t>(m.records.size())) {
        text += " and more";
    }
    return text + ")";
}

// Gives a clause that starts with "so", to be set after a comma. For one record it is "so it was
// not converted" once done and "so it would not be converted" before; "would" has one form for
// both numbers, so just the pronoun depends on the count there.
Utf8String NotConverted(Tense tense, std::int64_t count) {
    return "so " + Utf8String(Of(count, "it", "they")) +
           (tense == Tense::Done ? " " + Utf8String(Of(count, "was", "were")) + " not converted"
                                 : " would not be converted");
}

// m.count is the number of UTC times and m.other the number of Japan times. `named` must be the
// size of the group whose records are listed and `group` that group's name. With count 2, other
// 40, named 2, group "UTC " and records 3 and 9, the middle reads "hold 2 times in UTC and 40 in
// Japan time (UTC record numbers 3, 9)".
Utf8String MixedTimes(const Message& m, Tense tense, std::int64_t named, std::string_view group) {
    return Utf8String(tense == Tense::Done ? "the QSOs converted" : "the QSOs to be converted") +
           " hold " + Count(m.count, "time", "times") + " in UTC and " + N(m.other) +
           " in Japan time " + RecordNumbers(m, named, group) +
           "; zLog shows the times as they are, so one group looks 9 hours off";
}

// A text format by its --format word.
Utf8String FormatName(std::string_view option) {
    // A word without a name here comes back unchanged, so the sentence still shows what was given.
    // An empty word gives an empty name, which is why PlaceholderCall tests for it before calling.
    return option == "jarl"       ? Utf8String("the JARL e-log")
           : option == "cabrillo" ? Utf8String("the Cabrillo log")
           : option == "adif"     ? Utf8String("the ADIF file")
                                  : Utf8String(option);
}

// The mixed times of a text format: each is written by its own mark.
Utf8String MixedTimesText(const Message& m, Tense tense, std::int64_t named,
                          std::string_view group) {
    // Takes the same counts as MixedTimes, but ends differently: a text format converts the times
    // instead of showing them 9 hours apart. m.text is the format word and m.otherText the time
    // the format is written in. "JST" is spelled out and other values go in as they are:
    // "cabrillo" with "JST" gives "the Cabrillo log got each in Japan time by its own mark".
    return Utf8String(tense == Tense::Done ? "the QSOs converted" : "the QSOs to be converted") +
           " hold " + Count(m.count, "time", "times") + " in UTC and " + N(m.other) +
           " in Japan time " + RecordNumbers(m, named, group) + "; " + FormatName(m.text) +
           (tense == Tense::Done ? " got" : " gets") + " each in " +
           (m.otherText == "JST" ? Utf8String("Japan time") : m.otherText) +
           " by its own mark: check the marks in HAMLOG";
}

// Tags joined for a summary note.
Utf8String Tags(const std::vector<Utf8String>& tags) {
    // The comma depends on whether text has been gathered already, so the first tag gets none
    // before it: NAME and TEL give "NAME, TEL". An empty list gives an empty text.
    Utf8String text;
    for (const Utf8String& tag : tags) {
        text += (text.empty() ? "" : ", ") + tag;
    }
    return text;
}

// Shared by the marks that zLog both removes from the memo and turns into a flag. "PSE QSL" with
// "QSL wanted" gives: zLog drops "PSE QSL" from the memo and marks the QSOs: QSL wanted.
Utf8String MemoMark(std::string_view mark, std::string_view meaning) {
    return "zLog drops \"" + Utf8String(mark) +
           "\" from the memo and marks the QSOs: " + Utf8String(meaning);
}

// An error number's reason; strerror's own words for the rest, as the C
// locale gives them.
Utf8String ErrnoReason(int error) {
    // Numbers that mean the same to the user share one wording, such as a full disk and a used-up
    // quota. The words fit the writing of a file: creating one fails with ENOENT when a folder on
    // its path is missing, hence "folder not found". A cause where that reading would mislead
    // needs another kind, as SystemErrno and StandardOutput have.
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
            // strerror may overwrite its buffer on a later call, so the words go straight into the
            // returned text and the pointer is not kept.
            return std::strerror(error);
    }
}

// The names joined: `between` between two, `last` before the last.
Utf8String Listed(const std::vector<Utf8String>& names, std::string_view between,
                  std::string_view last) {
    // A single name stands alone, and two names are parted by `last` without `between`. The names
    // P, L and M with ", " and " or " give "P, L or M": at the second name i + 1 is 2, not 3, so
    // the comma is used, and at the third it equals the size, so " or " is. An empty list gives an
    // empty text.
    Utf8String text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += Utf8String(i + 1 == names.size() ? last : between);
        }
        text += names[i];
    }
    return text;
}

}  // namespace

// Returns the reason without brackets, so callers can set it in a sentence of their own. What
// cause.code holds depends on the kind: an errno value for Errno, FileMissing, SystemErrno and
// StandardOutput, a size in bytes for FileTooLarge, and the access library's result for
// DatabaseRefused. The remaining kinds do not read it.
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
        // HamlogReader::OpenCause gives the kinds that start with Database. Each library result it
        // knows has a kind and a wording of its own; DatabaseRefused takes the rest and shows the
        // raw code, so that an unexpected result can still be told apart.
        case CauseKind::DatabaseNotFound:
            return "not found";
        case CauseKind::DatabaseNotReadable:
            return "reading is not permitted";
        case CauseKind::DatabaseNotATable:
            return "not a HAMLOG database";
        case CauseKind::DatabaseNotRegularFile:
            return "not a regular file";
        case CauseKind::DatabaseLayoutMismatch:
            return "damaged: its fields' widths do not add up to its record length";
        case CauseKind::NotRegularFile:
            return "not a regular file";
        case CauseKind::FileTooLarge:
            return N(cause.code) + " bytes, too large";
        case CauseKind::DatabaseRefused:
            return "the access library refused it with code " + N(cause.code);
        case CauseKind::FileNotFound:
            return "not found";
        case CauseKind::ReadRefused:
            return "reading is not permitted";
        case CauseKind::Unreadable:
            return "cannot be read";
        // The system's own words are used here without passing through ErrnoReason. Its rewording
        // would turn ENOENT into "folder not found", which is wrong when the file itself is what
        // is missing.
        case CauseKind::FileMissing:
        case CauseKind::SystemErrno:
            return std::strerror(cause.code);
        // Standard output needs its own table because of EBADF, which here means that the stream
        // was closed; ErrnoReason would leave it to strerror's general words. Disk full and file
        // too large can occur too, when the output is redirected into a file.
        case CauseKind::StandardOutput:
            switch (cause.code) {
                case EBADF:
                    return "standard output closed";
                case ENOSPC:
                case EDQUOT:
                    return "disk full";
                case EFBIG:
                    return "file too large";
                case EIO:
                    return "input/output error";
                default:
                    return std::strerror(cause.code);
            }
    }
    // A kind without a case above ends here with no reason. The switch has no default, so a
    // compiler that checks switches over enums can report a kind that was added without its
    // wording.
    return "";
}

// The result carries no newline at its end and, outside the dialog texts, mostly no full stop, so
// that a caller can put it on a line or join it to other parts. Kinds that read the same before
// and after a run ignore `tense`.
Utf8String English(const Message& m, Tense tense) {
    // Built before the kind is known. It starts with a blank, so a sentence appends it directly to
    // a path. With no cause set it is " ()", not empty, so a sentence whose message may lack a
    // cause has to test for CauseKind::None first, as SettingsNotWritten does.
    const Utf8String cause = " (" + EnglishCause(m.cause) + ")";
    switch (m.kind) {
        case MessageKind::Progress:
            return "converting " + N(m.count) + " / " + N(m.other);
        case MessageKind::Converted:
            return Count(m.count, "QSO", "QSOs") + " converted (zLog completes " +
                   Utf8String(Of(m.count, "it", "them")) + " when it opens the file)";
        case MessageKind::ConvertedWhole:
            return Count(m.count, "QSO", "QSOs") + " written";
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
            return "conversion stopped (" + Count(m.count, "QSO", "QSOs") + " converted)";
        // Here count is a HAMLOG record number and not an amount, so it goes through N and gets no
        // plural. In StoppedBetweenRecords just above, the same field is the number of QSOs
        // converted.
        case MessageKind::StoppedOnRecord:
            return "conversion stopped at record number " + N(m.count);
        case MessageKind::PowerNotChosen:
            return "no power code (Pwr) is chosen: choose P, L, M or H";
        // m.count is the highest number allowed; the lowest, 0, is part of the sentence. A count
        // of 15 gives "0-15".
        case MessageKind::TxNumberOutOfRange:
            return "the transmitter number (TX#) must be a number 0-" + N(m.count);
        case MessageKind::DatabaseNotOpened:
            return "cannot open the HAMLOG database " + m.path + cause;
        case MessageKind::OutputIsDatabase:
            return m.path + " is the HAMLOG database; give another name";
        case MessageKind::OutputIsSettingsFile:
            return m.path + " is VARDIN's settings file; give another name";
        case MessageKind::OutputIsSettingsSet:
            return m.path + " is a VARDIN settings set; give another name";
        case MessageKind::OutputIsDatabaseName:
            return m.path +
                   " has a HAMLOG database's name (in any case) in a folder that holds a HAMLOG "
                   "database; give another name";
        case MessageKind::OutputIsBackupName:
            return m.path +
                   " ends in .BAK and could not be told from a backup file; give another "
                   "name";
        // m.path is the output file and m.otherPath its backup. The sentence says that m.path is
        // unchanged, so it may be used only where the run stopped before touching that file.
        // CannotMakeBackup below makes the same kind of promise.
        case MessageKind::CannotSetOldBackupAside:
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
        case MessageKind::SettingsNotRead:
            // The brackets are put together here instead of taken from `cause`, because
            // ErrnoReason's "not permitted" does not say what was refused. EACCES and EPERM become
            // "reading is not permitted"; other causes keep their usual words.
            return "cannot read " + m.path + " (" +
                   (m.cause.kind == CauseKind::Errno &&
                            (m.cause.code == EACCES || m.cause.code == EPERM)
                        ? Utf8String("reading is not permitted")
                        : EnglishCause(m.cause)) +
                   "); nothing is saved over it until a setting changes";
        case MessageKind::SettingsNotWritten:
            // Without a cause the sentence ends after the path. Appending `cause` as it is would
            // leave empty brackets there.
            return "cannot write " + m.path +
                   (m.cause.kind == CauseKind::None ? Utf8String() : cause);
        case MessageKind::RecentFoldersNotWritten:
            return "cannot write the list of HAMLOG folders used, " + m.path + cause;
        // One record, number 7, after a run gives "1 HAMLOG record is damaged and could not be
        // read, so it was not converted (record number 7)". NotConverted and RecordNumbers both
        // take m.count, which keeps the pronoun and the list in step with the count at the start.
        case MessageKind::UnreadableRecords:
            return Count(m.count, "HAMLOG record is", "HAMLOG records are") +
                   " damaged and could not be read, " + NotConverted(tense, m.count) + " " +
                   RecordNumbers(m, m.count);
        case MessageKind::MissingRecords:
            return Count(m.count, "HAMLOG record", "HAMLOG records") +
                   " left the database during the run, " + NotConverted(tense, m.count) + " " +
                   RecordNumbers(m, m.count);
        // m.count and m.records describe the records past the header's count that the message is
        // about. m.other is a separate tally of damaged ones there; they have no numbers in the
        // list, and their clause is left out when the tally is 0.
        case MessageKind::RecordsPastCount:
            return Count(m.count, "HAMLOG record lies", "HAMLOG records lie") +
                   " past the count the database's header declares, " +
                   NotConverted(tense, m.count) + " " + RecordNumbers(m, m.count) +
                   (m.other > 0 ? "; " + Count(m.other, "damaged record", "damaged records") +
                                      " past the count " + Utf8String(Of(m.other, "was", "were")) +
                                      " passed over"
                                : Utf8String()) +
                   "; HAMLOG may still have the database open: close HAMLOG, then convert again";
        // The fields match HamlogReader::Shortfall: m.count is the number of whole records present
        // and m.other the number declared, which must not be smaller. With 980 present and 1000
        // declared, "the other 20" comes from 1000 - 980.
        case MessageKind::TableCutShort:
            return "the database's header declares " + Count(m.other, "record", "records") +
                   " but the file holds only " + N(m.count) +
                   (m.records.empty()
                        ? Utf8String()
                        : " (record number " + N(m.records.front()) + " is cut off part way)") +
                   "; the other " + N(m.other - m.count) +
                   (tense == Tense::Done ? " could not be converted" : " cannot be converted") +
                   "; the file may be a copy cut short: convert from the whole database";
        // The two kinds differ in whose record numbers m.records holds. The count passed on must
        // belong to the same group, since RecordNumbers compares it with the length of the list.
        // With 2 UTC and 40 Japan times and three Japan numbers listed, passing 2 by mistake would
        // lose the "and more".
        case MessageKind::MixedTimesNamingUtc:
            return MixedTimes(m, tense, m.count, "UTC ");
        case MessageKind::MixedTimesNamingJapan:
            return MixedTimes(m, tense, m.other, "Japan time ");
        // The braces are needed because a variable is declared in this case, and a switch may not
        // jump past its initialisation to a later label. m.other is not an amount here: it names
        // the zLog version chosen. A value that is neither kZlog2 nor kZlog3 means that the choice
        // is open, so the text describes both.
        case MessageKind::BandlessQsos: {
            const Utf8String them(Of(m.count, "it", "them"));
            return Count(m.count, "QSO has", "QSOs have") + " a frequency that names no band " +
                   RecordNumbers(m, m.count) +
                   (m.other == kZlog3   ? "; zLog 3 counts " + them + " in its 10.1 GHz band"
                    : m.other == kZlog2 ? "; zLog counts " + them + " in its 10 GHz & up band"
                                        : "; zLog 2 counts " + them +
                                              " in its 10 GHz & up band, zLog 3 in its 10.1 GHz "
                                              "band");
        }
        case MessageKind::MixedTimesTextNamingUtc:
            return MixedTimesText(m, tense, m.count, "UTC ");
        case MessageKind::MixedTimesTextNamingJapan:
            return MixedTimesText(m, tense, m.other, "Japan time ");
        case MessageKind::BandlessQsosText: {
            // What stands where the band would: the e-log's band column and
            // Cabrillo's frequency must hold something, ADIF leaves BAND out.
            const Utf8String written = m.text == "jarl" ? " with the frequency as HAMLOG holds it "
                                                          "in place of a band"
                                       : m.text == "cabrillo"
                                           ? " at the frequency in kHz (0 where it is no number)"
                                           : " with FREQ where the frequency is a number, no BAND";
            // For one ADIF record, number 12, after a run the text reads "1 QSO has a frequency
            // that names no band (record number 12); the ADIF file got it with FREQ where the
            // frequency is a number, no BAND; it scores nothing: check the frequency in HAMLOG".
            // The clause about JARL's check is added just for "jarl".
            return Count(m.count, "QSO has", "QSOs have") + " a frequency that names no band " +
                   RecordNumbers(m, m.count) + "; " + FormatName(m.text) +
                   (tense == Tense::Done ? " got " : " gets ") +
                   Utf8String(Of(m.count, "it", "them")) + written + "; " +
                   Utf8String(Of(m.count, "it scores", "they score")) + " nothing" +
                   (m.text == "jarl" ? Utf8String(" and JARL's check refuses a line without a band")
                                     : Utf8String()) +
                   ": check the frequency in HAMLOG";
        }
        // m.other is the room for a call sign in bytes, such as the 12 of zlo::kCallSignRoom, and
        // is shown twice: once as the limit passed and once as what is kept. The limit counts
        // bytes, not characters.
        case MessageKind::CutCalls:
            return Count(m.count, "QSO has", "QSOs have") + " a call sign longer than " +
                   N(m.other) + " bytes " + RecordNumbers(m, m.count) + "; zLog keeps " +
                   N(m.other) + " bytes of a call sign, so " +
                   Utf8String(Of(m.count, "it", "they")) + " " +
                   (tense == Tense::Done ? Utf8String(Of(m.count, "was", "were")) + " written cut"
                                         : Utf8String("would be written cut"));
        case MessageKind::ZloOtherModes:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a mode other than CW, SSB, FM, AM and RTTY; current zLog shows " +
                   Utf8String(Of(m.count, "it", "them")) +
                   " in a .ZLO as FT4; save as .ZLOX to keep the mode";
        // m.text is the piece as it stands in the memo and m.otherText the frequency zLog takes
        // from it. Both are shown because the two spellings can differ.
        case MessageKind::MemoFrequency:
            return "zLog reads \"" + m.text + "\" of the memo as the frequency \"" + m.otherText +
                   "\" and drops it from the memo";
        // Worded apart from the marks below because MemoMark would also say that zLog drops the
        // text from the memo, and this sentence makes no such statement.
        case MessageKind::MemoForced:
            return "the \"*\" in the memo makes zLog enter the QSOs as forced";
        case MessageKind::MemoQslWanted:
            return MemoMark("PSE QSL", "QSL wanted");
        case MessageKind::MemoNoQsl:
            return MemoMark("NO QSL", "no QSL");
        case MessageKind::MemoDupe:
            return MemoMark("-DUPE-", "duplicate (DUPE)");
        // An empty m.text stands for a zLog file, where the call sign goes into the header record;
        // PutHeaderFields writes it there. Otherwise m.text is the word of a text format, and
        // FormatName names the file instead.
        case MessageKind::PlaceholderCall:
            return Utf8String("your own call sign is still the first-start \"MY CALL\"; it ") +
                   (tense == Tense::Done ? "went into " : "would go into ") +
                   (m.text.empty() ? Utf8String("the header") : FormatName(m.text)) + " as it is";
        // m.text is the fixed number as entered and m.otherText what the column settings leave of
        // it. "1234H" cut to two columns from the first would be shown as "12". The cutting is
        // done before the message is made; nothing is computed here.
        case MessageKind::CutFixedSent:
            return "the fixed sent number \"" + m.text + "\" " +
                   (tense == Tense::Done ? "was" : "would be") + " written as \"" + m.otherText +
                   "\", cut by its first column and number of columns";
        // m.other is the transmitter number set for the whole run, which these QSOs fall back to.
        // It is a value and not an amount, so it gets no plural.
        case MessageKind::BadSeries:
            return Count(m.count, "QSO has", "QSOs have") +
                   " no transmitter number (0 to 15, TXn or TX#n) where the series rule cuts it " +
                   RecordNumbers(m, m.count) + "; " +
                   Utf8String(Of(m.count, "it keeps", "they keep")) +
                   " the run's transmitter number " + N(m.other);
        case MessageKind::ZlogVersionsDiffer:
            return Count(m.count, "QSO", "QSOs") +
                   " would be written differently for zLog 2 and zLog 3 " +
                   RecordNumbers(m, m.count) +
                   "; only zLog 3 reads the bands from 10.4 GHz to 248 GHz and DV: choose the "
                   "zLog that reads the file";
        case MessageKind::ZlogVersionQuestion:
            return "which zLog reads this file, zLog 2 or zLog 3? The answer is kept in the "
                   "settings";
        // The same finding as ZlogVersionsDiffer, worded for the command line: it names the --zlog
        // option and says that nothing was written. It therefore belongs only where the run ends
        // before any output.
        case MessageKind::ZlogVersionNotGiven:
            return Count(m.count, "QSO", "QSOs") +
                   " would be written differently for zLog 2 and zLog 3 " +
                   RecordNumbers(m, m.count) +
                   "; give the zLog that reads the file with --zlog 2 or --zlog 3; nothing was "
                   "written";
        // The list is put together here because RecordNumbers would call the entries record
        // numbers, and these are called plain numbers. The singular follows m.count alone. A count
        // of 5 with 4 and 9 listed gives "5 QSOs are duplicates to zLog (numbers 4, 9 and more)".
        case MessageKind::DupeQsos: {
            Utf8String numbers;
            for (std::size_t i = 0; i < m.records.size(); ++i) {
                numbers += (i > 0 ? ", " : "") + N(m.records[i]);
            }
            return Count(m.count, "QSO is a duplicate", "QSOs are duplicates") + " to zLog (" +
                   Utf8String(Of(m.count, "number ", "numbers ")) + numbers +
                   (m.count > static_cast<std::int64_t>(m.records.size()) ? " and more" : "") + ")";
        }
        // The kinds that start with Problem are short labels about a single QSO, so they have no
        // QSO count at the start. In this one and the next, m.count is the number of another QSO,
        // the one worked before; in ProblemCutCall it is the number of bytes kept.
        case MessageKind::ProblemDupe:
            return "duplicate (first: number " + N(m.count) + ")";
        case MessageKind::ProblemOtherMode:
            return "worked in another mode (number " + N(m.count) + ")";
        case MessageKind::ProblemCutCall:
            return "call sign cut to " + N(m.count) + " bytes";
        case MessageKind::ProblemNoBand:
            // m.text is the band zLog will show in place of the missing one, ready to print. In
            // the text-format variant below, m.text is a format word instead and goes through
            // FormatName.
            return "no band (zLog shows: " + m.text + ")";
        case MessageKind::ProblemNoBandText:
            return "no band (" + FormatName(m.text) + " gets HAMLOG's frequency; no points)";
        case MessageKind::ProblemZlogsDiffer:
            return "zLog 3: " + m.text;
        // m.count is the number of names looked at before the search of m.path stopped. m.other
        // counts further prefixes that were cut off in the same way; at 2 the text gains "(and of
        // 2 other prefixes)", at 0 nothing.
        case MessageKind::FolderSearchCut:
            return "the search of " + m.path + " stopped after " + N(m.count) + " names" +
                   (m.other > 0
                        ? " (and of " + Count(m.other, "other prefix", "other prefixes") + ")"
                        : Utf8String()) +
                   "; a HAMLOG folder there may not have been found";
        // m.text lists the places searched, already joined. m.otherText is an optional further
        // remark, and the "; " before it is added together with it, so the sentence has no loose
        // end when there is none.
        case MessageKind::NoFolderFound:
            return "no Hamlog.hdb in " + m.path +
                   ", and no HAMLOG folder found in the Wine prefixes (searched: " + m.text +
                   "); give the folder with --hamlog" +
                   (m.otherText.empty() ? Utf8String() : "; " + m.otherText);
        case MessageKind::FolderNotUsable:
            return m.path +
                   " is a HAMLOG folder, but its name has no exact Shift-JIS form, so it cannot "
                   "be used";
        // The contest findings that list records share one order: the count with its verb, what
        // was found, the record numbers, then the effect on the score where there is one. m.count
        // has to be the full number even when m.records lists fewer, or the text would claim too
        // little.
        case MessageKind::ContestSentNumberBad:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a sent number that is blank or not one the band takes " +
                   RecordNumbers(m, m.count);
        case MessageKind::ContestRcvdNumberUnknown:
            return Count(m.count, "QSO has", "QSOs have") + " a received number not in the list " +
                   RecordNumbers(m, m.count) + "; " +
                   Utf8String(Of(m.count, "it scores", "they score")) + " nothing: check " +
                   Utf8String(Of(m.count, "it", "them")) + " in HAMLOG";
        // Kept apart from the unknown numbers above because the likely correction is known: the
        // example shows that "2M" probably stands for "02M". The score is the same as for an
        // unknown number, and the correction is left to the user.
        case MessageKind::ContestRcvdLeadingZero:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a received number that seems to lack its leading 0 (\"2M\" for "
                   "\"02M\") " +
                   RecordNumbers(m, m.count) + "; " +
                   Utf8String(Of(m.count, "it scores", "they score")) + " nothing: check " +
                   Utf8String(Of(m.count, "it", "them")) + " in HAMLOG";
        case MessageKind::ContestPowerLetterBad:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a power letter missing or not the contest's " + RecordNumbers(m, m.count);
        // Such a QSO may be logged correctly and just not count, so the ending says that it stays
        // in the log at 0 points. The findings about received numbers ask for a check in HAMLOG
        // instead, since there the entry itself may be mistaken.
        case MessageKind::ContestOutsidePeriod:
            return Count(m.count, "QSO lies", "QSOs lie") + " outside the contest's period " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestNotInContest:
            return Count(m.count, "QSO is", "QSOs are") +
                   " on a band or in a mode the contest does not take " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestCrossMode:
            return Count(m.count, "QSO is", "QSOs are") +
                   " cross-mode (one side CW, the other phone) " + RecordNumbers(m, m.count) +
                   "; forbidden, so 0 points";
        // These are duplicates by the contest's rule, which the sentence spells out as the same
        // station on the same band. DupeQsos above reports what zLog marks, so the two counts need
        // not agree.
        case MessageKind::ContestDuplicates:
            return Count(m.count, "QSO is a duplicate", "QSOs are duplicates") +
                   " (same station, same band) " + RecordNumbers(m, m.count) +
                   "; kept in the log at 0 points";
        case MessageKind::ContestOutsideCategory:
            return Count(m.count, "QSO lies", "QSOs lie") + " outside the category " +
                   RecordNumbers(m, m.count) + "; kept in the log at 0 points";
        case MessageKind::ContestCategoryPower:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a sent power letter above the category's power " + RecordNumbers(m, m.count);
        case MessageKind::ContestNeedsPhone:
            return "the category is CW and phone, but no phone QSO scores";
        // m.count is how many different transmitter numbers the QSOs hold and m.text lists them.
        // The fixed words "not two" make the message right for any count except 2: a count of 3
        // with "0, 1, 2" gives "3 transmitter numbers (0, 1, 2), not two".
        case MessageKind::ContestTwoTransmitters:
            return "the category is a two-transmitter one, but the QSOs hold " +
                   Count(m.count, "transmitter number", "transmitter numbers") + " (" + m.text +
                   "), not two; give each QSO its transmitter with the series rule (summary "
                   "dialog, --series)";
        case MessageKind::ContestTenMinuteRule:
            return Count(m.count, "QSO breaks", "QSOs break") +
                   " the two-transmitter ten-minute rule (on another band less than 10 minutes "
                   "after its transmitter came to its band) " +
                   RecordNumbers(m, m.count) +
                   "; kept in the log with no points and no multiplier, the transmitter counted "
                   "as staying on its band";
        // Unlike the findings that cost points, this one leaves the score as it is. "scored as
        // logged" says so, to keep the request for a check from being taken as a loss of points.
        case MessageKind::ContestRcvdPowerImplausible:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a received power letter above what a licence allows on the band " +
                   RecordNumbers(m, m.count) + "; scored as logged: check " +
                   Utf8String(Of(m.count, "it", "them")) + " in HAMLOG";
        case MessageKind::ContestSentNumberChanged:
            return Count(m.count, "QSO has", "QSOs have") +
                   " a sent number other than the one first sent " + RecordNumbers(m, m.count) +
                   "; it may not change during the contest (a single operator may move only "
                   "within the multiplier he started in, which keeps it)";
        case MessageKind::ContestNotFound:
            return "no file of the contest \"" + m.text + "\" is found";
        case MessageKind::ContestFileWrong:
            return "the contest file " + m.path +
                   (m.count > 0 ? ", line " + N(m.count) + "," : Utf8String()) + " is wrong (" +
                   m.text + ")";
        // The fields stand in reverse order in the sentence: m.otherText is the contest and m.text
        // the category that was not found in it.
        case MessageKind::CategoryNotFound:
            return "the contest \"" + m.otherText + "\" has no category \"" + m.text + "\"";
        case MessageKind::SetNameEmpty:
            return "the settings set has no name";
        case MessageKind::SetNameControlCharacter:
            return "a settings set's name cannot hold control characters (NUL, line breaks, "
                   "tabs...)";
        case MessageKind::SetNameForbiddenCharacter:
            return "a settings set's name cannot hold \"" + m.text +
                   "\" (file names cannot hold / \\ < > : \" | ? *)";
        // m.text is the character that has no Shift-JIS form. When it is empty, no single
        // character can be blamed and the sentence speaks of the name as a whole.
        case MessageKind::SetNameNotShiftJis:
            return m.text.empty() ? Utf8String(
                                        "a settings set's name must have an exact "
                                        "Shift-JIS form")
                                  : "\"" + m.text +
                                        "\" of the settings set's name has no "
                                        "Shift-JIS form";
        case MessageKind::SetNameEndsInDotOrBlank:
            return "a settings set's name cannot end in \".\" or a blank";
        // The limit applies to both encodings, so the longer form decides. A kana takes 2 bytes in
        // Shift-JIS and 3 in UTF-8, so for a name in kana the UTF-8 length is the one that counts.
        case MessageKind::SetNameTooLong:
            return "the settings set's name is too long (at most " + N(m.count) +
                   " bytes in Shift-JIS and in UTF-8 alike)";
        case MessageKind::ProgramFolderNotShiftJis:
            return "the name of VARDIN's folder cannot be written in Shift-JIS, so no settings "
                   "file "
                   "or HAMLOG database can be used: " +
                   m.path;
        case MessageKind::HamlogFolderNotShiftJis:
            return "the name of the HAMLOG folder cannot be written in Shift-JIS: " + m.path;
        case MessageKind::GivenFolderWithoutDatabase:
            return "the folder given holds no Hamlog.hdb: " + m.path;
        case MessageKind::ChosenFolderWithoutDatabase:
            return "the folder chosen holds no Hamlog.hdb: " + m.path;
        // Text for a dialog, hence the capital, the full stop and the line break. m.names lists
        // the places searched; "none" stands in for an empty list so that the line does not end at
        // the colon.
        case MessageKind::FolderDialogSearched: {
            Utf8String places;
            for (const Utf8String& place : m.names) {
                places += (places.empty() ? "" : ", ") + place;
            }
            return "Choose the HAMLOG folder that holds Hamlog.hdb; VARDIN.ini is saved "
                   "there too.\nWine prefixes searched: " +
                   (places.empty() ? Utf8String("none") : places);
        }
        case MessageKind::FolderDialogFound: {
            // Without this test an empty list would show a heading with nothing under it.
            // Otherwise the folders follow one to a line, set in by two blanks.
            if (m.names.empty()) {
                return "No HAMLOG folder was found.";
            }
            Utf8String folders = "HAMLOG folders found (also in the list on the left):";
            for (const Utf8String& folder : m.names) {
                folders += "\n  " + folder;
            }
            return folders;
        }
        // The same finding as ChosenFolderWithoutDatabase, laid out for a message box: a full
        // sentence, an empty line, then the path by itself.
        case MessageKind::ChosenFolderNoDatabaseBox:
            return "The folder chosen holds no Hamlog.hdb.\n\n" + m.path;
        case MessageKind::FolderInUseStatus:
            return "HAMLOG folder: " + m.path;
        case MessageKind::NoFolderStatus:
            return "choose the HAMLOG folder in the box at the top right";
        case MessageKind::NoFolderNoRun:
            return "no HAMLOG folder chosen, so nothing can be converted";
        case MessageKind::NoFolderNoPreview:
            return "no HAMLOG folder chosen, so there is nothing to preview";
        case MessageKind::SwitchWithoutSavingQuestion:
            return "Switch to another HAMLOG folder without saving the settings?";
        case MessageKind::CloseWithoutSavingQuestion:
            return "Quit without saving the settings?";
        case MessageKind::OutputFolderNotOpened:
            return "The file manager could not open the folder.\n\nOutput folder: " + m.path;
        case MessageKind::OverwriteQuestion:
            return "A file of that name exists. Replace it?";
        // The question tells the user that the old settings survive, so m.otherPath must be the
        // place where they will really be kept once the answer is yes. DeleteSetQuestion below
        // relies on m.otherPath in the same way.
        case MessageKind::ReplaceSetQuestion:
            return "The settings set \"" + m.text +
                   "\" exists already. Replace it with the inputs now?\n\nThe old settings "
                   "stay as " +
                   m.otherPath;
        case MessageKind::DeleteSetQuestion:
            return "Delete the settings set \"" + m.text + "\"?\n\nIts file stays as " +
                   m.otherPath;
        // m.text and m.otherText are the times of the first and last QSO, ready to print. A
        // database without QSOs leaves them empty, and "none" fills the gap so that the line keeps
        // its shape.
        case MessageKind::PreviewDatabaseLine:
            return "records " + std::to_string(m.count) + "  first QSO " +
                   (m.text.empty() ? Utf8String("none") : m.text) + "  last QSO " +
                   (m.otherText.empty() ? Utf8String("none") : m.otherText) + "  (" + m.path + ")";
        // m.count is the number of the record where the run would stop and m.otherText the reason
        // in words, already put together by the caller.
        case MessageKind::PreviewStopsAt:
            return "the conversion stops at record number " + std::to_string(m.count) + ": " +
                   m.otherText;
        case MessageKind::PreviewCancelled:
            return "cancelled: the results so far";
        case MessageKind::PreviewNoQsoInPeriod:
            return "no QSO in this period";
        case MessageKind::PreviewFileHead:
            return "the start of the file to be written (select QSO rows for their lines)";
        case MessageKind::PreviewFileLines:
            return "the lines written for the " + Count(m.count, "QSO", "QSOs") +
                   " selected, in the file's order";
        case MessageKind::PreviewFileNotWritten:
            // An empty m.otherText means that nothing was left to convert; a reason given there is
            // shown instead. The first branch is wrapped in Utf8String so that both branches of
            // the choice have one type.
            return m.otherText.empty() ? Utf8String("no QSO to convert: no file would be written")
                                       : "the file would not be written: " + m.otherText;
        case MessageKind::SetNotRead:
            return "cannot read the settings set \"" + m.text + "\"" + cause;
        case MessageKind::SetNotDeleted:
            return "cannot delete the settings set \"" + m.text + "\"" + cause;
        case MessageKind::SettingsReadAsUtf8Status:
            return "VARDIN.ini was read as UTF-8 (saved in Shift-JIS)";
        // m.count is a line number here and in the other line messages. This status text names the
        // line and says when the file will be saved; SettingsLineNotUtf8 further down, about the
        // same kind of byte, says that the file cannot be read at all.
        case MessageKind::SettingsLineNotUtf8Status:
            return "VARDIN.ini line " + N(m.count) +
                   " holds a byte that is not UTF-8 (saved once changed)";
        case MessageKind::SettingsLineUnreadableStatus:
            return "VARDIN.ini line " + N(m.count) +
                   " cannot be read (saved once a setting is changed)";
        case MessageKind::SetReadAsUtf8Status:
            return "the settings set \"" + m.text + "\" was read as UTF-8";
        case MessageKind::SetLineNotUtf8Status:
            return "the settings set \"" + m.text + "\": line " + N(m.count) +
                   " holds a byte that is not UTF-8";
        case MessageKind::SetLineUnreadableStatus:
            return "the settings set \"" + m.text + "\": line " + N(m.count) + " cannot be read";
        // The counts by search, deletion and damage are shown even at 0, so the line keeps its
        // shape from one preview to the next. The missing records are added only when there are
        // some, since they come up only when the database changes during the run.
        case MessageKind::PreviewSummary:
            return N(m.skips.converted) + " QSOs to be converted; skipped: " + N(m.skips.bySearch) +
                   " outside the search, " + N(m.skips.deleted) + " deleted, " +
                   N(m.skips.unreadable) + " unreadable" +
                   (m.skips.missing > 0 ? ", " + N(m.skips.missing) + " gone from the database"
                                        : Utf8String());
        case MessageKind::TryHelp:
            return "Try 'vardin-convert --help'.";
        case MessageKind::UnexpectedArgument:
            return "unexpected argument: " + m.text;
        case MessageKind::UnknownOption:
            return "unknown option: " + m.text;
        case MessageKind::OptionTakesNoValue:
            return "this option takes no value: " + m.text;
        case MessageKind::OptionNeedsValue:
            return "this option needs a value: " + m.text;
        // m.count and m.other are the lowest and highest numbers allowed, m.text the option and
        // m.otherText what was typed. The bounds 0 and 15 with "99" give "--tx takes a whole
        // number 0-15: 99".
        case MessageKind::OptionTakesNumber:
            return m.text + " takes a whole number " + N(m.count) + "-" + N(m.other) + ": " +
                   m.otherText;
        // m.names holds the words the option accepts, in the order they are to be read. The words
        // rmks1 and rmks2 give "--in takes rmks1 or rmks2: " followed by what was typed.
        case MessageKind::OptionTakesChoice:
            return m.text + " takes " + Listed(m.names, ", ", " or ") + ": " + m.otherText;
        case MessageKind::OptionTakesPowerLetter:
            return m.text + " takes P, L, M or H: " + m.otherText;
        case MessageKind::OptionTakesTime:
            return m.text +
                   " takes a date and time like 2024-06-15T21:00 "
                   "(Z at the end for UTC, else Japan time): " +
                   m.otherText;
        case MessageKind::OptionTooLong:
            return m.text + " takes at most " + N(m.count) + " bytes in Shift-JIS: " + m.otherText;
        // m.names holds the characters that are not allowed. Both separators are empty so that
        // they stand side by side; a comma between them could be taken for one of the characters.
        case MessageKind::OptionForbiddenCharacter:
            return m.text + " cannot hold the single-byte " + Listed(m.names, "", "") + ": " +
                   m.otherText;
        case MessageKind::NotShiftJis:
            return m.text + " cannot be written exactly in Shift-JIS (code page 932)";
        case MessageKind::NoSearchWithSearch:
            return "--no-search cannot be given with --search or --in";
        case MessageKind::ProfileWithSettings:
            return "--profile and --settings cannot be given together";
        case MessageKind::NoOutputFile:
            return "no output file: give -o FILE";
        case MessageKind::OutputWithList:
            return "-o cannot be given with --list: the list goes to standard output and no "
                   "file is written";
        case MessageKind::SinceAfterUntil:
            return "--since comes after --until: no QSO could lie between them";
        case MessageKind::OutputToStandardOutput:
            return "-o - is not possible: the log is a file that is opened again for every "
                   "record; give a file name (./- for a file named \"-\")";
        case MessageKind::RelativePathWithoutFolder:
            return "the current folder is not known, so this relative path names nothing: " +
                   m.path;
        case MessageKind::NotHamlogDatabaseName:
            return m.path + ": VARDIN reads only a HAMLOG database named Hamlog.hdb";
        // A wrong name is answered with the names that exist, in quotes because a set's name may
        // hold blanks. With no sets at all the brackets say so instead of holding an empty list.
        case MessageKind::NoSuchSet: {
            Utf8String sets;
            for (const Utf8String& name : m.names) {
                // The inner brackets make the quoted name a string first. Without them the
                // separator and the opening quote, both plain character pointers, would be added
                // to each other, which does not compile.
                sets += (sets.empty() ? "" : ", ") + ("\"" + name + "\"");
            }
            return "no settings set \"" + m.text + "\" in " + m.path + " (" +
                   (sets.empty() ? Utf8String("there is none there") : "the sets there: " + sets) +
                   ")";
        }
        case MessageKind::FolderUsedLast:
            return "HAMLOG folder (the one used last): " + m.path;
        case MessageKind::FolderFoundInPrefix:
            return "HAMLOG folder (found in a Wine prefix): " + m.path;
        // m.text, when set, comes first as a clause of its own. With a single folder the word
        // "several" would be untrue, so the heading just asks for the folder. The folders follow
        // one to a line, so that a path can be copied whole.
        case MessageKind::SeveralHamlogFolders: {
            Utf8String text =
                (m.text.empty() ? Utf8String() : m.text + "; ") +
                (m.names.size() == 1 ? "give the HAMLOG folder with --hamlog:"
                                     : "several HAMLOG folders found; choose one with --hamlog:");
            for (const Utf8String& folder : m.names) {
                text += "\n  " + folder;
            }
            return text;
        }
        case MessageKind::NoHamlogFolderFound:
            return "no HAMLOG folder found in the Wine prefixes (searched: " + m.text + ")";
        case MessageKind::SettingsFileRefused:
            return "cannot read the settings file " + m.path + cause;
        // The bracket is written out because it needs two numbers: the file's size in m.count and
        // the limit in m.other. CauseKind::FileTooLarge has room for the size alone.
        case MessageKind::SettingsTooLarge:
            return "cannot read the settings file " + m.path + " (" + N(m.count) +
                   " bytes; a settings file holds at most " + N(m.other) + " bytes)";
        case MessageKind::SettingsLineNotUtf8:
            return "cannot read the settings file " + m.path + " (line " + N(m.count) +
                   " holds a byte that is not UTF-8)";
        case MessageKind::SettingsLineNeitherEncoding:
            return "cannot read the settings file " + m.path + " (line " + N(m.count) +
                   " is neither UTF-8 nor Shift-JIS)";
        case MessageKind::SettingsReadAsUtf8:
            return m.path + " was read as UTF-8";
        // m.otherPath is the backup that --force would make. The sentence promises that the old
        // file is kept there, so the path has to be the one the replacement will use.
        case MessageKind::OutputExists:
            return m.path + " already exists; --force replaces it and keeps the old file as " +
                   m.otherPath;
        // m.text is the finished sentence about the result, to which the skipped records are
        // added. The counts outside the period and past the end appear only above 0, so a run
        // without a period does not mention one. With 30, 2 and 0 the text goes on "; skipped: 30
        // outside the search, 2 deleted, 0 unreadable".
        case MessageKind::RunSummary:
            return m.text + "; skipped: " + N(m.skips.bySearch) + " outside the search, " +
                   N(m.skips.deleted) + " deleted, " + N(m.skips.unreadable) + " unreadable" +
                   (m.skips.outsidePeriod > 0
                        ? ", " + N(m.skips.outsidePeriod) + " outside the period"
                        : Utf8String()) +
                   (m.skips.missing > 0 ? ", " + N(m.skips.missing) + " past the database's end"
                                        : Utf8String());
        // Starts from the number of QSOs listed instead of a finished sentence. Unlike RunSummary
        // it shows the count outside the period even at 0; the missing records still appear only
        // above 0.
        case MessageKind::ListSummary:
            return N(m.skips.converted) + (m.skips.converted == 1 ? " QSO" : " QSOs") +
                   "; skipped: " + N(m.skips.bySearch) + " outside the search, " +
                   N(m.skips.outsidePeriod) + " outside the period, " + N(m.skips.deleted) +
                   " deleted, " + N(m.skips.unreadable) + " unreadable" +
                   (m.skips.missing > 0 ? ", " + N(m.skips.missing) + " past the database's end"
                                        : Utf8String());
        // States that m.path is the old file and untouched, so it fits only where a file of that
        // name existed before. NothingConvertedNoFile below is for the case without one.
        case MessageKind::NothingConvertedOldFile:
            return "nothing converted: no file written; " + m.path + " is the old file, untouched";
        case MessageKind::NothingConvertedNoFile:
            return "nothing converted: no file written (" + m.path + ")";
        case MessageKind::SummaryNotWritten:
            return "the summary could not be written to standard output";
        case MessageKind::ListNotWritten:
            return "the list could not be written to standard output";
        case MessageKind::ListLost:
            return "cannot write the list to standard output" + cause;
        case MessageKind::CannotWriteStandardOutput:
            return "cannot write to standard output: " + EnglishCause(m.cause);
        // m.count is the signal's number. m.path is empty when there is no file to speak of;
        // otherwise the sentence says that the file holds whole records, which requires the run to
        // stop between two records and not inside one.
        case MessageKind::StoppedBySignal:
            return "stopped by signal " + N(m.count) +
                   (m.path.empty() ? Utf8String()
                                   : "; " + m.path + " holds the whole records converted before");
        case MessageKind::StoppedOnUnexpectedError:
            return "stopped on an unexpected error: " + m.text;
        case MessageKind::RecordsPerSecond:
            return N(m.count) + " records/s";
        // The blanks are part of the table's layout: the number columns end at characters 15, 22
        // and 29. A change to a word or a gap here has to go with the code that prints the rows
        // beneath.
        case MessageKind::ScoreHeading:
            return "band       QSOs points  mults";
        case MessageKind::ScoreTotalLabel:
            return "total";
        case MessageKind::ScoreCoefficient:
            return "coefficient " + N(m.count);
        case MessageKind::ScoreTotal:
            return "score " + N(m.count);
        // m.otherText is the suffix without its dot, which the sentence supplies: "cabrillo" with
        // "cbr" gives "needs an output whose name ends in .cbr". m.path at the end is the name
        // that was given.
        case MessageKind::FormatNeedsExtension:
            return "--format " + m.text + " needs an output whose name ends in ." + m.otherText +
                   " (the name's extension tells the format): " + m.path;
        case MessageKind::SummaryOathNotJarls:
            return "the summary's OATH ([Summary] OATH) differs from JARL's oath; JARL's contests "
                   "want its text word for word";
        // m.names holds the summary tags concerned, and the verb follows their number, not
        // m.count: NAME alone "holds", while NAME and TEL "hold". SummaryNotCp932 below is built
        // the same way.
        case MessageKind::SummaryFullWidth:
            return "the summary's " + Tags(m.names) + (m.names.size() == 1 ? " holds" : " hold") +
                   " full-width letters, digits or \"<\", \">\", \"/\"; JARL asks for them in "
                   "half-width";
        case MessageKind::SummaryNotCp932:
            return "the summary's " + Tags(m.names) + (m.names.size() == 1 ? " holds" : " hold") +
                   " characters Shift-JIS (CP932) cannot spell; they are written as \"?\" or as "
                   "bytes no reader takes";
        // m.count is the power given and m.other the most allowed, both in watts. The category
        // variant below uses the same two fields and adds the category's name in m.text.
        case MessageKind::SummaryPowerOverContest:
            return "the summary's POWER (" + N(m.count) + " W) is above the contest's most, " +
                   N(m.other) + " W; JARL's automatic reply points it out too";
        case MessageKind::SummaryPowerOverCategory:
            return "the summary's POWER (" + N(m.count) + " W) is above the category " + m.text +
                   "'s most, " + N(m.other) + " W";
        // m.text is the value that is missing and m.otherText the explanation in brackets. The
        // closing bracket belongs to both branches of the tense; only a finished run can add that
        // nothing was written, as a preview writes nothing anyway.
        case MessageKind::SummaryValueMissing:
            return "the JARL e-log needs " + m.text + " in its summary (" + m.otherText +
                   (tense == Tense::Done ? "); nothing was written" : ")");
        case MessageKind::ElogWritten:
            return "the JARL e-log is " + m.path + "; paste its text into " + m.text;
        case MessageKind::ElogHandOff:
            return "Copy the e-log to the clipboard and open JARL's upload page " + m.text + "?";
        case MessageKind::ElogCopied:
            return "the e-log is on the clipboard";
        // The page may fail to open without a system reason. The test then leaves the cause out,
        // which would otherwise show as empty brackets.
        case MessageKind::ElogPageNotOpened:
            return "the page " + m.text + " could not be opened" +
                   (m.cause.kind == CauseKind::None ? Utf8String() : cause);
        case MessageKind::SummaryDialogTitle:
            return "JARL e-log summary";
        case MessageKind::SummaryValueAsked:
            return "the JARL e-log needs " + m.text + " in its summary; please fill it in";
        // Not a message, so it has no sentence and breaks out to the empty text below. Naming it
        // here, instead of adding a default, lets a compiler that checks enum switches point out a
        // new kind without a sentence.
        case MessageKind::KindCount:
            break;
    }
    return "";
}

// An entry's text is one or more whole lines, each ended by \n, so the entries can be printed one
// after another. The source breaks the literals wherever the line is full, and the compiler joins
// them; just the \n makes a break in the output. Explanations start after 21 characters, and the
// lines that continue them are set in by 21 blanks.
Utf8String EnglishHelp(HelpEntry entry) {
    switch (entry) {
        case HelpEntry::Usage:
            return "Usage: vardin-convert [OPTION]... -o FILE\n"
                   "Convert the QSOs of a HAMLOG database (Hamlog.hdb) into a zLog log file,\n"
                   "with the very conversion of the VARDIN window.\n"
                   "\n";
        // The order of the defaults given here describes what the program does when the option is
        // missing, so it has to change along with that search. The exit status 2 named here
        // appears again in the ExitStatus entry.
        case HelpEntry::Hamlog:
            return "  --hamlog PATH      the HAMLOG folder or its Hamlog.hdb; by default the "
                   "current\n"
                   "                     folder when it holds Hamlog.hdb, else the folder the "
                   "window\n"
                   "                     used last, else the only HAMLOG folder in the Wine "
                   "prefixes\n"
                   "                     (several: they are listed, exit status 2)\n";
        case HelpEntry::Find:
            return "  --find             print every HAMLOG folder in the Wine prefixes, one a "
                   "line,\n"
                   "                     and exit\n";
        case HelpEntry::Settings:
            return "  --settings FILE    take every setting from this VARDIN.ini (default: the\n"
                   "                     VARDIN.ini beside the database if there is one, else the\n"
                   "                     first-start values); the file is only read, never "
                   "written\n";
        // The quoted word is the label on the window's button, given as the user sees it there and
        // so not translated.
        case HelpEntry::Profile:
            return "  --profile NAME     take every setting from the settings set NAME, the file\n"
                   "                     VARDIN.NAME.ini beside the database (the window's "
                   "\"保存\"\n"
                   "                     button makes one); not with --settings\n";
        case HelpEntry::Profiles:
            return "  --profiles         list the settings sets beside the database, one a line,\n"
                   "                     and exit\n";
        case HelpEntry::Output:
            return "  -o, --output FILE  the log file to write (required): .ZLOX (any case) for\n"
                   "                     zLog's extended format, any other name for .ZLO\n";
        case HelpEntry::Force:
            return "  --force            replace an existing FILE, keeping the old one as .BAK\n";
        case HelpEntry::Range:
            return "  --from N, --to N   the range of HAMLOG record numbers\n";
        case HelpEntry::Search:
            return "  --search WORD      convert only the QSOs whose remarks hold WORD\n";
        case HelpEntry::In:
            return "  --in rmks1|rmks2   the remarks field to search\n";
        case HelpEntry::NoSearch:
            return "  --no-search        convert every QSO of the range\n";
        case HelpEntry::Contest:
            return "  --contest TEXT     the contest name\n";
        case HelpEntry::Rules:
            return "  --rules NAME       the contest rules that score and check the QSOs (ALLJA, "
                   "6D,\n"
                   "                     FD, ACAG, or NAME.contest in the database's folder)\n";
        case HelpEntry::Category:
            return "  --category CODE    the category entered (e.g. XAM)\n";
        // One entry stands for a whole family of options: the part after --summary- is the tag in
        // small letters, and the same tag is looked up in the settings' [Summary] section when the
        // option is missing. A new tag has to be added to this list by hand.
        case HelpEntry::Summary:
            return "  --summary-TAG TEXT the JARL e-log summary's value of the tag TAG (else the\n"
                   "                     settings' [Summary] TAG): --summary-name,\n"
                   "                     --summary-address, --summary-tel, --summary-email,\n"
                   "                     --summary-power (watts), --summary-opcallsign,\n"
                   "                     --summary-opplace, --summary-powersupply,\n"
                   "                     --summary-fdcoeff, --summary-comments,\n"
                   "                     --summary-multioplist, --summary-regclubnumber,\n"
                   "                     --summary-licensedate, --summary-age,\n"
                   "                     --summary-signature, --summary-oath\n";
        case HelpEntry::Call:
            return "  --call CALL        your own call sign (upper-cased)\n";
        case HelpEntry::Power:
            return "  --power P|L|M|H    the power code\n";
        // The range is written out here, while TxNumberOutOfRange takes its upper end from the
        // message. The Series entry and BadSeries also name 0 to 15, so a change of the range
        // touches several texts.
        case HelpEntry::Tx:
            return "  --tx N             the transmitter number, 0 to 15\n";
        case HelpEntry::Memo:
            return "  --memo TEXT        the memo written into every QSO\n";
        case HelpEntry::Period:
            return "  --since TIME, --until TIME\n"
                   "                     convert only the QSOs of this period (both ends "
                   "included);\n"
                   "                     TIME like 2024-06-15T21:00, Z at the end for UTC, else\n"
                   "                     Japan time\n";
        // The text tells scripts where things go: the table to standard output, and counts and
        // notes to standard error. A pipe therefore receives nothing but the table.
        case HelpEntry::List:
            return "  --list             write no file: print the QSOs that would be converted to\n"
                   "                     standard output (tab-separated, a header line, UTF-8), "
                   "the\n"
                   "                     counts and notes to standard error (-o not needed): the\n"
                   "                     preview's table, the records left out and a problem\n"
                   "                     column (duplicates as zLog marks them, cut calls, no "
                   "band)\n";
        // The option with its words is too long for the first column, so the explanation starts on
        // the next line. The suffixes given here are the ones FormatNeedsExtension asks for, and
        // both have to name the same set.
        case HelpEntry::Format:
            return "  --format zlo|zlox|jarl|cabrillo|adif\n"
                   "                     the log format written or --list shows: zLog's .ZLO,\n"
                   "                     .ZLOX, JARL's e-log R2.1 (.txt), Cabrillo 3.0 (.cbr),\n"
                   "                     ADIF 3.1 (.adi); else the settings' output name\n"
                   "                     chooses it. With -o the name must end in the\n"
                   "                     format's suffix, as zLog tells it by that\n";
        case HelpEntry::CabrilloTime:
            return "  --cabrillo-time utc|jst\n"
                   "                     Cabrillo's times: UTC, or Japan time for JARL's\n"
                   "                     summary page (default utc)\n";
        // The stop with exit status 2 described here is the case that ZlogVersionNotGiven reports.
        // It comes up only when the two versions would read some QSO differently, so other runs
        // need no --zlog.
        case HelpEntry::Zlog:
            return "  --zlog 2|3         the zLog that reads the file: 3 writes zLog 3's bands "
                   "above\n"
                   "                     10 GHz (10.1G to 248G) and DV; 2 writes one 10 GHz & up\n"
                   "                     band and DV as Other. Not given and not in the settings\n"
                   "                     (ZlogVersion), a run whose QSOs the two would read\n"
                   "                     differently stops with exit status 2, writing nothing\n";
        case HelpEntry::Received:
            return "  --received rmks1|rmks2|code  the field the received number is read from\n";
        case HelpEntry::ReceivedTop:
            return "  --received-top N   the received number's first column, 1 to 99\n";
        case HelpEntry::ReceivedCols:
            return "  --received-cols N  the received number's number of columns, 1 to 99\n";
        case HelpEntry::DigitsOnly:
            return "  --digits-only, --no-digits-only\n"
                   "                     end the received number at the first non-digit (or not)\n";
        case HelpEntry::Sent:
            return "  --sent rmks1|rmks2|fixed  the field the sent number is read from, or the\n"
                   "                     fixed text\n";
        case HelpEntry::SentTop:
            return "  --sent-top N       the sent number's first column, 1 to 99\n";
        case HelpEntry::SentCols:
            return "  --sent-cols N      the sent number's number of columns, 1 to 99\n";
        // The 20 bytes are written into this text, while OptionTooLong takes its limit from the
        // message. If the limit changes, the number here has to be changed by hand.
        case HelpEntry::SentFixed:
            return "  --sent-fixed TEXT  the fixed sent number (at most 20 bytes in Shift-JIS)\n";
        // Holds two groups of options in one entry because the columns mean nothing without a
        // field to cut from. The forms 0 to 15, TXn and TX#n are the same ones that BadSeries
        // names when a record has none of them.
        case HelpEntry::Series:
            return "  --series rmks1|rmks2, --no-series\n"
                   "                     the remarks field each QSO's transmitter number is cut\n"
                   "                     from (a two-transmitter entry's series: 0 to 15, TXn or\n"
                   "                     TX#n), or none: every QSO on --tx\n"
                   "  --series-top N, --series-cols N\n"
                   "                     its first column and number of columns, 1 to 99\n";
        case HelpEntry::Quiet:
            return "  -q, --quiet        print errors only\n";
        case HelpEntry::Help:
            return "  -h, --help         show this help and exit\n";
        case HelpEntry::Version:
            return "  -V, --version      show the version and exit\n";
        case HelpEntry::EndOfOptions:
            return "  --                 end of the options\n";
        // The \n at the start leaves an empty line between the options and this paragraph;
        // ExitStatus starts in the same way. Both entries are set without the option column, so
        // their lines begin at the left edge.
        case HelpEntry::Notes:
            return "\n"
                   "Texts are given in UTF-8 and must have an exact Shift-JIS (code page 932)\n"
                   "form; each value is checked by the rule of the window's box. Options override\n"
                   "the settings file. A VARDIN.ini saved in UTF-8 is read as UTF-8. The log is a\n"
                   "file opened again for every record, so -o - (standard output) is refused. On "
                   "a\n"
                   "terminal the progress shows on standard error.\n";
        // Scripts rely on these numbers, and they are plain text here, so a change to the
        // program's exit codes must be made in this table as well. 128+N is the shells' usual way
        // of showing an end by signal N: SIGINT is 2, so it gives 130.
        case HelpEntry::ExitStatus:
            return "\n"
                   "Exit status:\n"
                   "  0      converted\n"
                   "  1      a record's date or time could not be converted; the run stopped "
                   "there\n"
                   "  2      usage error (unknown option, bad value, no output file, no settings\n"
                   "         set of that name, several HAMLOG folders found and no --hamlog)\n"
                   "  3      the database cannot be opened\n"
                   "  4      the output cannot be written (nothing of an old file is lost)\n"
                   "  5      nothing converted: no QSO kept, no file written, an existing file of\n"
                   "         that name untouched\n"
                   "  6      an unexpected error (no memory, a fault of the program); the message\n"
                   "         says which\n"
                   "  7      converted, but the database is damaged (fewer records than its "
                   "header\n"
                   "         declares, or records that cannot be read); the file is written and\n"
                   "         the message says which QSOs are missing\n"
                   "  128+N  stopped by signal N (SIGINT, SIGTERM, SIGHUP) between two records; "
                   "the\n"
                   "         file holds the whole records converted so far\n";
        // Marks the end of the entries and has no text. Like KindCount above, it is named so that
        // the switch can do without a default.
        case HelpEntry::End:
            break;
    }
    return "";
}

Utf8String EnglishWindowHelp() {
    // A raw string is printed exactly as it stands, so the blanks and line breaks here are the
    // ones the user sees, and setting the lines in to match the code would change the output. The
    // text starts right after the opening bracket to avoid an empty first line.
    return R"(Usage: vardin [FOLDER]
Open the VARDIN window, which converts the QSOs of a HAMLOG database
(Hamlog.hdb) into a zLog log file (.ZLO, .ZLOX).

FOLDER is the HAMLOG folder to open, or its Hamlog.hdb. A vardin placed in
HAMLOG's folder works on the Hamlog.hdb beside it. Started anywhere else, it
opens FOLDER, else the folder it used last, else the only HAMLOG folder in
the Wine prefixes ($WINEPREFIX, ~/.wine, ~/.local/share/wineprefixes/*,
Bottles, PlayOnLinux, CrossOver), else it asks with a folder dialog that
says where it looked.

  -h, --help     show this help and exit
  -V, --version  show the version and exit
  --             end of the options (every later word is a folder)

One window runs per user: a second start brings the running one to the front
and ends. vardin-convert runs the same conversion from a terminal.
)";
}

// These are short reasons for a single record, fit for one cell of a table. The two about a bad
// date or time also say that the conversion stops there, because the other reasons merely pass a
// record over and the run goes on.
Utf8String EnglishSkipReason(SkipReason reason) {
    switch (reason) {
        case SkipReason::OutsideSearch:
            return "search word not found";
        case SkipReason::OutsidePeriod:
            return "outside the period";
        case SkipReason::Deleted:
            return "deleted";
        case SkipReason::Unreadable:
            return "damaged, cannot be read";
        case SkipReason::Missing:
            return "gone from the database";
        case SkipReason::BadDate:
            return "bad date: the conversion stops here";
        case SkipReason::BadTime:
            return "bad time: the conversion stops here";
    }
    return "";
}

// The same separator is passed for both places, so the last part is joined like the others: three
// parts give "a; b; c". One part comes back unchanged and an empty list gives an empty text.
Utf8String EnglishJoined(const std::vector<Utf8String>& parts) {
    return Listed(parts, "; ", "; ");
}

}  // namespace vardin
