// Appends one record to the log file. The count-0 call also prepares the
// file: asks before replacing an existing one, keeps the old one as ".BAK"
// beside it, and creates the new file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "messages/message.h"
#include "text/bytes.h"
#include "text/file_writes.h"

namespace vardin {

// The question asked before an existing log file is replaced.
class OverwriteQuestion {
public:
    virtual ~OverwriteQuestion() = default;
    // The modal overwrite question; true only when the user answers OK.
    virtual bool ConfirmOverwrite() = 0;
};

inline constexpr std::int32_t kWriteFailed = -1;
inline constexpr std::int32_t kOverwriteDeclined = -99;

// Where the old file goes when it is replaced, in the output file's own
// folder: for a log of the default format (.ZLO) its base name with ".BAK",
// for any other its whole name with ".BAK" (allja.ZLOX.BAK), so that no log
// takes another's backup.
SjisString BackupPath(std::string_view outputPath);

// True when the output's own name ends in ".BAK" (any case): it would be its
// own backup, so it cannot be written safely.
bool IsBackupName(std::string_view outputPath);

// Which file a name stood for when it was opened.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The confirmed output path in both spellings: turned into the file system's
// once for a run, not again for every record. Built implicitly from the code
// page 932 path.
struct LogFilePath {
    LogFilePath(SjisString sjisPath);  // NOLINT(google-explicit-constructor)

    SjisString sjis;
    // nullopt when code page 932 cannot spell the path exactly.
    std::optional<Utf8String> fileSystem;
    // The file the count-0 call created: every later record goes into that
    // file only, never into whatever else has taken its name since.
    std::optional<FileIdentity> created;
};

// Appends `record` to the file at `outputPath`. -99 when the
// overwrite was declined, -1 on failure, else the bytes written.
//
// A record is appended whole or not at all: a short or failed write is taken
// back to the last whole record and gives -1. On count 0 an existing file is
// only replaced once it has become the backup; when the old backup cannot be
// set aside or the old file cannot take its place, nothing on disk has
// changed, the result is -1 and `failure` (when given) says which file and
// why, for the error box; so it does when the new file cannot be created or
// take its first record, and when a later record cannot be appended.
//
// A later record is never written through a link, nor into another file than
// the one the count-0 call created (`outputPath.created`). With `countAt`, a
// later record also puts `count` into the file as a signed 32-bit number at
// that offset, through the same descriptor: the file's own count is right
// after every record, however the program ends. Every byte goes through
// `writes`.
std::int32_t WriteLogRecord(LogFilePath& outputPath, OverwriteQuestion& question,
                            const std::uint8_t* record, std::int32_t length, std::int32_t count,
                            std::optional<Message>* failure = nullptr,
                            std::optional<std::size_t> countAt = std::nullopt,
                            FileWrites& writes = SystemFileWrites());

}  // namespace vardin
