#include "app/instance_guard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vardin {

namespace {

// An abstract address: a leading NUL, then the name (no file is created).
socklen_t AbstractAddress(std::string_view name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

}  // namespace

std::string GuardName() {
    return "VARDIN_TOLBEX-" + std::to_string(::getuid());
}

bool GuardExists(std::string_view name) {
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name, address);
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    // A datagram socket connects only when the name is bound; nothing is sent
    // and nothing queues up on the owner's side.
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(probe);
    return connected;
}

InstanceGuard::InstanceGuard(std::string_view name) {
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name, address);
    // Close-on-exec: a file manager started from the window must not keep the
    // guard alive after the program ends.
    socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        return;
    }
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        Release();
    }
}

InstanceGuard::~InstanceGuard() {
    Release();
}

void InstanceGuard::Release() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

}  // namespace vardin
