// Every input of the window and its position, as VARDIN.ini stores them, with
// the window's design values in one place.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "convert/conversion_settings.h"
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

// The window's design values: texts, checks and selections as the window is
// built, DatabasePath and OutputFilename derived from `appFolder`. The
// position is left at 0, 0 for the caller to fill with where the window stands.
WindowSettings DesignValues(const SjisString& appFolder);

// Reads the settings file over `values`, which hold the controls' current
// values (they are the defaults). Never fails and never creates the file.
void LoadSettings(const SjisString& settingsPath, WindowSettings& values);

// Writes all 21 keys in order; throws SettingsWriteError at the first key that
// cannot be written (the keys before it stay written).
void SaveSettings(const SjisString& settingsPath, const WindowSettings& values);

}  // namespace vardin
