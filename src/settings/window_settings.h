// Every input of the window and its position, as VARDIN.ini stores them: the
// settings table (settings/setting_table.h) drives the first-start values,
// the load and the save.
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
    // The settings set chosen last (code page 932; empty for none), chosen
    // again at the next start. Not an input: a set does not hold it, and a
    // file is given its key only once a set has been chosen.
    SjisString lastSet;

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

// Writes every key of the table in order in one save of the whole file, and
// the set chosen last once a file has held one or one is given; throws
// SettingsWriteError when it cannot, leaving the old file as it was.
void SaveSettings(const SjisString& settingsPath, const WindowSettings& values,
                  FileWrites& writes = SystemFileWrites());

// The same without the window's place: every key of the inputs.
void SaveInputs(const SjisString& path, const ConversionSettings& inputs,
                FileWrites& writes = SystemFileWrites());

}  // namespace vardin
