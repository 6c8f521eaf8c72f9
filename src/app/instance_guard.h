// The single-instance guard: an exclusive flock on a lock file named after
// "VARDIN_TOLBEX" in a folder only the user can write to, so no other user can
// take it, and the system drops the lock when its owner ends, however it ends.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vardin {

// The lock file "VARDIN_TOLBEX.lock" in `runtimeDir` when that is an absolute
// path to a folder (not a link) of `uid`'s with no access for others; else in
// "vardin-<uid>" under `tempDir`, created with mode 0700. nullopt when that
// folder cannot be made or is not `uid`'s own folder (another user made it, or
// it is a link): then there is no safe place, and the program runs without a
// guard rather than letting anyone else decide whether it starts.
std::optional<std::string> GuardLockPath(const char* runtimeDir, const std::string& tempDir,
                                         uid_t uid);
// The same for this process: $XDG_RUNTIME_DIR, the temporary folder, its user.
std::optional<std::string> GuardLockPath();

// True when another process holds the guard at `lockPath`.
bool GuardExists(const std::optional<std::string>& lockPath);

class InstanceGuard {
public:
    // Takes the guard; when that is not possible the program runs without one.
    explicit InstanceGuard(const std::optional<std::string>& lockPath);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Another instance took it between the test and the creation.
    bool TakenByAnother() const { return taken_; }

    // Gives the guard up before the object ends.
    void Release();

private:
    int fd_ = -1;
    bool taken_ = false;
};

}  // namespace vardin
