#include "cli/cli_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>

#include "convert/conversion_run.h"
#include "convert/log_writer.h"
#include "formats/hamlog_reader.h"
#include "messages/english.h"
#include "messages/language.h"
#include "places/hamlog_database.h"
#include "places/hamlog_folder.h"
#include "settings/field_rules.h"
#include "settings/profile_file.h"
#include "settings/setting_table.h"
#include "settings/settings_sets.h"
#include "settings/window_settings.h"
#include "text/bytes.h"
#include "text/codepage.h"
#include "text/utf8_paths.h"

namespace vardin::cli {
namespace {

// "/a/./b/." and "/a//b" are "/a/b", as the user would write them; ".."
// stays, since a link before it decides where it leads.
Utf8String WithoutDotParts(std::string_view path) {
    Utf8String tidy;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") {
            tidy += '/';
            tidy += part;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return tidy.empty() ? Utf8String("/") : tidy;
}

Utf8String Absolute(const Utf8String& path, const Utf8String& workingFolder, Language language) {
    if (!path.empty() && path[0] == '/') {
        return WithoutDotParts(path);
    }
    if (workingFolder.empty() || workingFolder[0] != '/') {
        throw CliError(
            RunEnd::UsageError,
            InLanguage(language, {.kind = MessageKind::RelativePathWithoutFolder, .path = path}));
    }
    return WithoutDotParts(workingFolder + "/" + path);
}

Utf8String CannotSpell(Language language, const Utf8String& what) {
    return InLanguage(language, {.kind = MessageKind::NotShiftJis, .text = what});
}

SjisString PathInSjis(const Utf8String& path, RunEnd end, Language language) {
    std::optional<SjisString> sjis = Utf8ToSjis(path);
    if (!sjis) {
        throw CliError(end, CannotSpell(language, path));
    }
    return *sjis;
}

// A text given for a window's edit box, as the box would take it typed, or
// refused by the box's rule.
SjisString TypedText(std::string_view option, const Utf8String& utf8, const FieldRule& rule,
                     Language language) {
    const std::optional<SjisString> sjis = Utf8ToSjis(utf8);
    if (!sjis) {
        throw CliError(RunEnd::UsageError, CannotSpell(language, Utf8String(option) + " " + utf8));
    }
    const SjisString typed = Typed(rule, *sjis);
    const std::optional<FieldRefusal> refusal = CheckField(rule, typed);
    if (!refusal) {
        return typed;
    }
    switch (*refusal) {
        case FieldRefusal::TooLong:
            throw CliError(RunEnd::UsageError,
                           InLanguage(language, {.kind = MessageKind::OptionTooLong,
                                                 .count = rule.maxBytes,
                                                 .text = Utf8String(option),
                                                 .otherText = utf8}));
        case FieldRefusal::ForbiddenCharacter:
            throw CliError(RunEnd::UsageError,
                           InLanguage(language, {.kind = MessageKind::OptionForbiddenCharacter,
                                                 .text = Utf8String(option),
                                                 .otherText = utf8,
                                                 .names = {Utf8String(rule.forbidden)}}));
        case FieldRefusal::NotANumber:
            break;  // only a number field refuses so, and none is typed here
    }
    return typed;
}

// Both members come from one call of FindDatabase and belong together. Names are appended to
// `folder` directly, which is why its final "/" matters.
struct Database {
    SjisString folder;  // with a final "/"
    SjisString path;
};

// The HAMLOG folder or its database file; the library finds the file in the
// folder whatever the case of its name, so a file given must be that file.
Database FindDatabase(const Utf8String& given, Language language) {
    const Utf8String path = WithoutFinalSlash(given);
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    Utf8String folder;
    Utf8String file;
    if (exists && S_ISDIR(status.st_mode)) {
        folder = path;
        file = (path == "/" ? "" : path) + "/" + Utf8String(kDatabaseName);
    } else if (IsDatabaseName(NameOf(path))) {
        folder = FolderOf(path);
        file = path;
    } else {
        const std::optional<SjisString> sjis = Utf8ToSjis(path);
        throw CliError(
            RunEnd::DatabaseNotOpened,
            exists
                ? InLanguage(language, {.kind = MessageKind::NotHamlogDatabaseName, .path = path})
            : sjis ? InLanguage(language, CannotOpenDatabase(*sjis, {CauseKind::DatabaseNotFound}))
                   : CannotSpell(language, path));
    }
    return {PathInSjis(folder == "/" ? folder : folder + "/", RunEnd::DatabaseNotOpened, language),
            PathInSjis(file, RunEnd::DatabaseNotOpened, language)};
}

// The names are converted for showing, so a byte without a counterpart is replaced; do not build a
// file path from them.
std::vector<Utf8String> SetNames(const SjisString& folder) {
    std::vector<Utf8String> names;
    for (const SjisString& name : ListSets(folder)) {
        names.push_back(SjisToUtf8Lossy(name));
    }
    return names;
}

// A folder as the user would write it: "/a/./" is "/a/".
Utf8String ShownFolder(Utf8String folder) {
    // The default folder "." reaches here as "/a/./": Absolute makes "/a/." and FindDatabase adds
    // the "/". Dropping two characters leaves "/a/". "/./" itself is too short and stays.
    if (folder.size() > 3 && folder.ends_with("/./")) {
        folder.resize(folder.size() - 2);
    }
    return folder;
}

// The set --profile names, or a usage error: a name no set can have, or no
// set of that name (the sets there are named).
SjisString SetPath(const Utf8String& name, const SjisString& folder, Language language) {
    const SetName checked = CheckSetName(name);
    if (checked.problem) {
        throw CliError(RunEnd::UsageError, InLanguage(language, SetNameMessage(*checked.problem)));
    }
    const SjisString path = SetFilePath(folder, checked.sjis);
    struct stat status {};
    const std::optional<Utf8String> utf8 = FileSystemPath(path);
    if (utf8 && ::stat(utf8->c_str(), &status) == 0) {
        return path;  // read, or refused for what it is, as a --settings file
    }
    throw CliError(RunEnd::UsageError,
                   InLanguage(language, {.kind = MessageKind::NoSuchSet,
                                         .path = ShownFolder(SjisToUtf8Lossy(folder)),
                                         .text = name,
                                         .names = SetNames(folder)}));
}

// The HAMLOG folder to read when --hamlog is not given, and what to say
// about it: the current folder as before, else the window's order.
std::pair<Utf8String, std::optional<Utf8String>> DefaultHamlog(const Utf8String& workingFolder,
                                                               Language language,
                                                               const UserPlaces& places) {
    if (workingFolder.empty() || workingFolder[0] != '/') {
        return {".", std::nullopt};
    }
    const FolderChoice choice = ChooseHamlogFolder(workingFolder, std::nullopt, places);
    switch (choice.source) {
        case FolderSource::StartFolder:
        case FolderSource::Given:
            break;
        case FolderSource::LastUsed:
            return {choice.folder, InLanguage(language, {.kind = MessageKind::FolderUsedLast,
                                                         .path = choice.folder})};
        case FolderSource::OnlyFound:
            return {choice.folder, InLanguage(language, {.kind = MessageKind::FolderFoundInPrefix,
                                                         .path = choice.folder})};
        case FolderSource::SeveralFound: {
            // One folder from a search cut short is no choice either: say why.
            const std::optional<Message> cut =
                SearchCutNote({choice.found, choice.cutIn, choice.cutAfter});
            throw CliError(
                RunEnd::UsageError,
                InLanguage(language, {.kind = MessageKind::SeveralHamlogFolders,
                                      .text = cut ? InLanguage(language, *cut) : Utf8String(),
                                      .names = choice.found}));
        }
        case FolderSource::NoneFound: {
            // Said as what it is: neither here nor in the prefixes.
            const std::optional<Message> cut = SearchCutNote({{}, choice.cutIn, choice.cutAfter});
            throw CliError(RunEnd::DatabaseNotOpened,
                           InLanguage(language, {.kind = MessageKind::NoFolderFound,
                                                 .path = WithoutFinalSlash(workingFolder),
                                                 .text = SearchedPlacesText(places),
                                                 .otherText = cut ? InLanguage(language, *cut)
                                                                  : Utf8String()}));
        }
    }
    return {".", std::nullopt};
}

}  // namespace

std::vector<Utf8String> SetsBesideDatabase(const CliOptions& options,
                                           const Utf8String& workingFolder, Language language,
                                           const UserPlaces& places, HamlogAccess& library) {
    const Utf8String hamlog =
        options.hamlog ? *options.hamlog : DefaultHamlog(workingFolder, language, places).first;
    const Database database = FindDatabase(Absolute(hamlog, workingFolder, language), language);
    // Sets of a database no conversion can open name nothing to convert: the
    // same refusal, opened as the conversion opens it.
    std::optional<HamlogReader> reader;
    Cause cause;
    if (!OpenHamlogDatabase(reader, library, database.path, &cause)) {
        throw CliError(RunEnd::DatabaseNotOpened,
                       InLanguage(language, CannotOpenDatabase(database.path, cause)));
    }
    return SetNames(database.folder);
}

// The way through Unicode is the point, not a wasted round trip. Code page 932 has two codes for
// some characters; both become the same character and come back as one code. Bytes that stand for
// no character come back as a replacement.
SjisString AsWindowTakesIt(const SjisString& sjis) {
    return Utf8ToSjisLossy(SjisToUtf8Lossy(sjis));
}

RunInputs BuildRunInputs(const CliOptions& options, const Utf8String& workingFolder,
                         Language language, const UserPlaces& places) {
    std::optional<Utf8String> folderNote;
    Utf8String hamlog;
    if (options.hamlog) {
        hamlog = *options.hamlog;
    } else {
        std::tie(hamlog, folderNote) = DefaultHamlog(workingFolder, language, places);
    }
    const Database database = FindDatabase(Absolute(hamlog, workingFolder, language), language);

    SjisString settingsPath = SettingsFilePath(database.folder);
    Utf8String settingsShown = SjisToUtf8Lossy(settingsPath);
    if (options.settings) {
        settingsShown = Absolute(*options.settings, workingFolder, language);
        settingsPath = PathInSjis(settingsShown, RunEnd::UsageError, language);
    } else if (options.profile) {
        settingsPath = SetPath(*options.profile, SetFolderOf(settingsPath), language);
        settingsShown = SjisToUtf8Lossy(settingsPath);
    }

    // The window's first start, then the settings file, then the boxes.
    WindowSettings values = DesignValues(database.folder);
    const ProfileRead read = LoadSettings(settingsPath, values);
    // Without --settings or --profile a missing file means the first-start
    // values.
    if (read.status != ProfileRead::Status::Read &&
        (options.settings || options.profile || read.status != ProfileRead::Status::Missing)) {
        Message refusal{.kind = MessageKind::SettingsFileRefused, .path = settingsShown};
        const int error = read.error != 0 ? read.error : ENOENT;
        switch (read.status) {
            case ProfileRead::Status::NotRegular:
                refusal.cause = {CauseKind::NotRegularFile};
                break;
            case ProfileRead::Status::TooLarge:
                refusal.kind = MessageKind::SettingsTooLarge;
                refusal.count = static_cast<std::int64_t>(read.size);
                refusal.other = static_cast<std::int64_t>(kMaxProfileFileBytes);
                break;
            case ProfileRead::Status::BadText:
                // Nothing of it is used: a run must not go on half-read settings.
                refusal.kind = read.marked ? MessageKind::SettingsLineNotUtf8
                                           : MessageKind::SettingsLineNeitherEncoding;
                refusal.count = read.badLine;
                break;
            case ProfileRead::Status::Missing:
                // The window's words for ENOENT name a missing folder; here
                // the file itself may be what is missing.
                refusal.cause = {CauseKind::FileMissing, error};
                break;
            default:
                refusal.cause = {CauseKind::SystemErrno, error};
                break;
        }
        throw CliError(RunEnd::UsageError, InLanguage(language, refusal));
    }
    // Every text as the window's boxes give it back.
    for (SjisString* text : StoredTexts(values)) {
        *text = AsWindowTakesIt(*text);
    }
    ConversionSettings& in = values.inputs;
    std::optional<Utf8String> settingsNote;
    if (read.utf8) {
        settingsNote =
            InLanguage(language, {.kind = MessageKind::SettingsReadAsUtf8, .path = settingsShown});
    }
    in.DatabasePath = database.path;

    // Each option given over the settings file's value, as its box would
    // take it typed.
    for (const Setting& setting : AllSettings()) {
        const auto given = options.given.find(setting.name);
        if (given == options.given.end()) {
            continue;
        }
        const SettingField field = setting.field(values);
        switch (setting.option.form) {
            case OptionForm::None:
                break;
            case OptionForm::Number:
                *field.text = std::to_string(given->second.number);
                break;
            case OptionForm::Text:
                *field.text =
                    TypedText(setting.option.name, given->second.text, setting.rule, language);
                break;
            case OptionForm::Choice:
            case OptionForm::Letter:
                *field.number = given->second.number;
                break;
            case OptionForm::Switch:
                *field.check = given->second.number != 0;
                break;
        }
    }
    // A word to search for and no field chosen: Rmks1.
    if (options.given.contains("SearchWord") && !options.given.contains("SearchSel") &&
        in.SearchSel == 2) {
        in.SearchSel = 0;
    }

    if (options.zlog) {
        in.ZlogVersion = *options.zlog;
    }

    in.Period = {options.since, options.until};
    in.CabrilloJst = options.cabrilloJst;
    const LogFormatFacts* format =
        options.format ? LogFormats()[static_cast<std::size_t>(*options.format)] : nullptr;
    // A list writes nothing: without -o the settings' output name only
    // chooses the format, unless --format does.
    if (options.list && (!options.output || options.output->empty())) {
        return RunInputs{in, in.OutputFilename, format, settingsNote, folderNote};
    }
    const Utf8String output = Absolute(*options.output, workingFolder, language);
    RunInputs inputs{in, PathInSjis(output, RunEnd::OutputFailed, language), format, settingsNote,
                     folderNote};
    // A file's format is told by its name's extension (to zLog, and to a
    // later run): the name must say the format --format asks for.
    if (format != nullptr && &LogFormatNamed(inputs.output) != format) {
        throw CliError(RunEnd::UsageError,
                       InLanguage(language, {.kind = MessageKind::FormatNeedsExtension,
                                             .path = output,
                                             .text = Utf8String(format->option),
                                             .otherText = Utf8String(format->suffix)}));
    }
    inputs.settings.OutputFilename = inputs.output;
    // The window would ask; without --force the answer is known before the run.
    struct stat status {};
    if (!options.list && !options.force && ::lstat(output.c_str(), &status) == 0) {
        throw CliError(
            RunEnd::OutputFailed,
            InLanguage(language, {.kind = MessageKind::OutputExists,
                                  .path = output,
                                  .otherPath = SjisToUtf8Lossy(BackupPath(inputs.output))}));
    }
    return inputs;
}

}  // namespace vardin::cli
