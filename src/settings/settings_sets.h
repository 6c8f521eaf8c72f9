// Named settings sets: a file VARDIN.<name>.ini beside VARDIN.ini, in its
// format, holding every input of the window (not the window's place), so
// each contest keeps its own values. Names are what the user types; only
// those a file name can hold on Linux and under Wine are taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/conversion_settings.h"
#include "messages/message.h"
#include "settings/profile_file.h"  // ProfileRead
#include "text/bytes.h"

namespace vardin {

// A set's file is kSetFilePrefix + name + kSetFileSuffix.
inline constexpr std::string_view kSetFilePrefix = "VARDIN.";
inline constexpr std::string_view kSetFileSuffix = ".ini";
// The longest name, in bytes, in code page 932 and in UTF-8 alike: its file
// name then stays within the 255 bytes of a Linux file name and the 255
// characters of a Windows one.
inline constexpr std::size_t kMaxSetNameBytes = 255 - kSetFilePrefix.size() - kSetFileSuffix.size();

// Why a name cannot be a set's name.
enum class SetNameRefusal {
    Empty,
    ControlCharacter,    // NUL, line breaks, tabs...: no file name holds them
    ForbiddenCharacter,  // one of / \ < > : " | ? *
    NotShiftJis,         // no exact code page 932 form, as every path here needs
    EndsInDotOrBlank,    // Windows drops a trailing "." or blank from a file name
    TooLong,             // over kMaxSetNameBytes in either encoding
};

struct SetNameProblem {
    SetNameRefusal refusal;
    // The character refused (UTF-8), for ForbiddenCharacter and NotShiftJis;
    // empty when the name is not UTF-8 at all.
    Utf8String character;
};

// The name as typed (UTF-8) in code page 932, or why it cannot be a set's.
struct SetName {
    SjisString sjis;
    std::optional<SetNameProblem> problem;
};
SetName CheckSetName(std::string_view utf8Name);

// What the user is told of a refused name.
Message SetNameMessage(const SetNameProblem& problem);

// The folder sets live in: that of the settings file `settingsPath` (code page
// 932), with its final "/".
SjisString SetFolderOf(const SjisString& settingsPath);
// `folder` (with its final "/") + "VARDIN.<name>.ini"; `sjisName` is a name
// CheckSetName took.
SjisString SetFilePath(const SjisString& folder, const SjisString& sjisName);
// Where a replaced or deleted set is kept: "VARDIN.<name>.BAK" (no longer a
// set, and named as the conversion names an output's backup).
SjisString SetBackupPath(const SjisString& setPath);

// The names (code page 932) of the sets in `folder`: regular files (or links
// to one) named VARDIN.<name>.ini whose name CheckSetName takes, sorted by
// their Unicode spelling. Empty when the folder cannot be read.
std::vector<SjisString> ListSets(const SjisString& folder);

// Reads the set over `inputs`, as the window's load reads VARDIN.ini over its
// controls: a key the set lacks leaves its value; a window place in it is
// ignored. Says what it found (its bytes left out).
ProfileRead LoadSet(const SjisString& setPath, ConversionSettings& inputs);

// Saves `inputs` as the set: a new file, in code page 932 with CR LF lines.
// A set of that name is kept as SetBackupPath first, and put back when the
// save fails. Throws SettingsWriteError ("<path> に書き込めません").
void SaveSet(const SjisString& setPath, const ConversionSettings& inputs,
             FileWrites& writes = SystemFileWrites());

// Takes the set away by renaming it to SetBackupPath (an older backup is
// replaced). The error number of the failure, 0 when done.
int DeleteSet(const SjisString& setPath);

}  // namespace vardin
