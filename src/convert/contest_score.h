// The contest and category the settings choose, and the converted QSOs as
// the contest's scorer takes them (contest/score.h does the scoring).
#pragma once

#include "messages/language.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "contest/score.h"
#include "convert/convert_record.h"
#include "formats/conversion_settings.h"
#include "text/bytes.h"

namespace vardin {

struct ChosenContest {
    contest::Contest rules;
    std::size_t category = 0;  // its index in rules.categories
    // The entrant's coefficient ([Summary] FDCOEFF, 1 when not given); the
    // scorer uses it only where the contest's score has one.
    int coefficient = 1;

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

// JARL's name of a zLog band code of either plan ("1.9", "430", "10.1G").
std::string_view JarlBandName(std::uint8_t zlogBand);

// A converted QSO as the contest judges it.
contest::ContestQso ContestQsoOf(const ConvertedQso& qso);

// The Mlt column of a QSO: the multiplier its received number gives when it
// is a new one, else "-".
std::string MultiplierText(std::string_view rcvdNumber, bool newMultiplier);

// The per-band table (band, QSOs, points, multipliers), the total, the
// coefficient where it counts, and "score N" ("得点 N"), one text a line.
std::vector<Utf8String> ScoreTableLines(const contest::Score& score, Language language);

}  // namespace vardin
