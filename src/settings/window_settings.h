// Every input of the window and its position, as VARDIN.ini stores them: one
// table of keys drives the first-start values, the load and the save.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/conversion_settings.h"
#include "settings/profile_file.h"    // ProfileRead
#include "settings/settings_error.h"  // SettingsWriteError
#include "text/bytes.h"

namespace vardin {

struct WindowSettings {
    std::int32_t PosX = 0;  // window's left edge, screen pixels
    std::int32_t PosY = 0;  // window's top edge
    ConversionSettings inputs;

    bool operator==(const WindowSettings&) const = default;
};

// The folder of the executable followed by "/" (code page 932): everything up
// to its last "/"; "./" for a bare file name.
SjisString AppFolderOf(const SjisString& executablePath);
SjisString SettingsFilePath(const SjisString& appFolder);  // AppFolder + "VARDIN.ini"

// The values of a first start without a settings file: the window's design
// texts, checks and selections, with the power the load selects when none is
// stored ("M"); DatabasePath and OutputFilename derived from `appFolder`. The
// position is left at 0, 0 for the caller to fill with where the window stands.
WindowSettings DesignValues(const SjisString& appFolder);

// Every text value the settings file stores (the texts of the window's
// boxes), from the one key table.
std::vector<SjisString*> StoredTexts(WindowSettings& values);

// Reads the settings file (once) over `values`, which hold the controls'
// current values: they are the defaults of the texts, the position and
// AutoFilename; the other keys default to the first-start values. Never fails
// and never creates the file: a file that cannot be read leaves the defaults.
// Says what it found (its bytes left out).
ProfileRead LoadSettings(const SjisString& settingsPath, WindowSettings& values);

// Writes all 21 keys (22 once ZlogVersion is chosen) in order in one save of the whole file; throws
// SettingsWriteError when it cannot, leaving the old file as it was.
void SaveSettings(const SjisString& settingsPath, const WindowSettings& values);

// The same without the window's place: the 19 keys of the inputs (20 with ZlogVersion).
void SaveInputs(const SjisString& path, const ConversionSettings& inputs);

}  // namespace vardin
