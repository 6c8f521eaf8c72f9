// Every setting of VARDIN.ini, one row each: where it is stored, what it
// holds and falls back to, what the window's box takes when the user types
// it, and how vardin-convert takes it as an option, with the help entry that
// words the option. The load, the save, the first-start values, the window's
// controls, the options and their checks all read this one table.
//
// A new setting: its field in ConversionSettings, its row here, its control
// in the window made with its key (MakeEdit, ShowsSetting, ShowsChoice), and
// where it has an option, the help entry (messages/help.h) worded in each
// language's table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "messages/help.h"
#include "settings/field_rules.h"
#include "settings/window_settings.h"
#include "text/bytes.h"

namespace vardin {

// How a setting is stored and what a load falls back to when the file holds
// no usable value.
enum class SettingKind : std::uint8_t {
    Position,      // integer; the window's current edge
    Text,          // text as the control holds it; the control's current text
    Output,        // Text whose design value lies in the program's folder
    Selection,     // integer 0, 1 or 2 of a group of three; the table's default
    Power,         // integer 0 to 3 or -1 for no item; the table's default
    Check,         // boolean; the table's default
    CurrentCheck,  // boolean; the control's current check
    ZlogVersion,   // 2 or 3, else unset (0); written once chosen
};

// A value's place in WindowSettings: one of the three.
struct SettingField {
    std::int32_t* number = nullptr;
    SjisString* text = nullptr;
    bool* check = nullptr;
};

// How vardin-convert takes a setting.
enum class OptionForm : std::uint8_t {
    None,    // no option
    Number,  // a whole number the field rule takes, stored as its digits
    Text,    // a text (UTF-8) the field rule takes as typed
    Choice,  // one of `choices` ("a|b", any case), stored as its index;
             // `offName` stores the index after the last choice
    Letter,  // one letter of `choices` ("PLMH", any case), stored as its index
    Switch,  // `name` sets the check, `offName` clears it
};

struct SettingOption {
    std::string_view name;  // "--from"
    OptionForm form = OptionForm::None;
    std::string_view choices;
    std::string_view offName;
    HelpEntry help = HelpEntry::End;     // the entry that names `name`
    HelpEntry offHelp = HelpEntry::End;  // the entry that names `offName`
};

struct Setting {
    std::string_view section;
    std::string_view name;
    SettingKind kind;
    // The design text (UTF-8; the file name for Output), or the design and
    // default value of the other kinds.
    std::string_view text;
    std::int32_t number;
    FieldRule rule;  // what the box takes typed; maxBytes 0 where no box is typed
    SettingOption option;
    SettingField (*field)(WindowSettings&);
};

// Every setting, in the order a save writes them (and a new file holds them).
std::span<const Setting> AllSettings();
// The row of the key `name`; a name no row has is a fault of the program
// (std::logic_error).
const Setting& SettingNamed(std::string_view name);
inline const FieldRule& RuleOf(std::string_view name) {
    return SettingNamed(name).rule;
}

// A number as the window can show it: a group's 0 or 1, else its third
// choice; a power index the list holds, else -1 for no selection; a zLog
// version 2 or 3, else 0 (unset).
std::int32_t ShownNumber(SettingKind kind, std::int32_t value);

}  // namespace vardin
