#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vardin {

namespace {

constexpr const char* kLockName = "VARDIN_TOLBEX.lock";

// A folder (not a link) of `uid`'s that no one else may enter.
bool PrivateFolder(const std::string& path, uid_t uid) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == uid &&
           (status.st_mode & 077) == 0;
}

// The lock file open, when it is a regular file of `uid`'s; -1 otherwise.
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

}  // namespace

std::optional<std::string> GuardLockPath(const char* runtimeDir, const std::string& tempDir,
                                         uid_t uid) {
    if (runtimeDir != nullptr && runtimeDir[0] == '/' && PrivateFolder(runtimeDir, uid)) {
        return std::string(runtimeDir) + "/" + kLockName;
    }
    const std::string folder = tempDir + "/vardin-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != uid) {
        return std::nullopt;
    }
    // The user's own folder, left open to others by hand: closed again.
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return std::nullopt;
    }
    return folder + "/" + kLockName;
}

std::optional<std::string> GuardLockPath() {
    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error || temp.empty()) {
        temp = "/tmp";
    }
    return GuardLockPath(std::getenv("XDG_RUNTIME_DIR"), temp, ::getuid());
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

InstanceGuard::InstanceGuard(const std::optional<std::string>& lockPath) {
    if (!lockPath) {
        return;
    }
    // Close-on-exec: a file manager started from the window must not keep the
    // guard alive after the program ends.
    fd_ = OpenLock(*lockPath, O_RDWR | O_CREAT);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        taken_ = errno == EWOULDBLOCK;
        Release();
    }
}

InstanceGuard::~InstanceGuard() {
    Release();
}

void InstanceGuard::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vardin
