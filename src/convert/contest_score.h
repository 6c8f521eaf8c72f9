// The score and checks of the QSOs a run keeps, for the contest and category
// the settings choose (contest/score.h does the scoring).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "contest/score.h"
#include "convert/preview.h"
#include "formats/conversion_settings.h"

namespace vardin {

struct ChosenContest {
    contest::Contest rules;
    std::size_t category = 0;  // its index in rules.categories

    const contest::Category& Category() const { return rules.categories[category]; }
};

// Where the settings' contest is looked for: the database's folder (where
// the settings sets are) first, then the package's.
std::vector<std::filesystem::path> ContestFoldersFor(const ConversionSettings& settings);

// The contest and category of the settings; nullopt when no contest is
// chosen. Throws MessageError: ContestNotFound, ContestFileWrong,
// CategoryNotFound.
std::optional<ChosenContest> ChooseContest(const ConversionSettings& settings,
                                           const std::vector<std::filesystem::path>& folders);

// JARL's name of a zLog band ("1.9", "430", "10.1G").
std::string_view JarlBandName(std::uint8_t zlogBand);

// The preview's QSOs scored, one QsoScore per row.
contest::Score ScorePreview(const Preview& preview, const ChosenContest& chosen);

}  // namespace vardin
