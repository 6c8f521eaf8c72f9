/*
 * Walks the drive_c of each known Wine prefix and collects the folders that hold the database.
 * Candidate prefixes come from the environment and a fixed list of holder folders, reduced to one
 * per real path. Each prefix is then walked with its own budget of names, and the results are
 * merged into one sorted set. A walk that runs out of budget is reported with its prefix, so
 * callers can tell a complete result from a partial one.
 */
#include "places/hamlog_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "places/hamlog_database.h"
#include "text/utf8_paths.h"

namespace vardin {
namespace {

// The folders whose every subfolder may be a prefix, below the home folder.
constexpr const char* kPrefixHolders[] = {
    ".local/share/wineprefixes",
    ".local/share/bottles/bottles",
    ".var/app/com.usebottles.bottles/data/bottles/bottles",
    ".PlayOnLinux/wineprefix",
    ".cxoffice",
};

Utf8String AbsoluteOrNothing(const char* value) {
    // A relative value names no place anyone could mean.
    return value != nullptr && value[0] == '/' ? Utf8String(value) : Utf8String();
}

// Compares whole path parts, not just characters: "/p/.wine2" starts with "/p/.wine" but has '2'
// where a '/' must follow, so it is outside. The root is a case of its own because it already ends
// in the slash.
bool Inside(const Utf8String& path, const Utf8String& boundary) {
    return path == boundary ||
           (path.size() > boundary.size() && path.compare(0, boundary.size(), boundary) == 0 &&
            (boundary == "/" || path[boundary.size()] == '/'));
}

// The subfolders of `folder`, sorted by name.
std::vector<Utf8String> Subfolders(const Utf8String& folder) {
    std::vector<Utf8String> found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != ".." && IsFolder(folder + "/" + entry->d_name)) {
            found.push_back(folder + "/" + entry->d_name);
        }
    }
    ::closedir(dir);
    // readdir gives no set order; sorting keeps the order of prefixes the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// One walk through one prefix. The budget and the cut flag are shared by all levels of the
// recursion, and `found` belongs to the caller, so it must outlive the walk. A link back to a
// folder higher up can make the walk read folders twice; the depth limit ends such a loop, and the
// set drops the repeats.
struct Walk {
    Utf8String boundary;  // the prefix's real path: no link leads out of it
    SearchLimits limits;
    std::size_t entriesLeft;
    std::set<Utf8String>& found;
    bool cut = false;  // entriesLeft ran out with names still to read

    // `folder` is a real path inside the boundary.
    void Into(const Utf8String& folder, int depth) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            return;  // unreadable, or gone meanwhile
        }
        std::vector<Utf8String> subfolders;
        while (const dirent* entry = ::readdir(dir)) {
            // Tested after readdir has delivered a name, so `cut` means that something was left
            // unread. With 3 entries allowed, a folder of ".", ".." and one file uses them up
            // without being cut.
            if (entriesLeft == 0) {
                cut = true;
                break;
            }
            --entriesLeft;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") {
                continue;
            }
            // Most entries are files of other names: decided without a path.
            const bool database = name.size() == 10 && EqualsIgnoringCase(name, kDatabaseName);
            unsigned char type = entry->d_type;
            // The type from readdir settles plain files without a stat call, which matters over
            // millions of names.
            if (type == DT_REG) {
                if (database) {
                    found.insert(folder);
                }
                continue;
            }
            // drive_c is depth 0. With a limit of 5, subfolders are entered from depths 0 to 4, so
            // folders five levels down are still read for a database but not descended from.
            const bool enterable = depth < limits.depth &&
                                   // Wine's own system folder holds most of a prefix's files and
                                   // never HAMLOG.
                                   !(depth == 0 && EqualsIgnoringCase(name, "windows"));
            // What is left after this is a possible database or a folder to enter; only those are
            // worth building a path for and perhaps a stat.
            if ((type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) ||
                (!database && !enterable)) {
                continue;
            }
            Utf8String path = folder + "/" + entry->d_name;
            // Some file systems report no type, and a link's type says nothing of its target, so
            // both need a stat.
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat status {};
                if (type == DT_LNK) {
                    // Going on with the target's real path keeps the promise that `folder` is
                    // real, so a folder reached by two routes is found once.
                    path = RealPath(path);
                    if (path.empty() || !Inside(path, boundary)) {
                        continue;  // broken, or leads out of the prefix
                    }
                }
                if (::stat(path.c_str(), &status) != 0) {
                    continue;
                }
                // Anything but a folder or regular file becomes 0, which neither branch below
                // accepts.
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : 0;
            }
            if (type == DT_REG && database) {
                // For a linked database this records the folder that holds the link, not the one
                // its target lies in.
                found.insert(folder);
            } else if (type == DT_DIR && enterable) {
                subfolders.push_back(std::move(path));
            }
        }
        ::closedir(dir);
        // By name, so that where a bound cuts the walk does not hang on the
        // order the file system lists names in.
        std::sort(subfolders.begin(), subfolders.end());
        // The recursion starts only after the directory is closed, so one walk holds a single
        // directory open however deep it goes.
        for (const Utf8String& subfolder : subfolders) {
            // A cut in a deeper call ends the loops of all its callers too.
            if (cut) {
                return;
            }
            Into(subfolder, depth + 1);
        }
    }
};

}  // namespace

UserPlaces UserPlaces::FromEnvironment() {
    return {AbsoluteOrNothing(std::getenv("HOME")),
            AbsoluteOrNothing(std::getenv("XDG_CONFIG_HOME")),
            AbsoluteOrNothing(std::getenv("WINEPREFIX"))};
}

// Must list the same places in the same order as WinePrefixes, or the user is told of a search
// that did not happen; both read kPrefixHolders for that.
std::vector<Utf8String> SearchedPlaces(const UserPlaces& places) {
    std::vector<Utf8String> searched;
    if (!places.winePrefix.empty()) {
        searched.push_back(places.winePrefix);
    }
    if (!places.home.empty()) {
        searched.push_back("~/.wine");
        for (const char* holder : kPrefixHolders) {
            searched.push_back("~/" + Utf8String(holder) + "/*");
        }
    }
    return searched;
}

// Two candidates with one real path count once, and the first spelling is kept: with WINEPREFIX
// set to the user's own ~/.wine, the second candidate is dropped.
std::vector<Utf8String> WinePrefixes(const UserPlaces& places) {
    std::vector<Utf8String> candidates;
    if (!places.winePrefix.empty()) {
        candidates.push_back(places.winePrefix);
    }
    if (!places.home.empty()) {
        candidates.push_back(places.home + "/.wine");
        for (const char* holder : kPrefixHolders) {
            for (Utf8String& prefix : Subfolders(places.home + "/" + holder)) {
                candidates.push_back(std::move(prefix));
            }
        }
    }
    std::vector<Utf8String> prefixes;
    std::set<Utf8String> seen;
    for (const Utf8String& candidate : candidates) {
        const Utf8String real = RealPath(candidate);
        if (!real.empty() && IsFolder(real) && seen.insert(real).second) {
            prefixes.push_back(candidate);
        }
    }
    return prefixes;
}

FolderSearch FindHamlogFoldersIn(const Utf8String& prefix, SearchLimits limits) {
    std::set<Utf8String> found;
    FolderSearch search;
    const Utf8String boundary = RealPath(prefix);
    // drive_c may itself be a link. It is resolved first, and one that leads out of the prefix
    // gives an empty result.
    const Utf8String driveC = RealPath(prefix + "/drive_c");
    if (!boundary.empty() && !driveC.empty() && Inside(driveC, boundary) && IsFolder(driveC)) {
        Walk walk{boundary, limits, limits.entries, found};
        walk.Into(driveC, 0);
        if (walk.cut) {
            search.cutIn.push_back(prefix);
            search.namesPerPrefix = limits.entries;
        }
    }
    search.folders.assign(found.begin(), found.end());
    return search;
}

FolderSearch FindHamlogFolders(const UserPlaces& places, SearchLimits limits) {
    std::set<Utf8String> found;
    FolderSearch search;
    for (const Utf8String& prefix : WinePrefixes(places)) {
        // Each prefix starts with the full limit, so a huge one cannot use up the budget of those
        // after it.
        FolderSearch inPrefix = FindHamlogFoldersIn(prefix, limits);
        found.insert(inPrefix.folders.begin(), inPrefix.folders.end());
        search.cutIn.insert(search.cutIn.end(), inPrefix.cutIn.begin(), inPrefix.cutIn.end());
        // A prefix searched to its end reports 0; the maximum keeps such a 0 from hiding the bound
        // that another reached.
        search.namesPerPrefix = std::max(search.namesPerPrefix, inPrefix.namesPerPrefix);
    }
    search.folders.assign(found.begin(), found.end());
    return search;
}

std::optional<Message> SearchCutNote(const FolderSearch& search) {
    if (search.cutIn.empty()) {
        return std::nullopt;
    }
    // The message names the first cut prefix and counts the others: with three cut, `other` is 2.
    // The return above keeps size() - 1 from wrapping below zero.
    return Message{.kind = MessageKind::FolderSearchCut,
                   .count = static_cast<std::int64_t>(search.namesPerPrefix),
                   .other = static_cast<std::int64_t>(search.cutIn.size() - 1),
                   .path = search.cutIn.front()};
}

Utf8String SearchedPlacesText(const UserPlaces& places) {
    Utf8String searched;
    for (const Utf8String& place : SearchedPlaces(places)) {
        searched += (searched.empty() ? "" : ", ") + place;
    }
    return searched.empty() ? Utf8String("-") : searched;
}

}  // namespace vardin
