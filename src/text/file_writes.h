// The one way the program's own files get their bytes (the log records, the
// settings and set files, the recent-folders list). The writes themselves are
// a seam handed in: the system's by default; a test hands in its own to make
// a write fail on demand (a full disk, a device gone), as any user, where
// only root could make a real disk fill.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace vardin {

class FileWrites {
public:
    virtual ~FileWrites() = default;
    // As write(2) and pwrite(2): the bytes stored, or -1 with errno.
    virtual ssize_t Write(int fd, const void* bytes, std::size_t count) = 0;
    virtual ssize_t WriteAt(int fd, const void* bytes, std::size_t count, off_t offset) = 0;
};

// The system's write(2) and pwrite(2).
FileWrites& SystemFileWrites();

// Writes every one of `bytes` to `fd` (at `offset` when given, else at the
// file position), going on after a short write and an interrupted one. 0 when
// all are stored, else why not: the error number, ENOSPC for a write that
// stores nothing.
int WriteAll(FileWrites& writes, int fd, std::string_view bytes,
             std::optional<off_t> offset = std::nullopt);

}  // namespace vardin
