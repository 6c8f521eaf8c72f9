#include "text/file_writes.h"

#include <unistd.h>

#include <cerrno>

namespace vardin {
namespace {

class SystemWrites final : public FileWrites {
public:
    ssize_t Write(int fd, const void* bytes, std::size_t count) override {
        return ::write(fd, bytes, count);
    }
    ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset) override {
        return ::pwrite(fd, bytes, count, offset);
    }
};

}  // namespace

FileWrites& SystemFileWrites() {
    static SystemWrites writes;
    return writes;
}

int WriteAll(FileWrites& writes, int fd, std::string_view bytes, std::optional<off_t> offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const char* from = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        const ssize_t stored =
            offset ? writes.WriteAt(fd, from, left, *offset + static_cast<off_t>(done))
                   : writes.Write(fd, from, left);
        if (stored < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno != 0 ? errno : EIO;
        }
        // A write that stores nothing and says no error would be asked again
        // for ever: the device has no room for it.
        if (stored == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(stored);
    }
    return 0;
}

}  // namespace vardin
