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

#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {
namespace {

bool IsRegularFile(const std::optional<Utf8String>& path) {
    struct stat status {};
    return path && ::stat(path->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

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

Utf8String Reason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "変更が許可されていません";
        case EROFS:
            return "読み取り専用の場所です";
        case ENOSPC:
        case EDQUOT:
            return "ディスクに空きがありません";
        case EISDIR:
            return "同じ名前のフォルダーがあります";
        case ENOENT:
        case ENOTDIR:
            return "フォルダーが見つかりません";
        case EBUSY:
        case ETXTBSY:
            return "使用中です";
        default:
            return std::strerror(error);
    }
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

// Appends the record in whole writes. A write that stores only part of it is
// continued; when it cannot be finished the file is cut back to where it was,
// so it never holds a piece of a record.
// `error` (when given) gets the cause of a failure.
std::int32_t AppendRecord(const Utf8String& path, const std::uint8_t* record, std::int32_t length,
                          int* error = nullptr) {
    IgnoreFileSizeSignal();
    int cause = 0;
    const auto failed = [&](int why) {
        if (error != nullptr) {
            *error = why;
        }
        return kWriteFailed;
    };
    const int fd = OpenFile(path, O_WRONLY);
    if (fd < 0) {
        return failed(errno);
    }
    const off_t start = length >= 0 ? ::lseek(fd, 0, SEEK_END) : -1;
    if (start < 0) {
        cause = length >= 0 ? errno : EINVAL;
        ::close(fd);
        return failed(cause);
    }
    const auto wanted = static_cast<std::size_t>(length);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t written = ::write(fd, record + done, wanted - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            cause = written < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    bool whole = done == wanted;
    if (!whole && done > 0) {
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

// Why the new output `path` cannot be created, from the error of the attempt.
Utf8String CreateReason(const Utf8String& path, int error) {
    if (error == EEXIST) {
        // Something that is not a regular file holds the name: nothing of it
        // is replaced.
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return Reason(EISDIR);
        }
        return "同じ名前の、通常のファイルではないもの（リンク、FIFO など）があります";
    }
    return Reason(error);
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
    return folder + SplitPath(nameToSplit).baseName + ".BAK";
}

bool IsBackupName(std::string_view outputPath) {
    const std::string_view name = outputPath.substr(outputPath.rfind('/') + 1);
    return name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".BAK";
}

Utf8String BackupNameMessage(std::string_view outputPath) {
    return SjisToUtf8Lossy(outputPath) +
           " は拡張子が .BAK "
           "のため、バックアップファイルと区別できません。別の名前を指定して下さい";
}

LogFilePath::LogFilePath(SjisString sjisPath)
    : sjis(std::move(sjisPath)), fileSystem(FileSystemPath(sjis)) {}

std::int32_t WriteLogRecord(const LogFilePath& outputPath, OverwriteQuestion& question,
                            const std::uint8_t* record, std::int32_t length, std::int32_t count,
                            Utf8String* failure) {
    const SjisString& sjisOutput = outputPath.sjis;
    const std::optional<Utf8String>& path = outputPath.fileSystem;
    if (count != 0) {
        return IsRegularFile(path) ? AppendRecord(*path, record, length) : kWriteFailed;
    }
    if (!path || IsBackupName(sjisOutput)) {
        return kWriteFailed;
    }

    std::optional<BackupSwap> swap;
    if (IsRegularFile(path)) {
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
                *failure =
                    backupStep
                        ? "古いバックアップファイル " + Shown(sjisBackup) + " を削除できません（" +
                              Reason(error) + "）。" + Shown(sjisOutput) + " は変更していません"
                        : Shown(sjisOutput) + " をバックアップファイル " + Shown(sjisBackup) +
                              " にできません（" + Reason(error) + "）。何も変更していません";
            }
            return kWriteFailed;
        }
    }

    // Nothing of the output's name is replaced here: a folder, a link to
    // nowhere or a file that appeared meanwhile is left alone.
    const auto cannotCreate = [&](int error) {
        if (failure != nullptr) {
            *failure =
                Shown(sjisOutput) + " を作成できません（" + CreateReason(*path, error) + "）";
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
    ::close(fd);
    int error = 0;
    const std::int32_t result = AppendRecord(*path, record, length, &error);
    if (result == kWriteFailed) {
        // An empty new file would only hide the old one.
        ::unlink(path->c_str());
        return cannotCreate(error);
    }
    if (swap) {
        swap->Commit();
    }
    return result;
}

}  // namespace vardin
