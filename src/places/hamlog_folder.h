// Which HAMLOG folder a program works on, in one order for the window and
// vardin-convert: the folder it starts in when that holds Hamlog.hdb, a
// folder given, the folder used last, the only one found in the Wine prefixes.
#pragma once

#include <optional>
#include <vector>

#include "places/hamlog_search.h"
#include "text/bytes.h"

namespace vardin {

enum class FolderSource {
    StartFolder,   // the program's own folder (window) or the current one
    Given,         // named on the command line
    LastUsed,      // the newest recent folder that still holds a database
    OnlyFound,     // the one HAMLOG folder in the Wine prefixes, searched whole
    SeveralFound,  // no choice made: the user picks among `found` (one or
                   // more: one where a search was cut short)
    NoneFound,     // no choice made, nothing found
};

struct FolderChoice {
    FolderSource source = FolderSource::NoneFound;
    Utf8String folder;               // without a final "/"; empty when no choice
    std::vector<Utf8String> found;   // the search's folders, when it ran
    std::vector<Utf8String> cutIn;   // the prefixes whose search was cut short
    std::size_t cutAfter = 0;        // after how many names
    std::vector<Utf8String> recent;  // the recent list, newest first
    bool givenRefused = false;       // a folder given holds no Hamlog.hdb
};

// A folder given as the folder or as its Hamlog.hdb (any case), without a
// final "/"; nullopt when it names no folder holding a database.
std::optional<Utf8String> HamlogFolderOf(const Utf8String& given);

// `startFolder`: absolute; `given`: absolute, or nullopt when none was given.
// The search runs only when nothing before it answers.
FolderChoice ChooseHamlogFolder(const Utf8String& startFolder,
                                const std::optional<Utf8String>& given, const UserPlaces& places,
                                SearchLimits limits = {});

}  // namespace vardin
