/*
 * Recomputes an extended log's record count from the file's size and stores it in the header.
 * FixExtendedHeaderCount turns the Shift-JIS path into a file system path and owns the descriptor,
 * while PutCount checks the file and overwrites four bytes in place.
 */
#include "convert/zlox_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "formats/zlox_record.h"
#include "text/codepage.h"

namespace vardin {
namespace {

bool PutCount(int fd) {
    struct stat status {};
    std::uint8_t magic[4] = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(kZloxRecordSize) ||
        ::pread(fd, magic, sizeof magic, zlox::kMagic) != sizeof magic ||
        std::memcmp(magic, "ZLOX", sizeof magic) != 0) {
        return false;
    }
    // A record cut short by a failed write is not counted: zLog reads whole ones.
    const auto records = static_cast<std::uint64_t>(status.st_size) / kZloxRecordSize - 1;
    // The 1 taken off is the header: 1536 bytes give 4 - 1 = 3, and 1500 bytes give 3 - 1 = 2. The
    // size check above keeps this from going below zero.
    const auto count = static_cast<std::int32_t>(
        std::min<std::uint64_t>(records, std::numeric_limits<std::int32_t>::max()));
    std::uint8_t bytes[4] = {};
    PutInt32(bytes, 0, count);
    ssize_t written = -1;
    do {
        written = ::pwrite(fd, bytes, sizeof bytes, zlox::kCount);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(sizeof bytes);
}

}  // namespace

bool FixExtendedHeaderCount(std::string_view sjisPath) {
    const std::optional<Utf8String> path = FileSystemPath(sjisPath);
    if (!path) {
        return false;
    }
    int fd = -1;
    do {
        fd = ::open(path->c_str(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    const bool done = PutCount(fd);
    // Closing comes first in the expression, so the descriptor is released even when PutCount
    // failed.
    return ::close(fd) == 0 && done;
}

}  // namespace vardin
