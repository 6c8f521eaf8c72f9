// The HAMLOG database's one home: its name, which the access library finds
// in any case, the folders that hold it, and the base path the library opens
// it by.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formats/hamlog_reader.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

// The name HAMLOG gives its database, as VARDIN proposes and shows it.
inline constexpr std::string_view kDatabaseName = "Hamlog.hdb";

// True when `name` (a file's own name) is the database's in any case.
bool IsDatabaseName(std::string_view name);

// The names in `folder` (UTF-8) the library would take for the database,
// whatever they are (files, links, folders), as the folder spells them; none
// when the folder cannot be read.
std::vector<Utf8String> DatabaseNamesIn(const Utf8String& folder);

// True when `folder` holds a regular file (a link to one included) named as
// the database in any case.
bool HoldsHamlogDatabase(const Utf8String& folder);

// The base path the access library opens the database at `sjisDatabasePath`
// (code page 932) by: its folder followed by "/HAMLOG".
SjisString HamlogBasePath(std::string_view sjisDatabasePath);

// Opens the database at `sjisDatabasePath` into `reader` by its base path;
// true when it is open. Else `reader` holds nothing and `cause` (when given)
// says why: without a path there is no database to open (the base path
// would name the file system's root).
bool OpenHamlogDatabase(std::optional<HamlogReader>& reader, HamlogAccess& library,
                        const SjisString& sjisDatabasePath, Cause* cause = nullptr);

}  // namespace vardin
