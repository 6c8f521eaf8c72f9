// The single-instance guard: an exclusive flock on a lock file named after
// "VARDIN_TOLBEX" in a folder only the user can enter, so no other user can
// take it, and the system drops the lock when its owner ends, however it ends.
// The same folder holds the socket on which a second start asks the running
// instance to raise its window.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vardin {

// The folder for `uid`'s guard, from the user id alone: "<runtimeRoot>/<uid>"
// (the user's runtime folder) when it is a folder (not a link) of `uid`'s with
// no access for others; else "vardin-<uid>" under `tempRoot`, made with mode
// 0700 (the user's own folder left open to others is closed again). nullopt
// when that one is not `uid`'s own folder (another user made it, or it is a
// link) or cannot be made: then there is no safe place, and the program runs
// without a guard rather than letting anyone else decide whether it starts.
std::optional<std::string> GuardFolder(uid_t uid, const std::string& runtimeRoot,
                                       const std::string& tempRoot);
// The same for this process: /run/user and /tmp, whatever the environment says
// (XDG_RUNTIME_DIR and TMPDIR differ between sessions of one user). Only
// VARDIN_LOCK_DIR, when it names a private folder of the user's, takes its
// place (made private as the folder under /tmp is), so that tests keep to a
// guard of their own. Without a safe place it says so on standard error.
std::optional<std::string> GuardFolder();

// The lock file and the raise socket in a guard folder.
std::string LockPath(const std::string& folder);
std::string RaiseSocketPath(const std::string& folder);

// True when another process holds the guard at `lockPath`.
bool GuardExists(const std::optional<std::string>& lockPath);

// Asks the instance listening on `socketPath` to raise its window and waits a
// moment for it to take the request; false when no one answers.
bool AskToRaise(const std::string& socketPath);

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
