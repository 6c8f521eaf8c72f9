// One VARDIN per user: the guard that a later start tests for, and the raise
// server through which that start brings the running window to the front.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/instance_guard.h"

class QWidget;

namespace vardin {

class SingleInstance {
public:
    // `folders`: where the guard lives (GuardFolders()).
    explicit SingleInstance(std::vector<std::string> folders = GuardFolders());

    // Tests for a running instance and takes the guard when there is none.
    // False when another instance runs: it has been asked to raise its window,
    // and when it did not answer, standard error says so; the start ends then.
    bool Start();

    // Once the window is there: later starts raise `window`, whose children
    // the servers become.
    void ListenForRaise(QWidget& window);

    // Gives the guard up once the window has closed.
    void Release() { guard_.reset(); }

private:
    std::vector<std::string> folders_;
    std::optional<InstanceGuard> guard_;
};

}  // namespace vardin
