// Writes that fail on demand, handed in where the system's would serve: the
// first `room` bytes appended go to the files, then every append fails with
// `error` (ENOSPC by default, a full disk; 0: stores nothing and says no
// error, as a broken device or file system may). An append that would cross the
// limit stores only the part that fits, as a disk filling up does. A write at
// an offset (a count in a header) takes no new room and goes through.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

#include "text/file_writes.h"

namespace vardin::testing {

class FailingWrites final : public FileWrites {
public:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

    explicit FailingWrites(std::size_t room = kUnlimited, int error = ENOSPC)
        : room_(room), error_(error) {}

    // From now on `room` bytes more go in (kUnlimited: the disk never fills).
    void SetRoom(std::size_t room) { room_ = room; }
    void SetError(int error) { error_ = error; }

    ssize_t Write(int fd, const void* bytes, std::size_t count) override {
        return Stored(count, [&](std::size_t n) { return ::write(fd, bytes, n); });
    }
    ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset) override {
        return ::pwrite(fd, bytes, count, offset);
    }

private:
    template <typename Call>
    ssize_t Stored(std::size_t count, Call call) {
        if (count > 0 && room_ == 0) {
            errno = error_;
            return error_ == 0 ? 0 : -1;
        }
        const ssize_t written = call(std::min(count, room_));
        if (written > 0 && room_ != kUnlimited) {
            room_ -= static_cast<std::size_t>(written);
        }
        return written;
    }

    std::size_t room_;
    int error_;
};

}  // namespace vardin::testing
