/*
 * Keeps the recent list as a small text file. Reading is forgiving: unusable lines are skipped and
 * an unusable file gives an empty list. Remembering a folder reads the list, moves the folder to
 * the front, and replaces the whole file by way of a temporary one, reporting the first error met.
 */
#include "places/recent_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

#include "text/utf8_paths.h"

namespace vardin {
namespace {

// The largest file read: a list of a few paths is far smaller.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

Utf8String ConfigFolder(const UserPlaces& places) {
    if (!places.configHome.empty()) {
        return places.configHome + "/vardin";
    }
    return places.home.empty() ? Utf8String() : places.home + "/.config/vardin";
}

// Makes each folder along the path in turn: for "/home/u/.config" that is "/home", "/home/u", then
// the whole path once no slash is left. The search starts at 1 to pass over the root's slash, and
// EEXIST counts as made.
bool MakeFolders(const Utf8String& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const Utf8String part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == Utf8String::npos) {
            return true;
        }
    }
}

}  // namespace

Utf8String RecentFoldersFile(const UserPlaces& places) {
    const Utf8String folder = ConfigFolder(places);
    return folder.empty() ? folder : folder + "/hamlog-folders";
}

std::vector<Utf8String> ReadRecentFolders(const UserPlaces& places) {
    std::vector<Utf8String> folders;
    const Utf8String path = RecentFoldersFile(places);
    struct stat status {};
    // Checking for a regular file before opening keeps a named pipe from blocking the read.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kMaxFileBytes) {
        return folders;
    }
    std::ifstream in(path, std::ios::binary);
    Utf8String line;
    while (std::getline(in, line) && folders.size() < kMaxRecentFolders) {
        // Only absolute paths, each once; anything else is no folder of ours.
        if (!line.empty() && line[0] == '/' &&
            std::find(folders.begin(), folders.end(), line) == folders.end()) {
            folders.push_back(line);
        }
    }
    return folders;
}

std::optional<Message> RememberFolder(const UserPlaces& places, const Utf8String& folder,
                                      FileWrites& writes) {
    const Utf8String path = RecentFoldersFile(places);
    if (path.empty() || folder.empty() || folder[0] != '/' ||
        folder.find('\n') != Utf8String::npos) {
        return std::nullopt;  // nowhere to keep it, or a line could not hold it
    }
    const auto notWritten = [&path](int error) {
        return Message{
            .kind = MessageKind::RecentFoldersNotWritten, .path = path, .cause = ErrnoCause(error)};
    };
    std::vector<Utf8String> folders = ReadRecentFolders(places);
    // Already first, so the order would not change and nothing is written.
    if (!folders.empty() && folders.front() == folder) {
        return std::nullopt;
    }
    // Removing the old place first keeps the folder from being listed twice: A, B, C with C
    // remembered becomes C, A, B. A new folder on a full list makes 9, and the oldest drops off.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    folders.insert(folders.begin(), folder);
    if (folders.size() > kMaxRecentFolders) {
        folders.resize(kMaxRecentFolders);
    }
    std::string text;
    for (const Utf8String& line : folders) {
        text += line + "\n";
    }
    if (!MakeFolders(FolderOf(path))) {
        return notWritten(errno);
    }
    // Opening the list for writing is the test of whether it may be written:
    // the rename below would otherwise replace a read-only or immutable list.
    const int existing = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // ENOENT is the ordinary first run, with no list yet. The open does not truncate, so an
    // existing list keeps its content.
    if (existing < 0 && errno != ENOENT) {
        return notWritten(errno);
    }
    if (existing >= 0) {
        struct stat status {};
        const bool regular = ::fstat(existing, &status) == 0 && S_ISREG(status.st_mode);
        ::close(existing);
        if (!regular) {
            return notWritten(EINVAL);
        }
    }
    // The temporary file lies in the same folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return notWritten(errno);
    }
    int error = WriteAll(writes, fd, text);
    // Flushed before the rename, so that after a crash the list's name does not stand for data
    // that never reached the disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // The descriptor is closed whatever happened before, but an earlier error is the one kept.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    // The error was saved in a variable, so whatever unlink does to errno does not change the
    // report.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return notWritten(error);
    }
    return std::nullopt;
}

}  // namespace vardin
