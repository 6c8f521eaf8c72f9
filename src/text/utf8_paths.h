// Paths as the file system spells them (UTF-8, "/" only): their parts and
// what they stand for. The code page 932 paths of the settings and the window
// are split by text/paths.h.
#pragma once

#include <string_view>

#include "text/bytes.h"

namespace vardin {

// The folder part: "/" for a file at the root, "." for a bare name.
Utf8String FolderOf(std::string_view path);
// The last component: all after the last "/".
Utf8String NameOf(std::string_view path);
// Without final "/"s ("/" stays "/").
Utf8String WithoutFinalSlash(std::string_view path);
// Every link and "." or ".." resolved; empty when the path leads nowhere.
Utf8String RealPath(const Utf8String& path);
// A regular file or a folder, a link followed.
bool IsRegularFile(const Utf8String& path);
bool IsFolder(const Utf8String& path);
// Both names stand for one file (also through a link or a hard link).
bool SameFile(const Utf8String& a, const Utf8String& b);

}  // namespace vardin
