// The writes that give the program's own files their bytes (the log records,
// the settings file). The system's calls serve; a test puts its own in place
// to make a write fail on demand (a full disk, a device gone), as any user,
// where only root could make a real disk fill.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace vardin {

class FileWrites {
public:
    virtual ~FileWrites() = default;
    // As write(2) and pwrite(2): the bytes stored, or -1 with errno.
    virtual ssize_t Write(int fd, const void* bytes, std::size_t count) = 0;
    virtual ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset) = 0;
};

// The writes in use: the system's unless others are in place.
FileWrites& CurrentFileWrites();

// Puts `writes` in place of the current ones while it lives.
class FileWritesInPlace {
public:
    explicit FileWritesInPlace(FileWrites& writes);
    ~FileWritesInPlace();
    FileWritesInPlace(const FileWritesInPlace&) = delete;
    FileWritesInPlace& operator=(const FileWritesInPlace&) = delete;

private:
    FileWrites* previous_;
};

}  // namespace vardin
