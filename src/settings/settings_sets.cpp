/*
 * Keeps named copies of the window's inputs as files beside the settings file, and checks the
 * names typed for them. CheckSetName turns a typed name into the code page 932 form from which
 * SetFolderOf and SetFilePath build the path; ListSets runs the same check on the file names it
 * finds, so a listed name is one that could have been typed. Loading and saving lean on
 * LoadSettings and SaveInputs, while the renames around the save keep the replaced set as a
 * backup. Paths are held in code page 932 and turned into UTF-8 for the system calls.
 */
#include "settings/settings_sets.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "settings/profile_file.h"
#include "settings/settings_error.h"
#include "settings/window_settings.h"
#include "text/codepage.h"
#include "text/utf8_paths.h"

namespace vardin {
namespace {

constexpr std::string_view kForbiddenCharacters = "/\\<>:\"|?*";
constexpr std::string_view kBackupSuffix = ".BAK";

// Bytes of the UTF-8 character that `lead` opens; 1 for a byte that opens none.
std::size_t Utf8Length(unsigned char lead) {
    // The tests run from the highest bound down, so the first hit decides: 0xE3 misses 0xF0 and
    // gives 3. A continuation byte such as 0x82 falls through to 1, so the caller still moves
    // forward.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// The first character of `utf8` that has no exact code page 932 form, or
// empty when it is not UTF-8 at all.
Utf8String FirstUnspellable(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length =
            std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        if (!Utf8ToSjis(character)) {
            // A lone byte fails the length test, and a following byte outside 0x80 to 0xBF fails
            // the mask; both give the empty answer that stands for text that is not UTF-8.
            const bool whole = length > 1 && character.size() == length &&
                               std::all_of(character.begin() + 1, character.end(), [](char c) {
                                   return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                               });
            return whole ? Utf8String(character) : Utf8String();
        }
        i += length;
    }
    return Utf8String();
}

}  // namespace

SetName CheckSetName(std::string_view utf8Name) {
    SetName name;
    // The order of the checks picks the one refusal reported: "a/b." is refused for its "/", not
    // for its dot. The empty test also has to come before the calls of back() below.
    if (utf8Name.empty()) {
        name.problem = SetNameProblem{SetNameRefusal::Empty, {}};
        return name;
    }
    // No byte of a UTF-8 multi-byte character is below 0x80, so a byte-wise
    // look finds exactly the single-byte characters.
    for (const char c : utf8Name) {
        // With a signed char, the bytes of a multi-byte character would be negative and pass for
        // control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            name.problem = SetNameProblem{SetNameRefusal::ControlCharacter, {}};
            return name;
        }
    }
    for (const char c : utf8Name) {
        if (kForbiddenCharacters.find(c) != std::string_view::npos) {
            name.problem = SetNameProblem{SetNameRefusal::ForbiddenCharacter, Utf8String(1, c)};
            return name;
        }
    }
    const std::optional<SjisString> sjis = Utf8ToSjis(utf8Name);
    if (!sjis) {
        name.problem = SetNameProblem{SetNameRefusal::NotShiftJis, FirstUnspellable(utf8Name)};
        return name;
    }
    if (utf8Name.back() == '.' || utf8Name.back() == ' ') {
        name.problem = SetNameProblem{SetNameRefusal::EndsInDotOrBlank, {}};
        return name;
    }
    // The limit is 255 - 7 - 4 = 244 bytes. 82 full-width kana take 164 bytes in code page 932 but
    // 246 in UTF-8, so the second test refuses them; 81 take 243 and pass.
    if (sjis->size() > kMaxSetNameBytes || utf8Name.size() > kMaxSetNameBytes) {
        name.problem = SetNameProblem{SetNameRefusal::TooLong, {}};
        return name;
    }
    name.sjis = *sjis;
    return name;
}

Message SetNameMessage(const SetNameProblem& problem) {
    switch (problem.refusal) {
        case SetNameRefusal::Empty:
            return {.kind = MessageKind::SetNameEmpty};
        case SetNameRefusal::ControlCharacter:
            return {.kind = MessageKind::SetNameControlCharacter};
        case SetNameRefusal::ForbiddenCharacter:
            return {.kind = MessageKind::SetNameForbiddenCharacter, .text = problem.character};
        case SetNameRefusal::NotShiftJis:
            return {.kind = MessageKind::SetNameNotShiftJis, .text = problem.character};
        case SetNameRefusal::EndsInDotOrBlank:
            return {.kind = MessageKind::SetNameEndsInDotOrBlank};
        case SetNameRefusal::TooLong:
            return {.kind = MessageKind::SetNameTooLong,
                    .count = static_cast<std::int64_t>(kMaxSetNameBytes)};
    }
    return {.kind = MessageKind::SetNameEmpty};
}

SjisString SetFolderOf(const SjisString& settingsPath) {
    // No second byte of a double-byte character is "/".
    const std::size_t slash = settingsPath.rfind('/');
    return slash == SjisString::npos ? SjisString("./") : settingsPath.substr(0, slash + 1);
}

SjisString SetFilePath(const SjisString& folder, const SjisString& sjisName) {
    return folder + SjisString(kSetFilePrefix) + sjisName + SjisString(kSetFileSuffix);
}

SjisString SetBackupPath(const SjisString& setPath) {
    SjisString path = setPath;
    if (path.ends_with(kSetFileSuffix)) {
        path.resize(path.size() - kSetFileSuffix.size());
    }
    return path + SjisString(kBackupSuffix);
}

std::vector<SjisString> ListSets(const SjisString& folder) {
    std::vector<std::pair<Utf8String, SjisString>> sets;  // Unicode spelling, then the name
    const std::optional<Utf8String> utf8Folder = FileSystemPath(folder);
    if (!utf8Folder) {
        return {};
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(utf8Folder->c_str()), ::closedir);
    if (!directory) {
        return {};
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view file = entry->d_name;
        // "VARDIN.ini" itself matches both prefix and suffix by sharing the dot, and 10 - 7 - 4
        // below would wrap around. Asking for more than 11 bytes drops it and leaves a name of at
        // least one byte.
        if (file.size() <= kSetFilePrefix.size() + kSetFileSuffix.size() ||
            !file.starts_with(kSetFilePrefix) || !file.ends_with(kSetFileSuffix)) {
            continue;
        }
        const std::string_view name = file.substr(
            kSetFilePrefix.size(), file.size() - kSetFilePrefix.size() - kSetFileSuffix.size());
        const SetName checked = CheckSetName(name);
        if (!checked.problem && IsRegularFile(*utf8Folder + Utf8String(file))) {
            sets.emplace_back(Utf8String(name), checked.sjis);
        }
    }
    std::sort(sets.begin(), sets.end());
    std::vector<SjisString> names;
    for (auto& [spelling, name] : sets) {
        names.push_back(std::move(name));
    }
    return names;
}

ProfileRead LoadSet(const SjisString& setPath, ConversionSettings& inputs) {
    // The place a set may hold (a copy of VARDIN.ini) goes nowhere.
    WindowSettings values;
    values.inputs = inputs;
    ProfileRead read = LoadSettings(setPath, values);
    inputs = std::move(values.inputs);
    return read;
}

void SaveSet(const SjisString& setPath, const ConversionSettings& inputs, FileWrites& writes) {
    const SjisString sjisBackup = SetBackupPath(setPath);
    const std::optional<Utf8String> path = FileSystemPath(setPath);
    const std::optional<Utf8String> backup = FileSystemPath(sjisBackup);
    if (!path || !backup) {
        throw SettingsWriteError(CannotWriteSettings(setPath, 0));
    }
    const auto refused = [&](MessageKind kind, const Cause& cause) {
        return SettingsWriteError({.kind = kind,
                                   .path = SjisToUtf8Lossy(setPath),
                                   .otherPath = SjisToUtf8Lossy(sjisBackup),
                                   .cause = cause});
    };
    struct stat status {};
    // lstat looks at a link itself, so a link to nowhere counts as something in the way, where
    // stat would report nothing there.
    const bool replacing = ::lstat(path->c_str(), &status) == 0;
    // The older backup is set aside until the new set is saved, so that a
    // save that fails leaves both the set and its backup as they were.
    std::optional<Utf8String> aside;
    if (replacing) {
        // Only a set is replaced: a folder, a link to nowhere, a FIFO... of
        // that name stays, and the message says what is in the way.
        if (!IsRegularFile(*path)) {
            throw refused(MessageKind::SettingsNotWritten,
                          S_ISDIR(status.st_mode) ? ErrnoCause(EISDIR)
                                                  : Cause{CauseKind::NotRegularFileHasName});
        }
        struct stat old {};
        // A folder at the backup's name is refused before anything has moved, since rename cannot
        // put a file over a folder.
        if (::lstat(backup->c_str(), &old) == 0) {
            if (S_ISDIR(old.st_mode)) {
                throw refused(MessageKind::CannotMakeBackup, ErrnoCause(EISDIR));
            }
            // In the same folder the rename stays within one file system, and the process id keeps
            // two running programs from using the same name.
            aside = FolderOf(*backup) + "/.VARDIN-" + std::to_string(::getpid()) + ".old-backup";
            if (::rename(backup->c_str(), aside->c_str()) != 0) {
                throw refused(MessageKind::CannotSetOldBackupAside, ErrnoCause(errno));
            }
        }
        // Once the old set has moved, SaveInputs finds no file at the path and starts a new one,
        // so no key of the old set carries over.
        if (::rename(path->c_str(), backup->c_str()) != 0) {
            // Kept before the next rename, which may overwrite errno.
            const int error = errno;
            if (aside) {
                ::rename(aside->c_str(), backup->c_str());
            }
            throw refused(MessageKind::CannotMakeBackup, ErrnoCause(error));
        }
    }
    try {
        SaveInputs(setPath, inputs, writes);
    } catch (const SettingsWriteError&) {
        // Undone in reverse: the set must leave the backup's name before the older backup can take
        // it again. If the first rename fails, the older backup stays aside rather than overwrite
        // the moved set.
        if (replacing && ::rename(backup->c_str(), path->c_str()) == 0 && aside) {
            ::rename(aside->c_str(), backup->c_str());
        }
        throw;
    }
    if (aside) {
        ::unlink(aside->c_str());
    }
}

int DeleteSet(const SjisString& setPath) {
    const std::optional<Utf8String> path = FileSystemPath(setPath);
    const std::optional<Utf8String> backup = FileSystemPath(SetBackupPath(setPath));
    if (!path || !backup) {
        return ENOENT;
    }
    // rename replaces an older backup in one step, and a set that does not exist gives ENOENT.
    return ::rename(path->c_str(), backup->c_str()) == 0 ? 0 : errno;
}

}  // namespace vardin
