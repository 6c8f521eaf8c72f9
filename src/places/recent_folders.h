// The HAMLOG folders a user worked with, newest first, kept per user in
// $XDG_CONFIG_HOME/vardin/hamlog-folders (else ~/.config/vardin/): one
// folder a line, UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "messages/message.h"
#include "places/hamlog_search.h"
#include "text/bytes.h"
#include "text/file_writes.h"

namespace vardin {

inline constexpr std::size_t kMaxRecentFolders = 8;

// The file's path; empty when neither $XDG_CONFIG_HOME nor $HOME is known.
Utf8String RecentFoldersFile(const UserPlaces& places);

// The folders listed, newest first (the first is the one used last); none
// when the file is missing or unreadable.
std::vector<Utf8String> ReadRecentFolders(const UserPlaces& places);

// Puts `folder` first, keeping at most kMaxRecentFolders. Writes a new file
// (through `writes`) beside the old one and renames it over, so a failure
// never leaves half a list; a list that cannot be written as it stands
// (read-only, immutable, not a file) is left alone, as a read-only settings
// file is. The message (RecentFoldersNotWritten) when the list could not be
// written and stays as it was; nullopt when it was written, or when there is
// nothing to keep (no place for the list, a folder no line can hold).
std::optional<Message> RememberFolder(const UserPlaces& places, const Utf8String& folder,
                                      FileWrites& writes = SystemFileWrites());

}  // namespace vardin
