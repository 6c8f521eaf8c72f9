/*
 * Splits UTF-8 paths as plain text at "/", without touching the disk, and asks the system through
 * realpath and stat what a path leads to, where a failed call reads as empty or false.
 */
#include "text/utf8_paths.h"

#include <sys/stat.h>

#include <cstdlib>

namespace vardin {

Utf8String FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? Utf8String(".")
           : slash == 0                    ? Utf8String("/")
                                           : Utf8String(path.substr(0, slash));
}

Utf8String NameOf(std::string_view path) {
    // With no "/", rfind gives npos and adding 1 wraps to 0, so a bare name comes back whole;
    // "a/b/" gives empty.
    return Utf8String(path.substr(path.rfind('/') + 1));
}

Utf8String WithoutFinalSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return Utf8String(path);
}

Utf8String RealPath(const Utf8String& path) {
    // Given a null buffer, realpath allocates the result, which must be freed here.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return Utf8String();
    }
    Utf8String result(real);
    std::free(real);
    return result;
}

bool IsRegularFile(const Utf8String& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFolder(const Utf8String& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SameFile(const Utf8String& a, const Utf8String& b) {
    struct stat first {};
    struct stat second {};
    // Inode numbers are unique only within one device, so both must match.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace vardin
