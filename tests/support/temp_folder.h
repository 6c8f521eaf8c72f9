// A real folder for one test under the system's temporary folder, and the
// byte-level file helpers the tests share. Header only.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vardin::testing {

namespace fs = std::filesystem;

// Says that one row of a table of cases cannot run here and why; the other
// rows go on. (GTEST_SKIP would end the whole test.)
inline void SkipRow(std::string_view row, std::string_view why) {
    std::cout << "[ SKIP ROW ] " << row << ": " << why << std::endl;
}

// While it lives, a file cannot grow past `bytes`: a write beyond fails with
// EFBIG, as on a full disk, for any user. (SIGXFSZ, which would end the
// program instead, is ignored meanwhile.)
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            throw std::runtime_error("cannot limit the file size");
        }
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Sets or clears the immutable flag (what `chattr +i` does); root ignores
// permission bits, so for root only this makes a path unwritable. False when
// the file system or the user cannot.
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

// The names of the entries in a folder.
inline std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's content; throws when it cannot.
inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A fresh folder, removed with everything in it afterwards: immutable flags
// set through it are cleared and file systems mounted through it unmounted
// first.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vardin-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        for (auto it = immutable_.rbegin(); it != immutable_.rend(); ++it) {
            SetImmutable(*it, false);
        }
        for (auto it = readOnly_.rbegin(); it != readOnly_.rend(); ++it) {
            ::chmod(it->first.c_str(), it->second);
        }
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            ::umount(it->c_str());
        }
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    // A path inside the folder, as a byte string.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // The names of the folder's entries.
    std::set<std::string> Entries() const { return testing::Entries(path_); }

    // Makes `path` immutable until MakeMutable or the folder's end; false
    // when the file system cannot.
    bool MakeImmutable(const fs::path& path) {
        if (!SetImmutable(path, true)) {
            return false;
        }
        immutable_.push_back(path);
        return true;
    }
    void MakeMutable(const fs::path& path) {
        SetImmutable(path, false);
        immutable_.erase(std::remove(immutable_.begin(), immutable_.end(), path), immutable_.end());
    }

    // Makes `path` unwritable until MakeWritable or the folder's end: for a
    // normal user by taking away every write permission, for root (which
    // ignores them) by the immutable flag. A file then cannot be opened for
    // writing, a folder takes no new name. False when neither works here.
    bool MakeUnwritable(const fs::path& path) {
        if (::geteuid() == 0) {
            return MakeImmutable(path);
        }
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 ||
            ::chmod(path.c_str(), status.st_mode & 07555) != 0) {
            return false;
        }
        readOnly_.emplace_back(path, status.st_mode & 07777);
        return true;
    }
    void MakeWritable(const fs::path& path) {
        MakeMutable(path);
        for (auto it = readOnly_.begin(); it != readOnly_.end();) {
            if (it->first == path) {
                ::chmod(path.c_str(), it->second);
                it = readOnly_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Mounts a tmpfs of `bytes` at `path`; false when mounting is not allowed.
    bool MountTmpfs(const fs::path& path, std::size_t bytes) {
        fs::create_directories(path);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return false;
        }
        mounts_.push_back(path);
        return true;
    }

private:
    fs::path path_;
    std::vector<fs::path> immutable_;
    std::vector<std::pair<fs::path, mode_t>> readOnly_;
    std::vector<fs::path> mounts_;
};

}  // namespace vardin::testing
