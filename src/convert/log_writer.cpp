#include "convert/log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "convert/log_format.h"
#include "hamlog50/little_endian.h"
#include "text/codepage.h"
#include "text/file_writes.h"
#include "text/paths.h"
#include "text/utf8_paths.h"

namespace vardin {
namespace {

int OpenFile(const Utf8String& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A file grown past the file-size limit would otherwise end the program with
// SIGXFSZ in the middle of a record; ignored, the write fails with EFBIG and
// is reported like any other failed write.
void IgnoreFileSizeSignal() {
    static std::atomic<bool> done{false};
    if (!done.exchange(true)) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

Utf8String Shown(std::string_view sjisPath) {
    return SjisToUtf8Lossy(sjisPath);
}

bool RenameWithoutReplacing(const Utf8String& from, const Utf8String& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        // Two names for one file would make the new output empty the backup
        // with it, so take the second name away again.
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

// A name beside `path` (same folder, so a rename is possible) for the old
// backup while the new one takes its place.
Utf8String AsideName(const Utf8String& path) {
    static std::atomic<unsigned> serial{0};
    const std::size_t slash = path.rfind('/');
    const Utf8String folder = slash == Utf8String::npos ? Utf8String() : path.substr(0, slash + 1);
    return folder + ".VARDIN-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
           ".old-backup";
}

// An existing output on its way to becoming the backup. Every step that can
// fail comes before anything is lost: the old backup is only set aside until
// the new output holds its first record, and Undo puts back what was moved.
class BackupSwap {
public:
    BackupSwap(Utf8String output, Utf8String backup)
        : output_(std::move(output)), backup_(std::move(backup)) {}

    // Sets the old backup aside and moves the output to the backup name; on
    // failure nothing has changed and `error` tells why.
    bool Begin(bool& backupStep, int& error) {
        struct stat status {};
        backupStep = true;
        if (::lstat(backup_.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                error = EISDIR;
                return false;
            }
            aside_ = AsideName(backup_);
            if (!RenameWithoutReplacing(backup_, *aside_)) {
                error = errno;
                aside_.reset();
                return false;
            }
        }
        backupStep = false;
        if (!RenameWithoutReplacing(output_, backup_)) {
            error = errno;
            PutBackAside();
            return false;
        }
        moved_ = true;
        return true;
    }

    // The new output is in place: the old backup can go.
    void Commit() {
        if (aside_) {
            ::unlink(aside_->c_str());
        }
    }

    // The new output could not be made: the old files go back where they were.
    void Undo() {
        if (moved_ && RenameWithoutReplacing(backup_, output_)) {
            PutBackAside();
        }
    }

private:
    void PutBackAside() {
        if (aside_) {
            ::rename(aside_->c_str(), backup_.c_str());
        }
    }

    Utf8String output_;
    Utf8String backup_;
    std::optional<Utf8String> aside_;
    bool moved_ = false;
};

// An error number of our own for a name that no longer stands for the file
// the run created (a link, another file, something not a file).
constexpr int kReplaced = -1;

// What one append needs beside the record.
struct AppendTo {
    const Utf8String& path;
    // The file the run created; the name must still stand for it.
    std::optional<FileIdentity> created;
    // Where the file keeps its count of records, and that count with this one.
    std::optional<std::size_t> countAt;
    std::int32_t count = 0;
    FileWrites& writes;
};

// Appends the record in whole writes. A write that stores only part of it is
// continued; when it cannot be finished the file is cut back to where it was,
// so it never holds a piece of a record.
// `error` (when given) gets the cause of a failure: an error number, or
// kReplaced.
std::int32_t AppendRecord(const AppendTo& to, const std::uint8_t* record, std::int32_t length,
                          int* error = nullptr) {
    IgnoreFileSizeSignal();
    int cause = 0;
    const auto failed = [&](int why) {
        if (error != nullptr) {
            *error = why;
        }
        return kWriteFailed;
    };
    // No link is followed and nothing but a regular file is written; a FIFO
    // put in its place must not hold the run.
    const int fd = OpenFile(to.path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return failed(errno == ELOOP || errno == ENXIO ? kReplaced : errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (to.created && *to.created != FileIdentity{status.st_dev, status.st_ino})) {
        ::close(fd);
        return failed(kReplaced);
    }
    const off_t start = length >= 0 ? ::lseek(fd, 0, SEEK_END) : -1;
    if (start < 0) {
        cause = length >= 0 ? errno : EINVAL;
        ::close(fd);
        return failed(cause);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(record),
                                 static_cast<std::size_t>(length));
    cause = WriteAll(to.writes, fd, bytes);
    // The count goes with the record: either both are in the file or neither.
    if (cause == 0 && to.countAt) {
        std::uint8_t count[4] = {};
        little_endian::Store32(count, static_cast<std::uint32_t>(to.count));
        cause = WriteAll(to.writes, fd,
                         std::string_view(reinterpret_cast<const char*>(count), sizeof count),
                         static_cast<off_t>(*to.countAt));
    }
    bool whole = cause == 0;
    if (!whole) {
        while (::ftruncate(fd, start) != 0 && errno == EINTR) {
        }
    }
    // A close that fails may have lost what was written (network file systems).
    if (::close(fd) != 0 && errno != EINTR) {
        cause = whole ? errno : cause;
        whole = false;
    }
    return whole ? length : failed(cause);
}

// Why a later record could not be appended to `path`: a file gone from a
// folder still there is told apart from a folder gone.
Cause AppendReason(const Utf8String& path, int error) {
    if (error == kReplaced) {
        return {CauseKind::ReplacedDuringRun};
    }
    if (error == ENOENT && path.find('/') != Utf8String::npos && IsFolder(FolderOf(path))) {
        return {CauseKind::VanishedDuringRun};
    }
    return ErrnoCause(error);
}

// Why the new output `path` cannot be created, from the error of the attempt.
Cause CreateReason(const Utf8String& path, int error) {
    if (error == kReplaced) {
        return {CauseKind::ReplacedDuringRun};
    }
    if (error == EEXIST) {
        // Something that is not a regular file holds the name: nothing of it
        // is replaced.
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return ErrnoCause(EISDIR);
        }
        return {CauseKind::NotRegularFileHasName};
    }
    return ErrnoCause(error);
}

}  // namespace

SjisString BackupPath(std::string_view outputPath) {
    // "/" is never the second byte of a double-byte character, so the last one
    // ends the folder the file system puts the output in.
    const std::size_t slash = outputPath.rfind('/');
    SjisString folder;
    SjisString nameToSplit(outputPath);
    if (slash != std::string_view::npos) {
        folder = SjisString(outputPath.substr(0, slash + 1));
        // Split the file's own name, so a long folder part cannot push it past
        // the 260 bytes the split looks at.
        nameToSplit = "/" + SjisString(outputPath.substr(slash + 1));
    }
    // A log of any other format than the default keeps its whole name in its
    // backup's (allja.ZLOX.BAK), so that it never takes the backup of the
    // .ZLO log beside it, which stays allja.BAK as it always was.
    if (&LogFormatNamed(outputPath) != &DefaultLogFormat()) {
        return folder + nameToSplit.substr(1) + ".BAK";
    }
    return folder + SplitPath(nameToSplit).baseName + ".BAK";
}

bool IsBackupName(std::string_view outputPath) {
    const std::string_view name = outputPath.substr(outputPath.rfind('/') + 1);
    return name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".BAK";
}

LogFilePath::LogFilePath(SjisString sjisPath)
    : sjis(std::move(sjisPath)), fileSystem(FileSystemPath(sjis)) {}

std::int32_t WriteLogRecord(LogFilePath& outputPath, OverwriteQuestion& question,
                            const std::uint8_t* record, std::int32_t length, std::int32_t count,
                            std::optional<Message>* failure, std::optional<std::size_t> countAt,
                            FileWrites& writes) {
    const SjisString& sjisOutput = outputPath.sjis;
    const std::optional<Utf8String>& path = outputPath.fileSystem;
    if (count != 0) {
        if (!path) {
            return kWriteFailed;
        }
        int error = 0;
        const std::int32_t result = AppendRecord(
            {*path, outputPath.created, countAt, count, writes}, record, length, &error);
        if (result == kWriteFailed && failure != nullptr) {
            *failure = Message{.kind = MessageKind::CannotWrite,
                               .path = Shown(sjisOutput),
                               .cause = AppendReason(*path, error)};
        }
        return result;
    }
    if (!path || IsBackupName(sjisOutput)) {
        return kWriteFailed;
    }

    std::optional<BackupSwap> swap;
    if (IsRegularFile(*path)) {
        if (!question.ConfirmOverwrite()) {
            return kOverwriteDeclined;
        }
        const SjisString sjisBackup = BackupPath(sjisOutput);
        const std::optional<Utf8String> backup = FileSystemPath(sjisBackup);
        if (!backup) {
            return kWriteFailed;
        }
        swap.emplace(*path, *backup);
        bool backupStep = false;
        int error = 0;
        if (!swap->Begin(backupStep, error)) {
            if (failure != nullptr) {
                *failure = Message{.kind = backupStep ? MessageKind::CannotSetOldBackupAside
                                                      : MessageKind::CannotMakeBackup,
                                   .path = Shown(sjisOutput),
                                   .otherPath = Shown(sjisBackup),
                                   .cause = ErrnoCause(error)};
            }
            return kWriteFailed;
        }
    }

    // Nothing of the output's name is replaced here: a folder, a link to
    // nowhere or a file that appeared meanwhile is left alone.
    const auto cannotCreate = [&](int error) {
        if (failure != nullptr) {
            *failure = Message{.kind = MessageKind::CannotCreate,
                               .path = Shown(sjisOutput),
                               .cause = CreateReason(*path, error)};
        }
        if (swap) {
            swap->Undo();
        }
        return kWriteFailed;
    };
    const int fd = OpenFile(*path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        return cannotCreate(errno);
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (!known) {
        const int error = errno;
        ::unlink(path->c_str());
        return cannotCreate(error);
    }
    outputPath.created = FileIdentity{status.st_dev, status.st_ino};
    int error = 0;
    const std::int32_t result =
        AppendRecord({*path, outputPath.created, std::nullopt, 0, writes}, record, length, &error);
    if (result == kWriteFailed) {
        // An empty new file would only hide the old one; one that is no
        // longer ours is not touched.
        if (error != kReplaced) {
            ::unlink(path->c_str());
        }
        outputPath.created.reset();
        return cannotCreate(error);
    }
    if (swap) {
        swap->Commit();
    }
    return result;
}

}  // namespace vardin
