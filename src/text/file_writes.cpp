/*
 * Sends writes through one process-wide atomic pointer, which starts at the system calls and is
 * swapped for the lifetime of a scope object.
 */
#include "text/file_writes.h"

#include <unistd.h>

#include <atomic>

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

SystemWrites systemWrites;
std::atomic<FileWrites*> current{&systemWrites};

}  // namespace

FileWrites& CurrentFileWrites() {
    return *current.load();
}

FileWritesInPlace::FileWritesInPlace(FileWrites& writes) : previous_(current.exchange(&writes)) {}

// Nested scopes must end in reverse order, since each puts back the pointer it found.
FileWritesInPlace::~FileWritesInPlace() {
    current.store(previous_);
}

}  // namespace vardin
