// Finds HAMLOG databases (Hamlog.hdb, any case) inside the user's Wine
// prefixes. Paths here are as the file system spells them (UTF-8).
#pragma once

#include <cstddef>
#include <vector>

#include "text/bytes.h"

namespace vardin {

// The parts of the environment the places derive from; an empty text is
// unknown. Tests hand in a fake home.
struct UserPlaces {
    Utf8String home;        // $HOME
    Utf8String configHome;  // $XDG_CONFIG_HOME
    Utf8String winePrefix;  // $WINEPREFIX

    static UserPlaces FromEnvironment();
};

// Where prefixes are looked for, as the user would write them ("~/.wine",
// "~/.local/share/wineprefixes/*", ...), for telling what was searched.
std::vector<Utf8String> SearchedPlaces(const UserPlaces& places);

// The prefix folders that exist: $WINEPREFIX, ~/.wine, and each folder in
// the folders that hold prefixes (wineprefixes, Bottles, PlayOnLinux,
// CrossOver), each once.
std::vector<Utf8String> WinePrefixes(const UserPlaces& places);

// How far the search goes below a prefix's drive_c.
struct SearchLimits {
    int depth = 5;                 // folders below drive_c looked into
    std::size_t entries = 400000;  // names read per prefix at most
};

// The folders below `prefix`/drive_c that hold a Hamlog.hdb (any case),
// sorted, each by its real path. Passes over drive_c/windows, links that
// lead out of the prefix, and folders it cannot read.
std::vector<Utf8String> FindHamlogFoldersIn(const Utf8String& prefix, SearchLimits limits = {});

// Every HAMLOG folder in every prefix of WinePrefixes, sorted, each once.
std::vector<Utf8String> FindHamlogFolders(const UserPlaces& places, SearchLimits limits = {});

}  // namespace vardin
