// A real folder under the system's temporary folder for one test, removed with
// everything in it afterwards (immutable flags cleared first).
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vardin::testing {

namespace fs = std::filesystem;

// Returns the status from std::system, 0 when the command succeeded. The text goes to the shell
// unchanged, so paths must pass through Quoted first.
inline int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// Inside single quotes the shell takes everything literally except the quote itself, which
// therefore closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
inline std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vardin-settings-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X in place, so it needs the string's own
        // buffer.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        for (const auto& path : immutable_) {
            Shell("chattr -i " + Quoted(path) + " 2>/dev/null");
        }
        // In reverse order, because a file system mounted inside another keeps the outer one busy.
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            ::umount(it->c_str());
        }
        // The overload with an error code does not throw, as an exception leaving a destructor
        // would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

    // Makes `path` immutable; false when the file system cannot.
    bool MakeImmutable(const fs::path& path) {
        if (Shell("chattr +i " + Quoted(path) + " 2>/dev/null") != 0) {
            return false;
        }
        // Recorded only after success, so the destructor clears just the flags set here.
        immutable_.push_back(path);
        return true;
    }
    // The path stays in the list; clearing the flag again in the destructor changes nothing.
    void MakeMutable(const fs::path& path) { Shell("chattr -i " + Quoted(path) + " 2>/dev/null"); }

    // Mounts a tmpfs of `bytes` at `path`; false when mounting is not allowed.
    bool MountTmpfs(const fs::path& path, std::size_t bytes) {
        // The folder is created with its missing parents and stays behind when the mount fails.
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
    std::vector<fs::path> mounts_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names of the entries in a folder, sorted.
inline std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order, so sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vardin::testing
