// The floor both conversion benchmarks measure against: the file operations
// every written record must cost (existence test, open, seek to the end, one
// write, for a .ZLOX the count's write into the header, close), and nothing
// else.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/zlo_record.h"
#include "hamlog50/little_endian.h"

namespace vardin::bench {

// Creates `path` empty; the timing starts after this.
inline void PrepareFloorFile(const std::string& path) {
    std::filesystem::remove(path);
    ::close(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

// Appends `records` blank records of `recordSize` bytes to `path` the way
// the writer does. With `countAt` (a .ZLOX), each record also puts the
// count of records into the header at that offset, through the same
// descriptor, as the writer keeps the count right with every record.
inline void WriteFloorRecords(const std::string& path, std::uint32_t records,
                              std::size_t recordSize = kZloRecordSize,
                              std::optional<std::size_t> countAt = std::nullopt) {
    const std::vector<std::uint8_t> record(recordSize);
    for (std::uint32_t i = 0; i < records; ++i) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            std::abort();
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::lseek(fd, 0, SEEK_END) < 0 ||
            ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
            std::abort();
        }
        if (countAt) {
            std::uint8_t count[4];
            little_endian::Store32(count, i + 1);
            if (::pwrite(fd, count, sizeof count, static_cast<off_t>(*countAt)) !=
                static_cast<ssize_t>(sizeof count)) {
                std::abort();
            }
        }
        ::close(fd);
    }
}

// Removes a timed output and lets the file system finish freeing it, so the
// next figure does not pay for this one.
inline void RemoveAndSettle(const std::string& path) {
    std::filesystem::remove(path);
    ::sync();
}

}  // namespace vardin::bench
