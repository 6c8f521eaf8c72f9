#include "settings/window_settings.h"

#include <stdexcept>

#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// Where VARDIN.ini keeps the set chosen last, apart from the inputs' keys.
constexpr const char* kLastSetSection = "Sets";
constexpr const char* kLastSetKey = "Last";

// How a key is stored and what a load falls back to when the file holds no
// usable value.
enum class Kind {
    kPosition,      // integer; the window's current edge
    kText,          // text as the control holds it; the control's current text
    kOutput,        // kText whose design value lies in the program's folder
    kSelection,     // integer 0, 1 or 2 of a radio group; the table's default
    kPower,         // integer 0 to 3 or -1 for no item; the table's default
    kCheck,         // boolean; the table's default
    kCurrentCheck,  // boolean; the control's current check
    kZlogVersion,   // 2 or 3, else unset (0); written only once chosen
};

// A value's place in WindowSettings: one of the three.
struct Field {
    std::int32_t* number = nullptr;
    SjisString* text = nullptr;
    bool* check = nullptr;
};

Field Number(std::int32_t& value) {
    return {&value, nullptr, nullptr};
}
Field Text(SjisString& value) {
    return {nullptr, &value, nullptr};
}
Field Check(bool& value) {
    return {nullptr, nullptr, &value};
}

// One key of VARDIN.ini. `text` is the design text (UTF-8, or the file name
// for kOutput), `number` the design and default value of the other kinds.
struct Key {
    std::string_view section;
    std::string_view name;
    Kind kind;
    std::string_view text;
    std::int32_t number;
    Field (*field)(WindowSettings&);
};

constexpr std::string_view kWindow = "Window";
constexpr std::string_view kHamlog = "Hamlog";
constexpr std::string_view kZlog = "zLog";
constexpr std::string_view kContest = "Contest";
using W = WindowSettings;

// Every stored value, in the order a save writes them (and a new file holds
// them). The one table for the load, the save and the first-start values.
// clang-format off
constexpr Key kKeys[] = {
    {kWindow, "PosX",           Kind::kPosition,     "", 0,  [](W& v) { return Number(v.PosX); }},
    {kWindow, "PosY",           Kind::kPosition,     "", 0,  [](W& v) { return Number(v.PosY); }},
    {kHamlog, "RecordStart",    Kind::kText,         "1", 0, [](W& v) { return Text(v.inputs.RecordStart); }},
    {kHamlog, "RecordEnd",      Kind::kText,         "99999999", 0,
                                                             [](W& v) { return Text(v.inputs.RecordEnd); }},
    {kHamlog, "SearchSel",      Kind::kSelection,    "", 2,  [](W& v) { return Number(v.inputs.SearchSel); }},
    {kHamlog, "SearchWord",     Kind::kText,         "ｺﾝﾃｽﾄ", 0,
                                                             [](W& v) { return Text(v.inputs.SearchWord); }},
    {kHamlog, "RecvStrSel",     Kind::kSelection,    "", 0,  [](W& v) { return Number(v.inputs.RecvStrSel); }},
    {kHamlog, "RecvTop",        Kind::kText,         "1", 0, [](W& v) { return Text(v.inputs.RecvTop); }},
    {kHamlog, "RecvCols",       Kind::kText,         "4", 0, [](W& v) { return Text(v.inputs.RecvCols); }},
    {kHamlog, "RecvNumOnly",    Kind::kCheck,        "", 0,  [](W& v) { return Check(v.inputs.RecvNumOnly); }},
    {kHamlog, "SendStrSel",     Kind::kSelection,    "", 2,  [](W& v) { return Number(v.inputs.SendStrSel); }},
    {kHamlog, "SendTop",        Kind::kText,         "1", 0, [](W& v) { return Text(v.inputs.SendTop); }},
    {kHamlog, "SendCols",       Kind::kText,         "3", 0, [](W& v) { return Text(v.inputs.SendCols); }},
    {kHamlog, "SendFix",        Kind::kText,         "31M", 0,
                                                             [](W& v) { return Text(v.inputs.SendFix); }},
    {kZlog,   "OutputFilename", Kind::kOutput,       "VARDIN.ZLO", 0,
                                                             [](W& v) { return Text(v.inputs.OutputFilename); }},
    {kZlog,   "ContestName",    Kind::kText,         "ALL JA コンテスト", 0,
                                                             [](W& v) { return Text(v.inputs.ContestName); }},
    {kZlog,   "MyCall",         Kind::kText,         "MY CALL", 0,
                                                             [](W& v) { return Text(v.inputs.MyCall); }},
    {kZlog,   "Power",          Kind::kPower,        "", 2,  [](W& v) { return Number(v.inputs.Power); }},  // "M"
    {kZlog,   "TxNumber",       Kind::kText,         "0", 0, [](W& v) { return Text(v.inputs.TxNumber); }},
    {kZlog,   "Memo",           Kind::kText,         "", 0,  [](W& v) { return Text(v.inputs.Memo); }},
    {kZlog,   "AutoFilename",   Kind::kCurrentCheck, "", 0,  [](W& v) { return Check(v.inputs.AutoFilename); }},
    {kZlog,   "ZlogVersion",    Kind::kZlogVersion,  "", 0,  [](W& v) { return Number(v.inputs.ZlogVersion); }},
    {kContest, "Rules",         Kind::kText,         "", 0,  [](W& v) { return Text(v.inputs.ContestRules); }},
    {kContest, "Category",      Kind::kText,         "", 0,  [](W& v) { return Text(v.inputs.ContestCategory); }},
};
// clang-format on

SjisString Sjis(std::string_view utf8) {
    auto sjis = Utf8ToSjis(utf8);
    if (!sjis) {
        throw std::logic_error("a design text has no code page 932 form");
    }
    return *sjis;
}

// A number as the window can show it: a radio group's 0 or 1, else its third
// button; a power index the list holds, else -1 for no selection.
std::int32_t Shown(Kind kind, std::int32_t value) {
    if (kind == Kind::kSelection) {
        return value == 0 || value == 1 ? value : 2;
    }
    if (kind == Kind::kPower) {
        return value >= 0 && value <= 3 ? value : -1;
    }
    if (kind == Kind::kZlogVersion) {
        return value == kZlog2 || value == kZlog3 ? value : kZlogUnset;
    }
    return value;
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
    for (const Key& key : kKeys) {
        const Field field = key.field(values);
        switch (key.kind) {
            case Kind::kText:
                *field.text = Sjis(key.text);
                break;
            case Kind::kOutput:
                *field.text = appFolder + Sjis(key.text);
                break;
            case Kind::kCheck:
            case Kind::kCurrentCheck:
                *field.check = key.number != 0;
                break;
            case Kind::kPosition:
            case Kind::kSelection:
            case Kind::kPower:
            case Kind::kZlogVersion:
                *field.number = key.number;
                break;
        }
    }
    values.inputs.DatabasePath = appFolder + "Hamlog.hdb";
    return values;
}

std::vector<SjisString*> StoredTexts(WindowSettings& values) {
    std::vector<SjisString*> texts;
    for (const Key& key : kKeys) {
        if (SjisString* text = key.field(values).text) {
            texts.push_back(text);
        }
    }
    return texts;
}

ProfileRead LoadSettings(const SjisString& settingsPath, WindowSettings& values) {
    ProfileRead read = ProfileFile(settingsPath).ReadFile();
    const ProfileText ini(std::move(read.bytes));
    read.bytes.clear();
    for (const Key& key : kKeys) {
        const Field field = key.field(values);
        switch (key.kind) {
            case Kind::kPosition:
                *field.number = ini.ReadInteger(key.section, key.name, *field.number);
                break;
            case Kind::kText:
            case Kind::kOutput:
                *field.text = ini.ReadString(key.section, key.name, *field.text);
                break;
            case Kind::kSelection:
            case Kind::kPower:
            case Kind::kZlogVersion:  // a file without it (every older one): unset
                *field.number = Shown(key.kind, ini.ReadInteger(key.section, key.name, key.number));
                break;
            case Kind::kCheck:
                *field.check = ini.ReadBool(key.section, key.name, key.number != 0);
                break;
            case Kind::kCurrentCheck:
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
        for (const Key& key : kKeys) {
            if (key.kind == Kind::kPosition && !withPlace) {
                continue;
            }
            // Unset, the key is written only over one the file holds: an
            // older file stays as it was.
            if (key.kind == Kind::kZlogVersion &&
                Shown(key.kind, *key.field(copy).number) == kZlogUnset &&
                !ini.Find(key.section, key.name).has_value()) {
                continue;
            }
            const Field field = key.field(copy);
            if (field.text != nullptr) {
                ini.Set(key.section, key.name, *field.text);
            } else if (field.check != nullptr) {
                ini.SetBool(key.section, key.name, *field.check);
            } else {
                ini.SetInteger(key.section, key.name, Shown(key.kind, *field.number));
            }
        }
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
    WindowSettings values;
    values.inputs = inputs;
    Save(path, values, false, writes);
}

}  // namespace vardin
