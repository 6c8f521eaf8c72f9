// Real folders and files for the writer and run tests.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/zlo_record.h"

namespace vardin::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vardin-convert-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    // A path inside the folder, as a byte string.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Names of everything in the folder.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    fs::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string AsBytes(const ZloRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// The .ZLO file cut into its 256-byte records; a short tail is returned too so
// that a wrong length shows as a failed comparison.
inline std::vector<std::string> ReadZloRecords(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += kZloRecordSize) {
        records.push_back(bytes.substr(at, kZloRecordSize));
    }
    return records;
}

// Sets or clears the immutable flag (what `chattr +i` does). Tests run as
// root, which ignores permission bits, so only this makes a folder unwritable.
// False when the file system does not support the flag.
inline bool SetImmutable(const fs::path& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Keeps a path immutable for its lifetime.
class ImmutableGuard {
public:
    explicit ImmutableGuard(fs::path path)
        : path_(std::move(path)), set_(SetImmutable(path_, true)) {}
    ~ImmutableGuard() {
        if (set_) {
            SetImmutable(path_, false);
        }
    }
    ImmutableGuard(const ImmutableGuard&) = delete;
    ImmutableGuard& operator=(const ImmutableGuard&) = delete;

    bool active() const { return set_; }

private:
    fs::path path_;
    bool set_;
};

}  // namespace vardin::testing
