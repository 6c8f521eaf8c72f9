#include "places/hamlog_folder.h"

#include <sys/stat.h>

#include "places/recent_folders.h"

namespace vardin {
namespace {

Utf8String WithoutFinalSlash(Utf8String path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::optional<Utf8String> HamlogFolderOf(const Utf8String& given) {
    Utf8String path = WithoutFinalSlash(given);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        const std::size_t slash = path.rfind('/');
        if (slash == Utf8String::npos ||
            !EqualsIgnoringCase(std::string_view(path).substr(slash + 1), "Hamlog.hdb")) {
            return std::nullopt;
        }
        path = slash == 0 ? Utf8String("/") : path.substr(0, slash);
    }
    return HoldsHamlogDatabase(path) ? std::optional<Utf8String>(path) : std::nullopt;
}

FolderChoice ChooseHamlogFolder(const Utf8String& startFolder,
                                const std::optional<Utf8String>& given, const UserPlaces& places,
                                SearchLimits limits) {
    FolderChoice choice;
    choice.recent = ReadRecentFolders(places);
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
