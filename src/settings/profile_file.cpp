#include "settings/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "settings/profile_text.h"
#include "text/codepage.h"
#include "text/file_writes.h"

namespace vardin {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now so that a failing close (a delayed write error) is seen.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The whole contents of an open regular file, or nullopt on a read error.
std::optional<SjisString> ReadAll(int fd) {
    SjisString contents;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return contents;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

// Every byte through `writes`; on failure errno says why, as it does for the
// other steps of a save.
bool WriteWhole(FileWrites& writes, int fd, std::string_view bytes) {
    const int error = WriteAll(writes, fd, bytes);
    if (error != 0) {
        errno = error;
    }
    return error == 0;
}

// A name in `folder` (empty or ending in "/") that no file has yet.
Utf8String TemporaryName(const Utf8String& folder, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char name[64];
    std::snprintf(name, sizeof name, ".VARDIN-%d-%llx-%x-%x.tmp", static_cast<int>(::getpid()),
                  ticks, counter.fetch_add(1), attempt);
    return folder + name;
}

enum class Replaced { Done, FolderTakesNoFile, Failed };

// Puts `bytes` in place of the file at `target` in one step: a temporary file
// in the same folder, synced, then renamed over it. `mode` is the old file's
// mode; a new file gets 0666 less the umask. Nothing is left behind when a
// step fails; FolderTakesNoFile says the folder refused the temporary file.
Replaced ReplaceFile(FileWrites& writes, const Utf8String& target, std::string_view bytes,
                     std::optional<mode_t> mode) {
    const std::size_t slash = target.rfind('/');
    const Utf8String folder =
        slash == Utf8String::npos ? Utf8String() : target.substr(0, slash + 1);

    Utf8String temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(folder, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno == EACCES || errno == EPERM ? Replaced::FolderTakesNoFile
                                                     : Replaced::Failed;
        }
    }
    if (fd < 0) {
        return Replaced::Failed;
    }
    Descriptor file(fd);
    const bool written = (!mode || ::fchmod(file.Get(), *mode) == 0) &&
                         WriteWhole(writes, file.Get(), bytes) && ::fsync(file.Get()) == 0;
    if (!file.Close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Replaced::Failed;
    }
    // Make the rename itself durable; the new contents are already in place
    // either way, so a failure here is not the user's concern.
    Descriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Valid()) {
        ::fsync(directory.Get());
    }
    return Replaced::Done;
}

// Overwrites the open file with `bytes`: for a writable file in a folder that
// takes no new file, where no rename is possible. Written from the start and
// cut to length afterwards, so the file never stands empty; when that fails
// the old contents, which fit the room the file already had, go back.
bool OverwriteFile(FileWrites& writes, int fd, std::string_view bytes, std::string_view old) {
    const auto putAt0 = [&writes, fd](std::string_view data) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && WriteWhole(writes, fd, data) &&
               ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    };
    if (putAt0(bytes)) {
        return true;
    }
    putAt0(old);
    return false;
}

// The file a write really changes: a symbolic link is followed, so the link
// stays a link and its target gets the new contents.
Utf8String ResolveLink(const Utf8String& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            Utf8String result(resolved);
            std::free(resolved);
            return result;
        }
    }
    return path;
}

}  // namespace

ProfileBytes ProfileBytesAsSjis(std::string_view bytes, BadLines badLines) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    ProfileBytes result;
    const bool marked = bytes.starts_with(kByteOrderMark);
    result.marked = marked;
    const std::string_view text = marked ? bytes.substr(kByteOrderMark.size()) : bytes;
    const bool nonAscii = marked || std::any_of(text.begin(), text.end(), [](char c) {
                              return static_cast<unsigned char>(c) >= 0x80;
                          });
    if (!nonAscii) {
        result.text = SjisString(text);
        return result;
    }
    // Shift-JIS text with a double-byte character is never valid UTF-8 as a
    // whole, while UTF-8 Japanese often passes as Shift-JIS byte by byte: a
    // file valid both ways is UTF-8. Without a mark, a file valid neither way
    // is taken in the reading that goes further, where its first bad byte is
    // the one to mend.
    const std::size_t utf8Length = ValidUtf8Length(text);
    const std::size_t sjisLength = marked || utf8Length == text.size() ? 0 : ValidSjisLength(text);
    result.utf8 = marked || utf8Length == text.size() || utf8Length >= sjisLength;
    const std::size_t validLength = result.utf8 ? utf8Length : sjisLength;
    if (validLength == text.size()) {
        result.text = result.utf8 ? Utf8ToSjisLossy(text) : SjisString(text);
        return result;
    }
    result.badLine =
        static_cast<std::int32_t>(std::count(text.begin(), text.begin() + validLength, '\n') + 1);
    // Line by line: a value is read whole or not at all.
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t lf = text.find('\n', begin);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        const std::string_view line = text.substr(begin, end - begin);
        begin = end;
        const bool whole =
            (result.utf8 ? ValidUtf8Length(line) : ValidSjisLength(line)) == line.size();
        const std::size_t first = line.find_first_not_of(" \t");
        const bool section = first != std::string_view::npos && line[first] == '[';
        // A section line stays, so that its keys never count as the section
        // before's.
        if (whole || section || badLines == BadLines::KeptLossily) {
            result.text += result.utf8 ? Utf8ToSjisLossy(line) : SjisString(line);
        } else if (lf != std::string_view::npos) {
            result.text += '\n';
        }
    }
    return result;
}

Message CannotWriteSettings(std::string_view sjisPath, int error) {
    return {.kind = MessageKind::SettingsNotWritten,
            .path = SjisToUtf8Lossy(sjisPath),
            .cause = error != 0 ? ErrnoCause(error) : Cause{}};
}

std::optional<Message> CannotReadSettings(const ProfileRead& read, std::string_view shownName) {
    Cause cause;
    switch (read.status) {
        case ProfileRead::Status::Read:
        case ProfileRead::Status::Missing:
        case ProfileRead::Status::BadText:
            return std::nullopt;
        case ProfileRead::Status::NotRegular:
            cause = {CauseKind::NotRegularFile};
            break;
        case ProfileRead::Status::TooLarge:
            cause = {CauseKind::FileTooLarge,
                     static_cast<int>(std::min<std::int64_t>(read.size, INT_MAX))};
            break;
        case ProfileRead::Status::Unreadable:
            cause = ErrnoCause(read.error != 0 ? read.error : EIO);
            break;
    }
    return Message{
        .kind = MessageKind::SettingsNotRead, .path = Utf8String(shownName), .cause = cause};
}

ProfileRead ProfileFile::ReadFile() const {
    ProfileRead read;
    const auto utf8 = FileSystemPath(path_);
    if (!utf8) {
        return read;
    }
    // Non-blocking, so that a FIFO by this name cannot hang the program; it
    // is never read from, as only a regular file passes the test below.
    Descriptor file(::open(utf8->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!file.Valid()) {
        read.error = errno;
        read.status = errno == ENOENT || errno == ENOTDIR ? ProfileRead::Status::Missing
                                                          : ProfileRead::Status::Unreadable;
        return read;
    }
    if (::fstat(file.Get(), &status) != 0) {
        read.error = errno;
        read.status = ProfileRead::Status::Unreadable;
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.status = ProfileRead::Status::NotRegular;
        return read;
    }
    read.size = status.st_size;
    if (status.st_size > kMaxProfileFileBytes) {
        read.status = ProfileRead::Status::TooLarge;
        return read;
    }
    std::optional<SjisString> contents;
    try {
        contents = ReadAll(file.Get());
    } catch (const std::exception&) {
        contents.reset();  // out of memory: as unreadable
    }
    if (!contents) {
        read.error = errno;
        read.status = ProfileRead::Status::Unreadable;
        return read;
    }
    ProfileBytes text = ProfileBytesAsSjis(*contents);
    read.bytes = std::move(text.text);
    read.utf8 = text.utf8;
    read.marked = text.marked;
    read.badLine = text.badLine;
    read.status = text.badLine != 0 ? ProfileRead::Status::BadText : ProfileRead::Status::Read;
    return read;
}

ProfileText ProfileFile::Read() const {
    return ProfileText(ReadFile().bytes);
}

void ProfileFile::Update(const std::function<void(ProfileText&)>& edit) {
    const auto utf8 = FileSystemPath(path_);
    if (!utf8) {
        throw SettingsWriteError(CannotWriteSettings(path_, 0));
    }
    const Utf8String target = ResolveLink(*utf8);

    // Opening the file for writing is the test of whether it may be written:
    // the rename below would otherwise replace a read-only or immutable file.
    std::optional<mode_t> mode;
    SjisString oldBytes;  // what to put back should an overwrite fail
    SjisString contents;
    Descriptor existing(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (existing.Valid()) {
        struct stat status {};
        // A file no settings file comes near in size is not taken in whole
        // to be edited: it may be anything but the settings.
        if (::fstat(existing.Get(), &status) != 0) {
            throw SettingsWriteError(CannotWriteSettings(path_, errno));
        }
        if (!S_ISREG(status.st_mode)) {
            // A FIFO, a device...: what is in the way is said.
            Message message = CannotWriteSettings(path_, 0);
            message.cause = {CauseKind::NotRegularFileHasName};
            throw SettingsWriteError(std::move(message));
        }
        if (status.st_size > kMaxProfileFileBytes) {
            throw SettingsWriteError(CannotWriteSettings(path_, 0));
        }
        mode = status.st_mode & 07777;
        auto read = ReadAll(existing.Get());
        if (!read) {
            throw SettingsWriteError(CannotWriteSettings(path_, errno));
        }
        oldBytes = std::move(*read);
        contents = ProfileBytesAsSjis(oldBytes, BadLines::KeptLossily).text;
    } else if (errno != ENOENT) {
        throw SettingsWriteError(CannotWriteSettings(path_, errno));
    }

    ProfileText text(contents);
    edit(text);
    const Replaced replaced = ReplaceFile(writes_, target, text.Bytes(), mode);
    // A folder that takes no new file but holds a writable VARDIN.ini (a setup
    // that saved fine when files were written in place) is written in place.
    const bool saved =
        replaced == Replaced::Done ||
        (replaced == Replaced::FolderTakesNoFile && existing.Valid() &&
         OverwriteFile(writes_, existing.Get(), text.Bytes(), oldBytes) && existing.Close());
    if (!saved) {
        throw SettingsWriteError(CannotWriteSettings(path_, errno));
    }
}

}  // namespace vardin
