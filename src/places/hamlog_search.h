// Finds HAMLOG databases (Hamlog.hdb, any case) inside the user's Wine
// prefixes. Paths here are as the file system spells them (UTF-8).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "messages/message.h"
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
    int depth = 5;  // folders below drive_c looked into
    // Names read per prefix at most: only a guard against a tree without end
    // (a mounted network share, a folder that keeps growing), forty times the
    // half million names of the largest prefixes seen outside windows/.
    std::size_t entries = 20'000'000;
};

// What a search found.
struct FolderSearch {
    std::vector<Utf8String> folders;  // sorted, each once, each by its real path
    // The prefixes whose search reached SearchLimits::entries before it was
    // through: a HAMLOG folder there may be missing from `folders`, so none
    // of them is the only one.
    std::vector<Utf8String> cutIn;
    std::size_t namesPerPrefix = 0;  // the bound they reached
};

// What to tell of a search cut short; nullopt when none was.
std::optional<Message> SearchCutNote(const FolderSearch& search);

// The places searched, as SearchedPlaces gives them, in one text ("-" for
// none).
Utf8String SearchedPlacesText(const UserPlaces& places);

// The folders below `prefix`/drive_c that hold a Hamlog.hdb (any case).
// Passes over drive_c/windows, links that lead out of the prefix, and
// folders it cannot read.
FolderSearch FindHamlogFoldersIn(const Utf8String& prefix, SearchLimits limits = {});

// Every HAMLOG folder in every prefix of WinePrefixes.
FolderSearch FindHamlogFolders(const UserPlaces& places, SearchLimits limits = {});

}  // namespace vardin
