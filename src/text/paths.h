// Path helpers over code page 932 texts. "\" and "/" both separate folders and
// a drive colon ends the drive, so drive-letter paths (D:\LOG\...) kept in
// settings files split as they always did.
#pragma once

#include "text/bytes.h"

namespace vardin {

inline constexpr std::size_t kMaxPathBytes = 260;
inline constexpr std::size_t kMaxPathComponentBytes = 255;

// The path up to its last separator or ":", with a final separator dropped
// unless it is the first character or follows ":" or another separator.
// A path without any gives the empty text.
SjisString FolderPart(std::string_view path);

struct PathParts {
    SjisString drive;      // "D:" or empty
    SjisString directory;  // up to and including the last separator, or empty
    SjisString baseName;   // last component without its extension
    SjisString extension;  // from the last "." of the last component, or empty
};

// Looks at the first 260 bytes only; directory and base name at most 255 bytes.
PathParts SplitPath(std::string_view path);

}  // namespace vardin
