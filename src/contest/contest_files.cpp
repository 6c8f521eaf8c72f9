/*
 * Finds contest files by name in an ordered list of folders and hands their text to the parser.
 * ContestFolders puts the user's folder ahead of those derived from the running program's path,
 * and LoadContest stops at the first folder that has the file, so the order decides which contest
 * wins. Nothing is cached: each call goes back to the disk.
 */
#include "contest/contest_files.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace vardin::contest {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> ReadText(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open is caught here; an empty file still gives an empty string, not nullopt.
    if (!in && !in.eof()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

// A name a file in one folder can hold, nothing to climb out of it.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<fs::path> PackageFolders() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Without the /proc link only the user's folder is left to search.
    if (error) {
        return {};
    }
    const fs::path folder = program.parent_path();
    return {folder / "contests", folder, folder.parent_path() / "share" / "vardin" / "contests"};
}

std::vector<fs::path> ContestFolders(const fs::path& userFolder) {
    std::vector<fs::path> folders;
    if (!userFolder.empty()) {
        folders.push_back(userFolder);
    }
    for (fs::path& folder : PackageFolders()) {
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::optional<Contest> LoadContest(const std::string& name, const std::vector<fs::path>& folders) {
    if (!PlainName(name)) {
        return std::nullopt;
    }
    for (const fs::path& folder : folders) {
        const fs::path path = folder / (name + std::string(kContestSuffix));
        std::error_code error;
        if (!fs::exists(path, error)) {
            continue;
        }
        const std::optional<std::string> text = ReadText(path);
        // A file that exists but can't be read ends the search, so a later folder's contest never
        // silently replaces it.
        if (!text) {
            throw ContestFileError(path.string(), 0, "cannot be read");
        }
        // Holds references to this iteration's folder, so it must not outlive the loop body.
        const ListReader lists = [&](const std::string& file) -> std::optional<std::string> {
            if (!PlainName(file)) {
                return std::nullopt;
            }
            // Beside the contest first, then wherever contests are.
            if (std::optional<std::string> own = ReadText(folder / file)) {
                return own;
            }
            for (const fs::path& other : folders) {
                if (std::optional<std::string> list = ReadText(other / file)) {
                    return list;
                }
            }
            return std::nullopt;
        };
        try {
            return ParseContest(name, *text, lists);
        } catch (const ContestFileError& wrong) {
            // The parser is given only the contest's name; rethrowing puts the full path in, with
            // line and message kept.
            throw ContestFileError(path.string(), wrong.line(), wrong.what());
        }
    }
    return std::nullopt;
}

std::vector<std::string> ContestNames(const std::vector<fs::path>& folders) {
    std::set<std::string> names;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A missing folder sets the error and is skipped; a failure midway keeps the names already
        // found.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string file = it->path().filename().string();
            // Strictly longer, so a bare ".contest" gives no empty name; "ALLJA.contest" (13
            // characters less 8) gives "ALLJA".
            if (file.size() > kContestSuffix.size() && file.ends_with(kContestSuffix)) {
                names.insert(file.substr(0, file.size() - kContestSuffix.size()));
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace vardin::contest
