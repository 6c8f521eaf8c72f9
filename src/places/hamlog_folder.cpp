/*
 * Settles on one HAMLOG folder by trying sources in a fixed order and returning at the first that
 * holds a database. The costly search of the Wine prefixes comes last, and its outcome is a choice
 * only when it is complete and has a single result.
 */
#include "places/hamlog_folder.h"

#include "places/hamlog_database.h"
#include "places/recent_folders.h"
#include "text/utf8_paths.h"

namespace vardin {

std::optional<Utf8String> HamlogFolderOf(const Utf8String& given) {
    Utf8String path = WithoutFinalSlash(given);
    // A file must bear the database's name and have a folder part: "/a/HAMLOG.HDB" goes on as
    // "/a", while "/a/log.txt" is refused.
    if (IsRegularFile(path)) {
        if (path.find('/') == Utf8String::npos || !IsDatabaseName(NameOf(path))) {
            return std::nullopt;
        }
        path = FolderOf(path);
    }
    return HoldsHamlogDatabase(path) ? std::optional<Utf8String>(path) : std::nullopt;
}

FolderChoice ChooseHamlogFolder(const Utf8String& startFolder,
                                const std::optional<Utf8String>& given, const UserPlaces& places,
                                SearchLimits limits) {
    FolderChoice choice;
    // Read before any return, so the caller gets the recent list whichever source wins.
    choice.recent = ReadRecentFolders(places);
    // When this source wins, `given` is not looked at, and givenRefused stays false even if that
    // folder holds no database.
    if (HoldsHamlogDatabase(startFolder)) {
        choice.source = FolderSource::StartFolder;
        choice.folder = WithoutFinalSlash(startFolder);
        return choice;
    }
    if (given) {
        if (const std::optional<Utf8String> folder = HamlogFolderOf(*given)) {
            choice.source = FolderSource::Given;
            choice.folder = *folder;
            return choice;
        }
        choice.givenRefused = true;
    }
    for (const Utf8String& folder : choice.recent) {
        if (HoldsHamlogDatabase(folder)) {
            choice.source = FolderSource::LastUsed;
            choice.folder = folder;
            return choice;
        }
    }
    FolderSearch search = FindHamlogFolders(places, limits);
    choice.found = std::move(search.folders);
    choice.cutIn = std::move(search.cutIn);
    choice.cutAfter = search.namesPerPrefix;
    // A search cut short may have missed another folder: one found is then
    // no choice made.
    if (choice.found.size() == 1 && choice.cutIn.empty()) {
        choice.source = FolderSource::OnlyFound;
        choice.folder = choice.found.front();
    } else {
        choice.source = choice.found.empty() ? FolderSource::NoneFound : FolderSource::SeveralFound;
    }
    return choice;
}

}  // namespace vardin
