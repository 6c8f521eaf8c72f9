#include "app/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vardin {

namespace {

constexpr const char* kLockName = "VARDIN_TOLBEX.lock";
constexpr const char* kRaiseName = "VARDIN_TOLBEX.raise";
// How long a second start waits for the running instance to take its request.
constexpr int kRaiseWaitMs = 2000;

// A folder (not a link) of `uid`'s that no one else may enter.
bool PrivateFolder(const std::string& path, uid_t uid) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == uid &&
           (status.st_mode & 077) == 0;
}

// The lock file open, when it is a regular file of this user's; -1 otherwise.
// Never follows a link, so a link planted in its place leads nowhere.
int OpenLock(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// `folder` as a private folder of `uid`'s: made with mode 0700 when missing,
// closed again when the user's own folder was left open to others; nullopt
// when it is someone else's, a link, or cannot be made.
std::optional<std::string> OwnFolder(const std::string& folder, uid_t uid) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != uid) {
        return std::nullopt;
    }
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return std::nullopt;
    }
    return folder;
}

// "<root>/<uid>" when it is a private folder of `uid`'s.
void AddRuntimeFolder(std::vector<std::string>& folders, const std::string& root, uid_t uid) {
    if (const std::string runtime = root + "/" + std::to_string(uid); PrivateFolder(runtime, uid)) {
        folders.push_back(runtime);
    }
}

// `folder` made private, when it can be.
void AddOwnFolder(std::vector<std::string>& folders, const std::string& folder, uid_t uid) {
    if (std::optional<std::string> own = OwnFolder(folder, uid)) {
        folders.push_back(*own);
    }
}

}  // namespace

std::vector<std::string> GuardFolders(uid_t uid, const std::string& runtimeRoot,
                                      const std::string& tempRoot) {
    // The folder under the temporary folder comes first: every start can make
    // it, so of two starting at once the one that loses it gives up before
    // holding anything.
    std::vector<std::string> folders;
    AddOwnFolder(folders, tempRoot + "/vardin-" + std::to_string(uid), uid);
    AddRuntimeFolder(folders, runtimeRoot, uid);
    return folders;
}

std::vector<std::string> GuardFolders() {
    const uid_t uid = ::getuid();
    const auto absolute = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] == '/' ? value : nullptr;
    };
    const char* own = absolute("VARDIN_LOCK_DIR");
    std::vector<std::string> folders;
    if (own == nullptr) {
        folders = GuardFolders(uid, "/run/user", "/tmp");
    } else {
        AddOwnFolder(folders, own, uid);
        if (const char* runtimeRoot = absolute("VARDIN_RUNTIME_ROOT")) {
            AddRuntimeFolder(folders, runtimeRoot, uid);
        }
    }
    if (folders.empty()) {
        const std::string tried = own != nullptr ? own : "/tmp/vardin-" + std::to_string(uid);
        std::fprintf(stderr,
                     "VARDIN: %s is not a private folder of this user's (another user or a link "
                     "holds the name), so VARDIN runs without the guard that keeps it to one "
                     "instance.\n",
                     tried.c_str());
    }
    return folders;
}

std::string LockPath(const std::string& folder) {
    return folder + "/" + kLockName;
}

std::string RaiseSocketPath(const std::string& folder) {
    return folder + "/" + kRaiseName;
}

bool GuardExists(const std::optional<std::string>& lockPath) {
    if (!lockPath) {
        return false;
    }
    // Nothing is created by the test.
    const int fd = OpenLock(*lockPath, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops the shared lock, if it was taken
    return held;
}

bool AskToRaise(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool taken = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        // The instance closes the connection once it has raised its window.
        pollfd answer{fd, POLLIN, 0};
        taken = ::poll(&answer, 1, kRaiseWaitMs) == 1;
    }
    ::close(fd);
    return taken;
}

InstanceGuard::InstanceGuard(const std::vector<std::string>& lockPaths) {
    for (const std::string& path : lockPaths) {
        // Close-on-exec: a file manager started from the window must not keep
        // the guard alive after the program ends.
        const int fd = OpenLock(path, O_RDWR | O_CREAT);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            taken_ = errno == EWOULDBLOCK;
            ::close(fd);
            if (taken_) {
                break;
            }
            continue;
        }
        fds_.push_back(fd);
        held_.push_back(path);
    }
    if (taken_) {
        Release();
    }
}

InstanceGuard::~InstanceGuard() {
    Release();
}

void InstanceGuard::Release() {
    for (const int fd : fds_) {
        ::close(fd);
    }
    fds_.clear();
    held_.clear();
}

}  // namespace vardin
