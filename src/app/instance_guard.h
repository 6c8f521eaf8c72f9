// The single-instance guard: an exclusive flock on a lock file named after
// "VARDIN_TOLBEX" in each folder of the user's that only the user can enter,
// so no other user can take it, and the system drops the lock when its owner
// ends, however it ends. The same folders hold the socket on which a second
// start asks the running instance to raise its window.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vardin {

// The folders for `uid`'s guard, from the user id alone, in the order their
// locks are taken: "vardin-<uid>" under `tempRoot`, made with mode 0700 (the
// user's own folder left open to others is closed again), and
// "<runtimeRoot>/<uid>" (the user's runtime folder) when it is a folder (not a
// link) of `uid`'s with no access for others. A start takes the lock in each,
// so a start before the runtime folder appears (the login manager makes it)
// and one after it meet. A folder that is not `uid`'s own (another user made
// it, or it is a link) or cannot be made is left out; none at all means there
// is no safe place, and the program runs without a guard rather than letting
// anyone else decide whether it starts.
std::vector<std::string> GuardFolders(uid_t uid, const std::string& runtimeRoot,
                                      const std::string& tempRoot);
// The same for this process: /run/user and /tmp, whatever the environment says
// (XDG_RUNTIME_DIR and TMPDIR differ between sessions of one user). Only
// VARDIN_LOCK_DIR, when it names a private folder of the user's, takes the
// place of the folder under /tmp (made private as that one is), and then
// VARDIN_RUNTIME_ROOT, when set, that of /run/user, so that tests keep to a
// guard of their own. Without a safe place it says so on standard error.
std::vector<std::string> GuardFolders();

// The lock file and the raise socket in a guard folder.
std::string LockPath(const std::string& folder);
std::string RaiseSocketPath(const std::string& folder);

// True when another process holds the guard at `lockPath`.
bool GuardExists(const std::optional<std::string>& lockPath);

// Asks the instance listening on `socketPath` to raise its window and waits up
// to 2 seconds for it to take the request; false when no one answers.
bool AskToRaise(const std::string& socketPath);

class InstanceGuard {
public:
    // Takes the lock at each of `lockPaths`, in that order; one that cannot be
    // taken (and is not another's) is gone without.
    explicit InstanceGuard(const std::vector<std::string>& lockPaths);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // The locks held, as given; empty when none could be taken.
    const std::vector<std::string>& Held() const { return held_; }
    // Another instance took one of them between the test and the creation.
    bool TakenByAnother() const { return taken_; }

    // Gives the guard up before the object ends.
    void Release();

private:
    std::vector<int> fds_;
    std::vector<std::string> held_;
    bool taken_ = false;
};

}  // namespace vardin
