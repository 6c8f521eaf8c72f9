/*
 * Splits paths by walking them from the front one character at a time, because the second byte of
 * a double-byte character can have the value of "\". Both functions remember the last separator
 * seen and cut there.
 */
#include "text/paths.h"

namespace vardin {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

SjisString FolderPart(std::string_view path) {
    std::size_t cut = std::string_view::npos;  // index of the last "\", "/" or ":"
    for (std::size_t i = 0; i < path.size(); i += SjisCharLength(path, i)) {
        if (IsSeparator(path[i]) || path[i] == ':') {
            cut = i;
        }
    }
    if (cut == std::string_view::npos) {
        return {};
    }
    SjisString folder(path.substr(0, cut + 1));
    // At cut 0 the separator is the whole folder and stays. "D:\LOG\A" cuts at 6 and gives
    // "D:\LOG"; "D:\A" cuts at 2, after the colon, and keeps "D:\".
    if (IsSeparator(path[cut]) && cut > 0) {
        // The byte before the separator is a whole character of its own unless
        // it is the second byte of a double-byte one; walk to find out.
        std::size_t previous = 0;
        for (std::size_t i = 0; i < cut; i += SjisCharLength(path, i)) {
            previous = i;
        }
        const bool previousIsSingle = SjisCharLength(path, previous) == 1;
        const char before = path[previous];
        if (!(previousIsSingle && (before == ':' || IsSeparator(before)))) {
            folder.pop_back();
        }
    }
    return folder;
}

PathParts SplitPath(std::string_view fullPath) {
    const SjisString limited = CutAtCharBoundary(fullPath, kMaxPathBytes);
    // A view into `limited`, which must outlive it; the parts are copies.
    std::string_view path = limited;
    PathParts parts;

    if (path.size() >= 2 && path[1] == ':' && SjisCharLength(path, 0) == 1) {
        parts.drive = SjisString(path.substr(0, 2));
        path.remove_prefix(2);
    }

    std::size_t nameStart = 0;
    std::size_t lastDot = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); i += SjisCharLength(path, i)) {
        if (IsSeparator(path[i])) {
            nameStart = i + 1;
            // A dot in a folder name must not start the extension: "a.b\c" has none.
            lastDot = std::string_view::npos;
        } else if (path[i] == '.') {
            lastDot = i;
        }
    }
    parts.directory = CutAtCharBoundary(path.substr(0, nameStart), kMaxPathComponentBytes);
    // Only the last dot splits: "A.B.C" gives "A.B" and ".C", and ".ini" gives an empty base name.
    const std::size_t nameEnd = lastDot == std::string_view::npos ? path.size() : lastDot;
    parts.baseName =
        CutAtCharBoundary(path.substr(nameStart, nameEnd - nameStart), kMaxPathComponentBytes);
    if (lastDot != std::string_view::npos) {
        parts.extension = SjisString(path.substr(lastDot));
    }
    return parts;
}

}  // namespace vardin
