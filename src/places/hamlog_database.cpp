/*
 * Finds the database by name in a folder and opens a reader on it. The name test feeds the folder
 * listing, which feeds the check for a regular file. Separately, a database path is cut to a base
 * path, and the reader built on that is kept only if it opened.
 */
#include "places/hamlog_database.h"

#include <dirent.h>

#include <algorithm>

#include "text/paths.h"
#include "text/utf8_paths.h"

namespace vardin {

bool IsDatabaseName(std::string_view name) {
    return name.size() == kDatabaseName.size() && EqualsIgnoringCase(name, kDatabaseName);
}

std::vector<Utf8String> DatabaseNamesIn(const Utf8String& folder) {
    std::vector<Utf8String> names;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // A case-sensitive file system can hold both Hamlog.hdb and HAMLOG.HDB; both are then
        // returned, in readdir's order.
        if (IsDatabaseName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    return names;
}

bool HoldsHamlogDatabase(const Utf8String& folder) {
    const std::vector<Utf8String> names = DatabaseNamesIn(folder);
    return std::any_of(names.begin(), names.end(), [&folder](const Utf8String& name) {
        return IsRegularFile(folder + "/" + name);
    });
}

SjisString HamlogBasePath(std::string_view sjisDatabasePath) {
    return FolderPart(sjisDatabasePath) + "/HAMLOG";
}

bool OpenHamlogDatabase(std::optional<HamlogReader>& reader, HamlogAccess& library,
                        const SjisString& sjisDatabasePath, Cause* cause) {
    reader.reset();
    if (!sjisDatabasePath.empty()) {
        reader.emplace(library, HamlogBasePath(sjisDatabasePath));
    }
    if (cause != nullptr) {
        *cause = reader ? reader->OpenCause() : Cause{CauseKind::DatabaseNotFound};
    }
    // The cause was copied out above, so a reader that failed to open can be dropped now.
    if (reader && !reader->IsOpen()) {
        reader.reset();
    }
    return reader.has_value();
}

}  // namespace vardin
