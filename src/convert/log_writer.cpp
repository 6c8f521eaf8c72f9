#include "convert/log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {
namespace {

// The file system's spelling of a code page 932 path; nullopt when it has
// none, so an unconvertible name is a file that cannot be found or created.
std::optional<Utf8String> FileSystemPath(std::string_view sjisPath) {
    if (sjisPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // Code page 932 and UTF-8 spell ASCII alike; skip the converter on the
    // path every record takes.
    if (std::all_of(sjisPath.begin(), sjisPath.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return Utf8String(sjisPath);
    }
    std::optional<Utf8String> path = SjisToUtf8(sjisPath);
    if (path && path->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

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

// Moves `from` to `to` unless `to` exists. Outcome ignored by the caller.
void MoveWithoutReplacing(const Utf8String& from, const Utf8String& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return;
    }
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return;
    }
    if (::unlink(from.c_str()) != 0) {
        // Two names for one file: emptying the output next would empty the
        // backup with it, so take the backup name away again.
        ::unlink(to.c_str());
    }
}

void MakeBackup(std::string_view sjisOutputPath) {
    const std::optional<Utf8String> output = FileSystemPath(sjisOutputPath);
    const std::optional<Utf8String> backup = FileSystemPath(BackupPath(sjisOutputPath));
    if (!output || !backup) {
        return;
    }
    ::unlink(backup->c_str());
    MoveWithoutReplacing(*output, *backup);
}

void CreateEmpty(const Utf8String& path) {
    const int fd = OpenFile(path, O_RDWR | O_CREAT | O_TRUNC);
    if (fd >= 0) {
        ::close(fd);
    }
}

std::int32_t AppendRecord(const Utf8String& path, const std::uint8_t* record, std::int32_t length) {
    const int fd = OpenFile(path, O_WRONLY);
    if (fd < 0) {
        return kWriteFailed;
    }
    std::int32_t result = kWriteFailed;
    if (length >= 0 && ::lseek(fd, 0, SEEK_END) >= 0) {
        ssize_t written = -1;
        do {
            written = ::write(fd, record, static_cast<std::size_t>(length));
        } while (written < 0 && errno == EINTR);
        if (written >= 0) {
            result = static_cast<std::int32_t>(written);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::int32_t ClampQuestionCoordinate(std::int64_t computed, std::int32_t screenExtent) {
    const std::int64_t upper = static_cast<std::int64_t>(screenExtent) - 200;
    if (computed > upper) {
        return static_cast<std::int32_t>(upper);
    }
    if (computed < 10) {
        return 20;
    }
    return static_cast<std::int32_t>(computed);
}

QuestionPosition OverwriteQuestionPosition(const WriterWindow& window) {
    const std::int64_t x =
        static_cast<std::int64_t>(window.ConvertButtonLeft()) + window.WindowLeft() - 260;
    const std::int64_t y =
        static_cast<std::int64_t>(window.ConvertButtonTop()) + window.WindowTop() - 200;
    return {ClampQuestionCoordinate(x, window.ScreenWidth()),
            ClampQuestionCoordinate(y, window.ScreenHeight())};
}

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

std::int32_t WriteLogRecord(WriterWindow& window, const std::uint8_t* record, std::int32_t length,
                            std::int32_t count) {
    if (count == 0) {
        if (IsRegularFile(FileSystemPath(window.OutputFilename()))) {
            const QuestionPosition at = OverwriteQuestionPosition(window);
            if (!window.ConfirmOverwrite(at.x, at.y)) {
                return kOverwriteDeclined;
            }
            MakeBackup(window.OutputFilename());
        }
        if (const std::optional<Utf8String> created = FileSystemPath(window.OutputFilename())) {
            CreateEmpty(*created);
        }
    }

    const std::optional<Utf8String> path = FileSystemPath(window.OutputFilename());
    if (!IsRegularFile(path)) {
        return kWriteFailed;
    }
    return AppendRecord(*path, record, length);
}

}  // namespace vardin
