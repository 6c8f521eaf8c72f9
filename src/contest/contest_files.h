// Where contest files are found and how they are read: a user's own folder
// first (the one the settings sets live in), so that a file there takes the
// place of a shipped contest of the same name or adds one, then the folders
// the package installs them in. A contest named NAME is the file
// NAME.contest; the code lists it names are looked for in the same folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contest/contest.h"

namespace vardin::contest {

inline constexpr std::string_view kContestSuffix = ".contest";

// The package's own folders, from the running program's place: "contests"
// beside it (the build tree, an install into one folder), the program's own
// folder, and "../share/vardin/contests" (a system install).
std::vector<std::filesystem::path> PackageFolders();

// `userFolder` (when not empty) before the package's folders.
std::vector<std::filesystem::path> ContestFolders(const std::filesystem::path& userFolder);

// The contest NAME from the first folder holding NAME.contest; nullopt when
// none does. Throws ContestFileError when that file is unreadable or wrong.
std::optional<Contest> LoadContest(const std::string& name,
                                   const std::vector<std::filesystem::path>& folders);

// The names of every contest the folders hold, each once, sorted.
std::vector<std::string> ContestNames(const std::vector<std::filesystem::path>& folders);

}  // namespace vardin::contest
