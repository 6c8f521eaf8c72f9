/*
 * Moves the window's values between memory and the settings file by walking the settings table:
 * each row's field function points into a WindowSettings, and the row's kind decides how the value
 * is defaulted and read. DesignValues fills in the first-start values, while LoadSettings reads
 * the file over the values it is given, so what they hold beforehand matters. SaveSettings and
 * SaveInputs share one Save and differ in whether the window's position and the set chosen last
 * are written.
 */
#include "settings/window_settings.h"

#include <stdexcept>

#include "places/hamlog_database.h"
#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "settings/setting_table.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// Where VARDIN.ini keeps the set chosen last, apart from the inputs' keys.
constexpr const char* kLastSetSection = "Sets";
constexpr const char* kLastSetKey = "Last";

SjisString Sjis(std::string_view utf8) {
    auto sjis = Utf8ToSjis(utf8);
    // The texts come from the table, not from the user, so a failed conversion is a mistake in the
    // program and gets no message of its own.
    if (!sjis) {
        throw std::logic_error("a design text has no code page 932 form");
    }
    return *sjis;
}

}  // namespace

SjisString AppFolderOf(const SjisString& executablePath) {
    // Only "/" separates here: this is a real Linux path, where "\" and ":"
    // may be part of a name. No second byte of a double-byte character is "/".
    const std::size_t slash = executablePath.rfind('/');
    if (slash == SjisString::npos) {
        return "./";
    }
    return executablePath.substr(0, slash + 1);
}

SjisString SettingsFilePath(const SjisString& appFolder) {
    return appFolder + "VARDIN.ini";
}

WindowSettings DesignValues(const SjisString& appFolder) {
    WindowSettings values;
    for (const Setting& key : AllSettings()) {
        const SettingField field = key.field(values);
        // The kind must agree with the pointer the row's field sets: the cases write through it
        // without a null test.
        switch (key.kind) {
            case SettingKind::Text:
                *field.text = Sjis(key.text);
                break;
            case SettingKind::Output:
                *field.text = appFolder + Sjis(key.text);
                break;
            case SettingKind::Check:
            case SettingKind::CurrentCheck:
                *field.check = key.number != 0;
                break;
            case SettingKind::Position:
            case SettingKind::Selection:
            case SettingKind::Power:
            case SettingKind::ZlogVersion:
                *field.number = key.number;
                break;
        }
    }
    values.inputs.DatabasePath = appFolder + SjisString(kDatabaseName);
    return values;
}

std::vector<SjisString*> StoredTexts(WindowSettings& values) {
    // The pointers lead into `values`, so they can be used only while that object lives.
    std::vector<SjisString*> texts;
    for (const Setting& key : AllSettings()) {
        if (SjisString* text = key.field(values).text) {
            texts.push_back(text);
        }
    }
    return texts;
}

ProfileRead LoadSettings(const SjisString& settingsPath, WindowSettings& values) {
    ProfileRead read = ProfileFile(settingsPath).ReadFile();
    const ProfileText ini(std::move(read.bytes));
    // The move leaves the bytes in an unspecified state; clearing them makes sure the returned
    // result carries none.
    read.bytes.clear();
    for (const Setting& key : AllSettings()) {
        const SettingField field = key.field(values);
        switch (key.kind) {
            case SettingKind::Position:
                *field.number = ini.ReadInteger(key.section, key.name, *field.number);
                break;
            case SettingKind::Text:
            case SettingKind::Output:
                *field.text = ini.ReadString(key.section, key.name, *field.text);
                break;
            // A missing key takes the row's number, not the current value, and ShownNumber then
            // bounds what was read: a stored Selection of 7 becomes 2.
            case SettingKind::Selection:
            case SettingKind::Power:
            case SettingKind::ZlogVersion:  // a file without it (every older one): unset
                *field.number =
                    ShownNumber(key.kind, ini.ReadInteger(key.section, key.name, key.number));
                break;
            case SettingKind::Check:
                *field.check = ini.ReadBool(key.section, key.name, key.number != 0);
                break;
            case SettingKind::CurrentCheck:
                *field.check = ini.ReadBool(key.section, key.name, *field.check);
                break;
        }
    }
    values.lastSet = ini.ReadString(kLastSetSection, kLastSetKey, values.lastSet);
    return read;
}

namespace {

void Save(const SjisString& path, const WindowSettings& values, bool withPlace,
          FileWrites& writes) {
    WindowSettings copy = values;  // the table's fields are reached through a non-const value
    ProfileFile(path, writes).Update([&copy, withPlace](ProfileText& ini) {
        for (const Setting& key : AllSettings()) {
            if (key.kind == SettingKind::Position && !withPlace) {
                continue;
            }
            // Unset, the key is written only over one the file holds: an
            // older file stays as it was.
            if (key.kind == SettingKind::ZlogVersion &&
                ShownNumber(key.kind, *key.field(copy).number) == kZlogUnset &&
                !ini.Find(key.section, key.name).has_value()) {
                // With 0 in memory, a file without the key stays without it, while one holding 3
                // goes on to get 0 written, or the old version would return at the next load.
                continue;
            }
            const SettingField field = key.field(copy);
            // A row sets one of the three pointers, so the two tests leave the number for the last
            // branch.
            if (field.text != nullptr) {
                ini.Set(key.section, key.name, *field.text);
            } else if (field.check != nullptr) {
                ini.SetBool(key.section, key.name, *field.check);
            } else {
                ini.SetInteger(key.section, key.name, ShownNumber(key.kind, *field.number));
            }
        }
        // An emptied lastSet is still written over a key the file holds, or the next load would
        // bring the old choice back.
        if (withPlace &&
            (!copy.lastSet.empty() || ini.Find(kLastSetSection, kLastSetKey).has_value())) {
            ini.Set(kLastSetSection, kLastSetKey, copy.lastSet);
        }
    });
}

}  // namespace

void SaveSettings(const SjisString& settingsPath, const WindowSettings& values,
                  FileWrites& writes) {
    Save(settingsPath, values, true, writes);
}

void SaveInputs(const SjisString& path, const ConversionSettings& inputs, FileWrites& writes) {
    // The position and lastSet keep their initial 0, 0 and empty text here; passing false below
    // keeps them out of the file.
    WindowSettings values;
    values.inputs = inputs;
    Save(path, values, false, writes);
}

}  // namespace vardin
