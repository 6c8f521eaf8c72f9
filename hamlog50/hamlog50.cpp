// The five C functions of libhamlog50.so over a HAMLOG table on disk.
//
// The file is read through a window buffer with pread, not mapped: a mapping
// would make every page read stay resident (memory growing with the file) and
// a file shortened while open would raise SIGBUS instead of a failed read.
#include "hamlog50/hamlog50.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "ascii_case.h"
#include "hamlog50/context_fill.h"
#include "hamlog50/context_layout.h"
#include "hamlog50/frequency.h"
#include "hamlog50/iconv_converter.h"
#include "hdb_table.h"

namespace {

using vardin::hamlog50::kContextSize;
using vardin::hamlog50::kLibraryStateOffset;
namespace hdb = vardin::hdb;

constexpr std::uint32_t kOpenMark = 0x48444230;  // "HDB0"
constexpr std::size_t kWindowBytes = 128 * 1024;

// What the block holds from offset 1741 while a table is open. Copied in and
// out with memcpy: the block carries no alignment and this is in-memory state
// only, never written anywhere.
struct OpenTable {
    std::uint32_t mark;
    int fd;
    std::int32_t recordCount;
    // The file ends inside record recordCount + 1, which the header counts.
    bool nextRecordCut;
    hdb::TableLayout layout;
    std::uint8_t* window;  // buffer of windowCapacity bytes
    std::size_t windowCapacity;
    std::uint64_t windowStart;  // file position of window[0]
    std::size_t windowLength;   // bytes of the window that hold file data
};
static_assert(std::is_trivially_copyable_v<OpenTable>);
static_assert(sizeof(OpenTable) <= kContextSize - kLibraryStateOffset);

bool LoadState(const void* stateStart, OpenTable& table) {
    if (stateStart == nullptr) {
        return false;
    }
    std::memcpy(&table, stateStart, sizeof table);
    return table.mark == kOpenMark;
}

void StoreState(void* stateStart, const OpenTable& table) {
    std::memcpy(stateStart, &table, sizeof table);
}

std::uint8_t* StateOf(void* context) {
    return static_cast<std::uint8_t*>(context) + kLibraryStateOffset;
}

// Reads up to `size` bytes at `position`; fewer only at the end of the file.
// -1 on a read error.
ssize_t ReadAt(int fd, std::uint8_t* buffer, std::size_t size, std::uint64_t position) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            pread(fd, buffer + done, size - done, static_cast<off_t>(position + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Opens the regular file `name` inside the open folder; -1 when it is missing
// or anything but a regular file (a folder, a FIFO, a device), with `failure`
// set to the cause to report. Opened without blocking, so a FIFO without a
// writer is refused at once instead of holding the open for good.
int OpenRegularFile(int folder, const char* name, int32_t& failure) {
    const int fd = openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        failure = errno == ENOENT || errno == ENOTDIR ? HAMLOG50_NOT_FOUND : HAMLOG50_NOT_READABLE;
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        failure = HAMLOG50_NOT_READABLE;
        close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        failure = HAMLOG50_NOT_REGULAR_FILE;
        close(fd);
        return -1;
    }
    return fd;
}

// Finds "<last component>.hdb" in the base path's folder, the name matched
// without regard to ASCII case as on the file system HAMLOG was written for.
// The exact spelling wins; among other spellings the byte-wise smallest, so
// the choice never depends on the folder's listing order.
int OpenDatabaseFile(const std::string& basePath, int32_t& failure) {
    failure = HAMLOG50_NOT_FOUND;
    const std::size_t slash = basePath.rfind('/');
    std::string folder;
    std::string wanted;
    if (slash == std::string::npos) {
        folder = ".";
        wanted = basePath;
    } else {
        folder = slash == 0 ? "/" : basePath.substr(0, slash);
        wanted = basePath.substr(slash + 1);
    }
    if (wanted.empty()) {
        return -1;
    }
    wanted += ".hdb";

    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        failure = errno == EACCES ? HAMLOG50_NOT_READABLE : HAMLOG50_NOT_FOUND;
        return -1;
    }
    int fd = OpenRegularFile(folderFd, wanted.c_str(), failure);
    if (fd < 0) {
        const int listFd = dup(folderFd);
        DIR* listing = listFd < 0 ? nullptr : fdopendir(listFd);
        if (listing == nullptr) {
            if (listFd >= 0) {
                close(listFd);
            }
            close(folderFd);
            failure = HAMLOG50_NOT_READABLE;
            return -1;
        }
        std::vector<std::string> candidates;
        while (const dirent* entry = readdir(listing)) {
            if (vardin::hamlog50::EqualsIgnoringAsciiCase(entry->d_name, wanted)) {
                candidates.emplace_back(entry->d_name);
            }
        }
        closedir(listing);
        std::sort(candidates.begin(), candidates.end());
        for (const std::string& name : candidates) {
            fd = OpenRegularFile(folderFd, name.c_str(), failure);
            if (fd >= 0) {
                break;
            }
        }
    }
    close(folderFd);
    return fd;
}

void Release(OpenTable& table) {
    if (table.fd >= 0) {
        close(table.fd);
    }
    std::free(table.window);
    table = OpenTable{};
    table.fd = -1;
}

int32_t ReadHeader(OpenTable& table);

int32_t Open(void* context, const char* basePath) {
    if (context == nullptr || basePath == nullptr) {
        return HAMLOG50_BAD_ARGUMENT;
    }
    OpenTable table{};
    table.fd = -1;
    StoreState(StateOf(context), table);  // a failed open leaves nothing that looks open

    // A name code page 932 cannot spell names no file there is.
    const auto utf8Path = vardin::ConvertBothWays("UTF-8", "CP932", basePath);
    if (!utf8Path || utf8Path->find('\0') != std::string::npos) {
        return HAMLOG50_NOT_FOUND;
    }
    int32_t failure = HAMLOG50_NOT_FOUND;
    table.fd = OpenDatabaseFile(*utf8Path, failure);
    if (table.fd < 0) {
        return failure;
    }
    try {
        const int32_t result = ReadHeader(table);
        if (result != HAMLOG50_OK) {
            Release(table);
            return result;
        }
    } catch (...) {
        Release(table);
        throw;
    }
    table.mark = kOpenMark;
    StoreState(StateOf(context), table);
    return HAMLOG50_OK;
}

// Validates the open file's header and prepares the window; 0 when the file
// is a HAMLOG table.
int32_t ReadHeader(OpenTable& table) {
    struct stat info {};
    if (fstat(table.fd, &info) != 0) {
        return HAMLOG50_NOT_READABLE;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);

    std::uint8_t start[hdb::kFileHeaderSize];
    const ssize_t got = ReadAt(table.fd, start, sizeof start, 0);
    if (got < 0) {
        return HAMLOG50_NOT_READABLE;
    }
    const auto headerLength = hdb::DeclaredHeaderLength(start, static_cast<std::size_t>(got));
    if (!headerLength) {
        return HAMLOG50_NOT_A_TABLE;
    }
    std::vector<std::uint8_t> header(*headerLength);
    const ssize_t headerGot = ReadAt(table.fd, header.data(), header.size(), 0);
    if (headerGot < 0) {
        return HAMLOG50_NOT_READABLE;
    }
    const hdb::ParsedHeader parsed =
        hdb::ParseHeader(header.data(), static_cast<std::size_t>(headerGot));
    if (parsed.result != HAMLOG50_OK) {
        return parsed.result;
    }
    table.layout = parsed.layout;
    table.recordCount = hdb::UsableRecordCount(table.layout, fileSize);
    if (static_cast<std::uint64_t>(table.recordCount) < table.layout.declaredCount) {
        // Bytes after the whole records, other than a lone end mark, are
        // what is left of the next one.
        const std::uint64_t wholeEnd =
            table.layout.headerLength +
            static_cast<std::uint64_t>(table.recordCount) * table.layout.recordLength;
        const std::uint64_t rest = fileSize > wholeEnd ? fileSize - wholeEnd : 0;
        std::uint8_t first = 0;
        if (rest == 1 && ReadAt(table.fd, &first, 1, wholeEnd) != 1) {
            return HAMLOG50_NOT_READABLE;
        }
        table.nextRecordCut = rest > 1 || (rest == 1 && first != 0x1A);
    }
    table.windowCapacity = std::max<std::size_t>(kWindowBytes, table.layout.recordLength);
    table.window = static_cast<std::uint8_t*>(std::malloc(table.windowCapacity));
    return table.window == nullptr ? HAMLOG50_NO_MEMORY : HAMLOG50_OK;
}

// Record n's bytes, read through the window, or the reason there are none:
// HAMLOG50_RECORD_MISSING when the file no longer holds all of them,
// HAMLOG50_RECORD_UNREADABLE when reading failed.
std::int32_t RecordBytes(OpenTable& table, std::int32_t recordNumber, const std::uint8_t*& record) {
    const std::uint64_t length = table.layout.recordLength;
    const std::uint64_t position =
        table.layout.headerLength + static_cast<std::uint64_t>(recordNumber - 1) * length;
    const bool inWindow = position >= table.windowStart &&
                          position + length <= table.windowStart + table.windowLength;
    if (!inWindow) {
        table.windowStart = position;
        table.windowLength = 0;
        const ssize_t got = ReadAt(table.fd, table.window, table.windowCapacity, position);
        if (got < 0) {
            return HAMLOG50_RECORD_UNREADABLE;
        }
        table.windowLength = static_cast<std::size_t>(got);
        if (table.windowLength < length) {
            return HAMLOG50_RECORD_MISSING;
        }
    }
    record = table.window + (position - table.windowStart);
    return HAMLOG50_OK;
}

int32_t Read(void* context, std::int32_t recordNumber) {
    if (context == nullptr) {
        return HAMLOG50_BAD_ARGUMENT;
    }
    OpenTable table;
    if (!LoadState(StateOf(context), table)) {
        return HAMLOG50_NOT_OPEN;
    }
    // Past the count only while the file held every declared record whole.
    const bool pastCount =
        recordNumber > table.recordCount &&
        static_cast<std::uint64_t>(table.recordCount) == table.layout.declaredCount;
    if (recordNumber < 1 || (recordNumber > table.recordCount && !pastCount)) {
        // The header counts records the file, as opened, no longer holds.
        if (recordNumber > table.recordCount &&
            static_cast<std::uint64_t>(recordNumber) <= table.layout.declaredCount) {
            return recordNumber == table.recordCount + 1 && table.nextRecordCut
                       ? HAMLOG50_RECORD_CUT
                       : HAMLOG50_RECORD_NOT_IN_FILE;
        }
        return HAMLOG50_RECORD_MISSING;
    }
    // The file's size ends the records past the count even where reading
    // fails: a caller passing over unreadable ones comes to an end.
    if (pastCount) {
        struct stat info {};
        const std::uint64_t end =
            table.layout.headerLength +
            static_cast<std::uint64_t>(recordNumber) * table.layout.recordLength;
        if (fstat(table.fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < end) {
            return HAMLOG50_RECORD_MISSING;
        }
    }
    const std::uint8_t* record = nullptr;
    const std::int32_t found = RecordBytes(table, recordNumber, record);
    StoreState(StateOf(context), table);
    if (found != HAMLOG50_OK) {
        return found;
    }
    if (pastCount) {
        // Only told, never read: by its flag byte alone.
        if (record[0] == ' ') {
            return HAMLOG50_RECORD_PAST_COUNT;
        }
        return record[0] == '*' ? HAMLOG50_RECORD_DELETED : HAMLOG50_RECORD_UNREADABLE;
    }
    hdb::DecodedRecord decoded;
    const std::int32_t decodedResult = hdb::DecodeRecord(record, table.layout, decoded);
    if (decodedResult != HAMLOG50_OK) {
        return decodedResult;
    }
    vardin::hamlog50::FillRecordTexts(static_cast<std::uint8_t*>(context), decoded.texts);
    return HAMLOG50_OK;
}

}  // namespace

// Nothing may escape into the C caller: every entry point turns an exception
// (iconv unavailable, memory exhausted) into a failure result.

extern "C" HAMLOG50_API int32_t HamlogOpen(int32_t /*zero*/, void* context, const char* basePath,
                                           int32_t /*one*/) {
    try {
        return Open(context, basePath);
    } catch (...) {
        return HAMLOG50_INTERNAL_ERROR;
    }
}

extern "C" HAMLOG50_API int32_t dbf_rcount(void* contextAt1741) {
    OpenTable table;
    return LoadState(contextAt1741, table) ? table.recordCount : 0;
}

extern "C" HAMLOG50_API int32_t THW_readv(void* context, int32_t recordNumber,
                                          void* /*contextAgain*/) {
    try {
        return Read(context, recordNumber);
    } catch (...) {
        return HAMLOG50_INTERNAL_ERROR;
    }
}

extern "C" HAMLOG50_API int32_t FreqPCheck(const char* freqWithoutTrailingBlanks) {
    try {
        if (freqWithoutTrailingBlanks == nullptr) {
            return hdb::BandCode({});
        }
        return hdb::BandCode(freqWithoutTrailingBlanks);
    } catch (...) {
        return vardin::hamlog50::kNoBand;  // no band is all this call can fail with
    }
}

extern "C" HAMLOG50_API int32_t HamlogClose(void* context, int32_t /*zero*/) {
    if (context == nullptr) {
        return HAMLOG50_BAD_ARGUMENT;
    }
    OpenTable table;
    if (!LoadState(StateOf(context), table)) {
        return HAMLOG50_NOT_OPEN;
    }
    Release(table);
    StoreState(StateOf(context), table);
    return HAMLOG50_OK;
}
