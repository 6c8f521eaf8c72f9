/*
 * Keeps a short list of folders in a small text file under the user's configuration folder.
 * Reading filters what it finds and gives an empty list on trouble. Remembering a folder reads the
 * list, moves the folder to the front, and replaces the file whole through a temporary one.
 * Nothing here locks the file, so of two programs writing at once the later rename wins.
 */
#include "places/recent_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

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

// Creates each level in turn: for "/a/b" first "/a", then "/a/b" when no slash is left. The search
// starts at 1 to skip the root, and levels that already exist are accepted.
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

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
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
    // Only a regular file is opened; opening a FIFO could block.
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

bool RememberFolder(const UserPlaces& places, const Utf8String& folder) {
    const Utf8String path = RecentFoldersFile(places);
    if (path.empty() || folder.empty() || folder[0] != '/' ||
        folder.find('\n') != Utf8String::npos) {
        return false;  // a line could not hold it
    }
    std::vector<Utf8String> folders = ReadRecentFolders(places);
    if (!folders.empty() && folders.front() == folder) {
        return true;
    }
    // Taking out the old entry first makes a known folder move up instead of appearing twice. A
    // new folder on a full list of eight makes nine, and the resize drops the oldest.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    folders.insert(folders.begin(), folder);
    if (folders.size() > kMaxRecentFolders) {
        folders.resize(kMaxRecentFolders);
    }
    std::string text;
    for (const Utf8String& line : folders) {
        text += line + "\n";
    }
    if (!MakeFolders(path.substr(0, path.rfind('/')))) {
        return false;
    }
    // The temporary file lies in the same folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The data is flushed before the rename, so a crash should not leave the final name on a file
    // whose contents never reached the disk.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed; the rename happens only if both
    // went well.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace vardin
