// What the reader, the conversion, the writer and the settings code report:
// a kind with its values (counts, record numbers, paths, cause), never a
// sentence. Each program says it in words from one table per language: the
// Japanese one (messages/japanese.h) serves the window and vardin-convert,
// the English one vardin-convert alone (messages/english.h). A new kind needs a
// case in both tables; the compiler names every switch that lacks one.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "text/bytes.h"

namespace vardin {

// Why a file or the database could not be used.
enum class CauseKind : std::uint8_t {
    None,                   // not known: the message names none
    Errno,                  // `code` is the error number
    ReplacedDuringRun,      // the name stands for another file than the one created
    VanishedDuringRun,      // the file went from a folder still there
    NotRegularFileHasName,  // a link, a FIFO... holds the new file's name
    DatabaseNotFound,
    DatabaseNotReadable,
    DatabaseNotATable,
    DatabaseNotRegularFile,
    DatabaseLayoutMismatch,  // the fields' widths do not fill the record length
    DatabaseRefused,         // `code` is the access library's result
    NotRegularFile,          // a folder, a FIFO, a device: nothing to read a file from
    FileTooLarge,            // `code`: its size in bytes, over what such a file may be
    FileNotFound,
    ReadRefused,     // reading is not permitted
    Unreadable,      // no error number says why
    FileMissing,     // a file named on the command line is not there
    SystemErrno,     // `code`: in English the C library's own words
    StandardOutput,  // `code`: the error number of a write to standard output
};

struct Cause {
    CauseKind kind = CauseKind::None;
    int code = 0;
    bool operator==(const Cause&) const = default;
};

inline Cause ErrnoCause(int error) {
    return {CauseKind::Errno, error};
}

enum class MessageKind : std::uint8_t {
    // The status line.
    Progress,                // count: the record reached, other: the last one
    Converted,               // count: the QSOs written
    ConvertedWhole,          // count: the QSOs written into a text format's file
    NothingConverted,        // no QSO kept, no file written
    OverwriteDeclined,       // the user kept the old file
    CreateFailed,            // the error box says why
    WriteFailed,             // the error box says why
    DatabaseNotOpenedShort,  // the error box says which and why
    StoppedBetweenRecords,   // count: the QSOs written before
    StoppedOnRecord,         // count: the record number whose date or time is bad
    // Error boxes.
    PowerNotChosen,
    TxNumberOutOfRange,       // count: the highest transmitter number
    DatabaseNotOpened,        // path: the database, cause
    OutputIsDatabase,         // path
    OutputIsBackupName,       // path
    OutputIsSettingsFile,     // path: VARDIN.ini
    OutputIsSettingsSet,      // path: VARDIN.<name>.ini
    OutputIsDatabaseName,     // path: a database's name in a folder that holds one
    CannotSetOldBackupAside,  // path: the output, otherPath: its backup, cause
    CannotMakeBackup,         // path: the output, otherPath: its backup, cause
    CannotCreate,             // path, cause
    CannotWrite,              // path, cause
    BadDate,
    BadTime,
    NotesOfWrittenHeading,  // heads the notes that follow a failure in its box
    // A settings file that exists but cannot be read: path, cause. Nothing is
    // saved over it until a setting changes.
    SettingsNotRead,
    SettingsNotWritten,       // path, cause (maybe None)
    RecentFoldersNotWritten,  // path: the list of HAMLOG folders used, cause
    // Notes on the records of a run: count, and the first record numbers.
    UnreadableRecords,
    MissingRecords,
    RecordsPastCount,  // other: damaged records among them, passed over
    // The file holds fewer records than its header declares. count: the whole
    // ones there, other: the declared count, records: the one the file ends
    // inside, when it does.
    TableCutShort,
    MixedTimesNamingUtc,    // count: UTC times, other: Japan times, records: the UTC ones
    MixedTimesNamingJapan,  // the same, records: the Japan time ones
    BandlessQsos,           // other: ZlogVersion (which zLog's band 15 it lands on)
    // The same two for a text format (the JARL e-log, Cabrillo, ADIF): text:
    // its --format word ("jarl"), otherText: the zone it writes ("JST", "UTC").
    MixedTimesTextNamingUtc,
    MixedTimesTextNamingJapan,
    BandlessQsosText,  // text: the format's --format word
    CutCalls,          // other: the bytes zLog keeps of a call sign
    ZloOtherModes,     // count
    MemoFrequency,     // text: the memo up to ")", otherText: what zLog takes as frequency
    MemoForced,
    MemoQslWanted,
    MemoNoQsl,
    MemoDupe,
    PlaceholderCall,  // text: a text format's --format word; empty: zLog's header
    CutFixedSent,     // text: the fixed sent number typed, otherText: the part written
    // The series rule's cut is no transmitter number: count, records; other:
    // the run's TxNumber they keep.
    BadSeries,
    // ZlogVersion unset: QSOs zLog 2 and zLog 3 would be given differently.
    ZlogVersionsDiffer,
    ZlogVersionQuestion,  // the window's question, after the ZlogVersionsDiffer note
    ZlogVersionNotGiven,  // vardin-convert's error: --zlog names the zLog
    // Duplicates as zLog marks them on opening the file: count, records.
    DupeQsos,
    // The problem column of the preview and --list, one QSO's each.
    ProblemDupe,         // count: the record number of the first QSO
    ProblemOtherMode,    // count: the record number of the first QSO on the band
    ProblemCutCall,      // count: the bytes zLog keeps
    ProblemNoBand,       // text: the band zLog shows it on
    ProblemNoBandText,   // text: a text format's --format word
    ProblemZlogsDiffer,  // text: zLog 3's band and mode
    // The search for HAMLOG folders in the Wine prefixes.
    FolderSearchCut,  // path: the prefix, count: the names read; more prefixes: other
    NoFolderFound,    // path: the folder without Hamlog.hdb, text: the places searched,
                      // otherText: why the search may have missed one (worded), or empty
    FolderNotUsable,  // path: a folder found whose name has no exact Shift-JIS form
    // A contest's checks (contest/score.h): count, and the first record numbers.
    ContestSentNumberBad,      // blank, malformed, or not a number the band takes
    ContestRcvdNumberUnknown,  // blank, malformed, or not in the band's list
    ContestRcvdLeadingZero,    // in the list with a "0" in front ("2M" for "02M")
    ContestPowerLetterBad,     // a letter missing or not among the contest's
    ContestOutsidePeriod,
    ContestNotInContest,  // a band or mode the contest does not take
    ContestCrossMode,     // one side CW, the other phone (by the RSTs)
    ContestDuplicates,
    ContestOutsideCategory,  // kept in the log, scored 0
    ContestCategoryPower,    // the letter sent tells of more power than the category's
    ContestNeedsPhone,       // text: the category; no phone QSO counts
    // A two-transmitter category whose QSOs hold other than two transmitter
    // numbers: count, the numbers; text: them ("0, 1, 2").
    ContestTwoTransmitters,
    // A two-transmitter entry's QSOs on another band less than 10 minutes
    // after their transmitter came to its band: count, records.
    ContestTenMinuteRule,
    ContestRcvdPowerImplausible,  // a letter above what a licence allows on the band
    ContestSentNumberChanged,     // our own number differs from the first one sent
    // A contest or category that cannot be used.
    ContestNotFound,   // text: the contest's name
    ContestFileWrong,  // path: the file, count: its line (0: none), text: what is wrong
    CategoryNotFound,  // text: the category, otherText: the contest
    // A settings set's name refused.
    SetNameEmpty,
    SetNameControlCharacter,
    SetNameForbiddenCharacter,  // text: the character
    SetNameNotShiftJis,         // text: the character, empty when the name is no UTF-8
    SetNameEndsInDotOrBlank,
    SetNameTooLong,  // count: the most bytes a name may have
    // The window's folders and sets.
    ProgramFolderNotShiftJis,     // path: the program's folder
    HamlogFolderNotShiftJis,      // path
    GivenFolderWithoutDatabase,   // path: the folder given at the start
    ChosenFolderWithoutDatabase,  // path: the folder chosen
    SetNotRead,                   // text: the set's name, cause
    SetNotDeleted,                // text: the set's name, cause
    // The folder dialog's explanation.
    FolderDialogSearched,       // names: the Wine prefixes searched
    FolderDialogFound,          // names: the HAMLOG folders found (none: not found)
    ChosenFolderNoDatabaseBox,  // path: the folder chosen, in the box asking again
    // The window's status line and questions about the HAMLOG folder.
    FolderInUseStatus,  // path: the folder
    NoFolderStatus,     // none chosen yet
    NoFolderNoRun,      // ⑧'s folder dialog was cancelled
    NoFolderNoPreview,  // the preview's folder dialog was cancelled
    SwitchWithoutSavingQuestion,
    CloseWithoutSavingQuestion,
    OutputFolderNotOpened,  // path: the output's folder
    OverwriteQuestion,
    // The sets row's questions.
    ReplaceSetQuestion,  // text: the set's name, otherPath: the backup's file name
    DeleteSetQuestion,   // text: the set's name, otherPath: the backup's file name
    // The preview's lines.
    PreviewDatabaseLine,  // count: records, text/otherText: first/last QSO (empty: none), path:
                          // format
    PreviewStopsAt,       // count: the record number, otherText: why
    PreviewCancelled,
    PreviewNoQsoInPeriod,
    // The preview's pane of a text format's lines: its title, or why the
    // run would write no file.
    PreviewFileHead,        // the file's start is shown
    PreviewFileLines,       // count: the QSOs selected
    PreviewFileNotWritten,  // otherText: why, as worded (empty: no QSO to write)
    // The window's status line after reading the settings or a set.
    SettingsReadAsUtf8Status,
    SettingsLineNotUtf8Status,     // count: the line
    SettingsLineUnreadableStatus,  // count: the line
    SetReadAsUtf8Status,           // text: the set's name
    SetLineNotUtf8Status,          // text: the set's name, count: the line
    SetLineUnreadableStatus,       // text: the set's name, count: the line
    // What the preview would convert (skips).
    PreviewSummary,
    // vardin-convert's own: the command line.
    TryHelp,
    UnexpectedArgument,        // text: the argument
    UnknownOption,             // text: the option
    OptionTakesNoValue,        // text: the option as given
    OptionNeedsValue,          // text: the option
    OptionTakesNumber,         // text: the option, otherText: the value, count-other: the range
    OptionTakesChoice,         // text: the option, otherText: the value, names: the choices
    OptionTakesPowerLetter,    // text: the option, otherText: the value
    OptionTakesTime,           // text: the option, otherText: the value
    OptionTooLong,             // text: the option, otherText: the value, count: the most bytes
    OptionForbiddenCharacter,  // text: the option, otherText: the value, names: the characters
    NotShiftJis,               // text: what cannot be spelled
    NoSearchWithSearch,
    ProfileWithSettings,
    NoOutputFile,
    OutputWithList,
    SinceAfterUntil,
    OutputToStandardOutput,
    RelativePathWithoutFolder,  // path
    // vardin-convert's own: the database, the settings and the output.
    NotHamlogDatabaseName,        // path
    NoSuchSet,                    // text: the name, path: the folder, names: the sets there
    FolderUsedLast,               // path
    FolderFoundInPrefix,          // path
    SeveralHamlogFolders,         // names: the folders
    NoHamlogFolderFound,          // text: the places searched
    SettingsFileRefused,          // path, cause
    SettingsTooLarge,             // path, count: its bytes, other: the most a file may hold
    SettingsLineNotUtf8,          // path, count: the line
    SettingsLineNeitherEncoding,  // path, count: the line
    SettingsReadAsUtf8,           // path
    OutputExists,                 // path, otherPath: the backup it would become
    // vardin-convert's own: how a run or a list ended.
    RunSummary,               // text: the status line as worded, skips
    ListSummary,              // skips
    NothingConvertedOldFile,  // path: the old file, untouched
    NothingConvertedNoFile,   // path
    SummaryNotWritten,
    ListNotWritten,
    ListLost,                   // cause
    CannotWriteStandardOutput,  // cause
    StoppedBySignal,            // count: the signal, path: the file (empty for a list)
    StoppedOnUnexpectedError,   // text: what went wrong, as worded
    RecordsPerSecond,           // count
    FormatNeedsExtension,  // path: the output, text: the format asked for, otherText: its suffix
    // The JARL e-log's summary lacks a value it must carry (nothing written):
    // text: its tag, otherText: the setting that gives it ("[Summary] NAME").
    SummaryValueMissing,
    // The e-log's summary as JARL reads it (the file is still written).
    SummaryOathNotJarls,       // [Summary] OATH given, not JARL's text
    SummaryFullWidth,          // names: the tags holding full-width letters, digits, < > /
    SummaryNotCp932,           // names: the tags code page 932 cannot spell as they are
    SummaryPowerOverContest,   // count: POWER, other: the most the contest allows
    SummaryPowerOverCategory,  // count: POWER, other: the category's most, text: the category
    ElogWritten,               // path: the e-log written, text: the upload page's address
    ElogHandOff,               // text: the upload page's address (the window's question)
    ElogCopied,                // the e-log's text is on the clipboard
    ElogPageNotOpened,         // text: the address, cause
    SummaryDialogTitle,        // the summary dialog's caption and the entry that opens it
    SummaryValueAsked,         // text: the tag the e-log lacks (the summary dialog's note)
    // A contest's score table.
    ScoreHeading,
    ScoreTotalLabel,
    ScoreCoefficient,  // count
    ScoreTotal,        // count
    // No message: the number of kinds above, for tables over every kind. It
    // stays last; the tables say nothing for it.
    KindCount,
};

// What a run, a list or the preview passed over, and what it kept.
struct SkipCounts {
    std::int64_t converted = 0;
    std::int64_t bySearch = 0;
    std::int64_t outsidePeriod = 0;
    std::int64_t deleted = 0;
    std::int64_t unreadable = 0;
    std::int64_t missing = 0;
    bool operator==(const SkipCounts&) const = default;
};

struct Message {
    MessageKind kind = MessageKind::Progress;
    std::int64_t count = 0;
    std::int64_t other = 0;
    std::vector<std::int32_t> records{};  // the first few record numbers (count: how many)
    Utf8String path{};                    // as shown (UTF-8)
    Utf8String otherPath{};
    Utf8String text{};  // the user's own text, quoted (UTF-8)
    Utf8String otherText{};
    Cause cause{};
    std::vector<Utf8String> names{};  // a list the message names (choices, sets, folders)
    SkipCounts skips{};
    bool operator==(const Message&) const = default;
};

// Whether a message tells of what was done, or of what a run would do (the
// preview and --list write nothing).
enum class Tense : std::uint8_t { Done, Planned };

// An error that carries its message; what() is for logs only.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(Message message)
        : std::runtime_error("VARDIN error"), message_(std::move(message)) {}
    const Message& message() const { return message_; }

private:
    Message message_;
};

// Why a record of the range gives no QSO.
enum class SkipReason : std::uint8_t {
    OutsideSearch,
    OutsidePeriod,
    Deleted,
    Unreadable,
    Missing,
    BadDate,  // the run would stop here
    BadTime,  // the run would stop here
};

}  // namespace vardin
