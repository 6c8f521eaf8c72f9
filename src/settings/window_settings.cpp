#include "settings/window_settings.h"

#include <stdexcept>

#include "settings/profile_file.h"
#include "text/codepage.h"

namespace vardin {
namespace {

constexpr std::string_view kWindow = "Window";
constexpr std::string_view kHamlog = "Hamlog";
constexpr std::string_view kZlog = "zLog";

SjisString Sjis(std::string_view utf8) {
    auto sjis = Utf8ToSjis(utf8);
    if (!sjis) {
        throw std::logic_error("a design text has no code page 932 form");
    }
    return *sjis;
}

// A radio group's value as the window can show it: 0 or 1, else the third button.
std::int32_t GroupValue(std::int32_t value) {
    return value == 0 || value == 1 ? value : 2;
}

// A power index the list holds, else -1 for no selection.
std::int32_t PowerValue(std::int32_t value) {
    return value >= 0 && value <= 3 ? value : -1;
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
    // Converted once: the texts are fixed.
    static const SjisString searchWord = Sjis("ｺﾝﾃｽﾄ");
    static const SjisString contestName = Sjis("ALL JA コンテスト");

    WindowSettings values;
    ConversionSettings& in = values.inputs;
    in.RecordStart = "1";
    in.RecordEnd = "99999999";
    in.SearchSel = 2;
    in.SearchWord = searchWord;
    in.RecvStrSel = 0;
    in.RecvTop = "1";
    in.RecvCols = "4";
    in.RecvNumOnly = false;
    in.SendStrSel = 2;
    in.SendTop = "1";
    in.SendCols = "3";
    in.SendFix = "31M";
    in.OutputFilename = appFolder + "VARDIN.ZLO";
    in.ContestName = contestName;
    in.MyCall = "MY CALL";
    in.Power = -1;  // the list has no selection until the settings are loaded
    in.TxNumber = "0";
    in.Memo.clear();
    in.AutoFilename = false;
    in.DatabasePath = appFolder + "Hamlog.hdb";
    return values;
}

void LoadSettings(const SjisString& settingsPath, WindowSettings& values) {
    const ProfileFile ini(settingsPath);
    ConversionSettings& in = values.inputs;
    const auto text = [&ini](std::string_view section, std::string_view key, SjisString& field) {
        field = ini.ReadString(section, key, field);
    };

    values.PosX = ini.ReadInteger(kWindow, "PosX", values.PosX);
    values.PosY = ini.ReadInteger(kWindow, "PosY", values.PosY);
    text(kHamlog, "RecordStart", in.RecordStart);
    text(kHamlog, "RecordEnd", in.RecordEnd);
    in.SearchSel = GroupValue(ini.ReadInteger(kHamlog, "SearchSel", 2));
    text(kHamlog, "SearchWord", in.SearchWord);
    in.RecvStrSel = GroupValue(ini.ReadInteger(kHamlog, "RecvStrSel", 0));
    text(kHamlog, "RecvTop", in.RecvTop);
    text(kHamlog, "RecvCols", in.RecvCols);
    in.RecvNumOnly = ini.ReadBool(kHamlog, "RecvNumOnly", false);
    in.SendStrSel = GroupValue(ini.ReadInteger(kHamlog, "SendStrSel", 2));
    text(kHamlog, "SendTop", in.SendTop);
    text(kHamlog, "SendCols", in.SendCols);
    text(kHamlog, "SendFix", in.SendFix);
    text(kZlog, "OutputFilename", in.OutputFilename);
    text(kZlog, "ContestName", in.ContestName);
    text(kZlog, "MyCall", in.MyCall);
    in.Power = PowerValue(ini.ReadInteger(kZlog, "Power", 2));
    text(kZlog, "TxNumber", in.TxNumber);
    text(kZlog, "Memo", in.Memo);
    in.AutoFilename = ini.ReadBool(kZlog, "AutoFilename", in.AutoFilename);
}

void SaveSettings(const SjisString& settingsPath, const WindowSettings& values) {
    ProfileFile ini(settingsPath);
    const ConversionSettings& in = values.inputs;
    ini.WriteInteger(kWindow, "PosX", values.PosX);
    ini.WriteInteger(kWindow, "PosY", values.PosY);
    ini.WriteString(kHamlog, "RecordStart", in.RecordStart);
    ini.WriteString(kHamlog, "RecordEnd", in.RecordEnd);
    ini.WriteInteger(kHamlog, "SearchSel", GroupValue(in.SearchSel));
    ini.WriteString(kHamlog, "SearchWord", in.SearchWord);
    ini.WriteInteger(kHamlog, "RecvStrSel", GroupValue(in.RecvStrSel));
    ini.WriteString(kHamlog, "RecvTop", in.RecvTop);
    ini.WriteString(kHamlog, "RecvCols", in.RecvCols);
    ini.WriteBool(kHamlog, "RecvNumOnly", in.RecvNumOnly);
    ini.WriteInteger(kHamlog, "SendStrSel", GroupValue(in.SendStrSel));
    ini.WriteString(kHamlog, "SendTop", in.SendTop);
    ini.WriteString(kHamlog, "SendCols", in.SendCols);
    ini.WriteString(kHamlog, "SendFix", in.SendFix);
    ini.WriteString(kZlog, "OutputFilename", in.OutputFilename);
    ini.WriteString(kZlog, "ContestName", in.ContestName);
    ini.WriteString(kZlog, "MyCall", in.MyCall);
    ini.WriteInteger(kZlog, "Power", PowerValue(in.Power));
    ini.WriteString(kZlog, "TxNumber", in.TxNumber);
    ini.WriteString(kZlog, "Memo", in.Memo);
    ini.WriteBool(kZlog, "AutoFilename", in.AutoFilename);
}

}  // namespace vardin
