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

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and numbers past Unicode are not UTF-8.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = CurrentFileWrites().Write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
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
Replaced ReplaceFile(const Utf8String& target, std::string_view bytes, std::optional<mode_t> mode) {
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
                         WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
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
bool OverwriteFile(int fd, std::string_view bytes, std::string_view old) {
    const auto putAt0 = [fd](std::string_view data) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data) &&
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

SjisString ProfileBytesAsSjis(std::string_view bytes, bool* utf8) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.starts_with(kByteOrderMark);
    const std::string_view text = marked ? bytes.substr(kByteOrderMark.size()) : bytes;
    const bool nonAscii = marked || std::any_of(text.begin(), text.end(), [](char c) {
                              return static_cast<unsigned char>(c) >= 0x80;
                          });
    // Shift-JIS text with a double-byte or half-width character is never
    // valid UTF-8 as a whole, so the test tells the two apart.
    const bool isUtf8 = nonAscii && IsUtf8(text);
    if (utf8 != nullptr) {
        *utf8 = isUtf8;
    }
    return isUtf8 ? Utf8ToSjisLossy(text) : SjisString(bytes);
}

Utf8String CannotWriteMessage(std::string_view sjisPath) {
    return SjisToUtf8Lossy(sjisPath) + " に書き込めません";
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
    read.bytes = ProfileBytesAsSjis(*contents, &read.utf8);
    read.status = ProfileRead::Status::Read;
    return read;
}

ProfileText ProfileFile::Read() const {
    return ProfileText(ReadFile().bytes);
}

SjisString ProfileFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    return Read().ReadString(section, key, defaultValue);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
    return Read().ReadInteger(section, key, defaultValue);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    return Read().ReadBool(section, key, defaultValue);
}

void ProfileFile::Update(const std::function<void(ProfileText&)>& edit) {
    const auto utf8 = FileSystemPath(path_);
    if (!utf8) {
        throw SettingsWriteError(CannotWriteMessage(path_));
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
            throw SettingsWriteError(CannotWriteMessage(path_), errno);
        }
        if (!S_ISREG(status.st_mode) || status.st_size > kMaxProfileFileBytes) {
            throw SettingsWriteError(CannotWriteMessage(path_));
        }
        mode = status.st_mode & 07777;
        auto read = ReadAll(existing.Get());
        if (!read) {
            throw SettingsWriteError(CannotWriteMessage(path_), errno);
        }
        oldBytes = std::move(*read);
        contents = ProfileBytesAsSjis(oldBytes);
    } else if (errno != ENOENT) {
        throw SettingsWriteError(CannotWriteMessage(path_), errno);
    }

    ProfileText text(contents);
    edit(text);
    const Replaced replaced = ReplaceFile(target, text.Bytes(), mode);
    // A folder that takes no new file but holds a writable VARDIN.ini (a setup
    // that saved fine when files were written in place) is written in place.
    const bool saved = replaced == Replaced::Done ||
                       (replaced == Replaced::FolderTakesNoFile && existing.Valid() &&
                        OverwriteFile(existing.Get(), text.Bytes(), oldBytes) && existing.Close());
    if (!saved) {
        throw SettingsWriteError(CannotWriteMessage(path_), errno);
    }
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    Update([&](ProfileText& text) { text.Set(section, key, value); });
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    Update([&](ProfileText& text) { text.SetInteger(section, key, value); });
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    Update([&](ProfileText& text) { text.SetBool(section, key, value); });
}

}  // namespace vardin
