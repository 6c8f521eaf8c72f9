#include "app/single_instance.h"

#include <QString>
#include <cstdio>
#include <utility>

#include "app/raise_server.h"

namespace vardin {

SingleInstance::SingleInstance(std::vector<std::string> folders) : folders_(std::move(folders)) {}

bool SingleInstance::Start() {
    for (const std::string& folder : folders_) {
        if (!GuardExists(LockPath(folder))) {
            continue;
        }
        // The running window comes to the front, so the user sees why nothing
        // else opens. It listens in every folder it holds.
        if (!AskToRaise(RaiseSocketPath(folder))) {
            std::fputs(
                "VARDIN: another VARDIN of this user's is running, but its window did not come "
                "to the front within 2 seconds (it may be busy or not responding); this start "
                "ends.\n",
                stderr);
        }
        return false;
    }
    std::vector<std::string> locks;
    for (const std::string& folder : folders_) {
        locks.push_back(LockPath(folder));
    }
    guard_.emplace(locks);
    return !guard_->TakenByAnother();  // else started at the same moment as another
}

void SingleInstance::ListenForRaise(QWidget& window) {
    if (!guard_) {
        return;
    }
    for (const std::string& folder : folders_) {
        for (const std::string& held : guard_->Held()) {
            if (held == LockPath(folder)) {
                new RaiseServer(window, QString::fromStdString(RaiseSocketPath(folder)));
            }
        }
    }
}

}  // namespace vardin
