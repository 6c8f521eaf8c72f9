// The HAMLOG folders a user worked with, newest first, kept per user in
// $XDG_CONFIG_HOME/vardin/hamlog-folders (else ~/.config/vardin/): one
// folder a line, UTF-8.
#pragma once

#include <cstddef>
#include <vector>

#include "places/hamlog_search.h"
#include "text/bytes.h"

namespace vardin {

inline constexpr std::size_t kMaxRecentFolders = 8;

// The file's path; empty when neither $XDG_CONFIG_HOME nor $HOME is known.
Utf8String RecentFoldersFile(const UserPlaces& places);

// The folders listed, newest first (the first is the one used last); none
// when the file is missing or unreadable.
std::vector<Utf8String> ReadRecentFolders(const UserPlaces& places);

// Puts `folder` first, keeping at most kMaxRecentFolders. Writes a new file
// beside the old one and renames it over, so a failure never leaves half a
// list. False when it could not be written (the list then stays as it was).
bool RememberFolder(const UserPlaces& places, const Utf8String& folder);

}  // namespace vardin
