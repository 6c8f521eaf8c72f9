// The single-instance guard: a Unix datagram socket bound in the abstract
// namespace, which the system removes when its owner ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace vardin {

// "VARDIN_TOLBEX" followed by the user id, so each user runs one instance.
std::string GuardName();

// True when a guard of that name exists (another instance owns it).
bool GuardExists(std::string_view name);

class InstanceGuard {
public:
    // Creates the guard; when that fails the program runs without one.
    explicit InstanceGuard(std::string_view name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Gives the guard up before the object ends.
    void Release();

private:
    int socket_ = -1;
};

}  // namespace vardin
