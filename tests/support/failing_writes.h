// Writes that fail on demand, put in place of the system's while the object
// lives: the first `room` bytes appended go to the files, then every append
// fails with `error` (ENOSPC by default, a full disk). An append that would
// cross the limit stores only the part that fits, as a disk filling up does.
// A write at an offset (a count in a header) takes no new room and goes
// through.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "text/file_writes.h"

namespace vardin::testing {

class FailingWrites final : public FileWrites {
public:
    explicit FailingWrites(std::size_t room, int error = ENOSPC) : room_(room), error_(error) {}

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
            return -1;
        }
        const ssize_t written = call(std::min(count, room_));
        if (written > 0) {
            room_ -= static_cast<std::size_t>(written);
        }
        return written;
    }

    std::size_t room_;
    int error_;
    FileWritesInPlace inPlace_{*this};
};

}  // namespace vardin::testing
