#include "cli/cli_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "convert/conversion_run.h"
#include "convert/log_writer.h"
#include "hamlog50/hamlog50.h"
#include "text/bytes.h"
#include "settings/window_settings.h"
#include "text/codepage.h"

namespace vardin::cli {
namespace {

// The window's typing limits, in code page 932 bytes.
constexpr std::size_t kSearchWordBytes = 32;
constexpr std::size_t kContestNameBytes = 50;
constexpr std::size_t kMyCallBytes = 12;
constexpr std::size_t kMemoBytes = 35;

Utf8String Absolute(const Utf8String& path, const Utf8String& workingFolder, Language language) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    if (workingFolder.empty() || workingFolder[0] != '/') {
        throw CliError(kUsageError, Say(language, {"the current folder is not known, so this "
                                                   "relative path names nothing: ",
                                                   "現在のフォルダーが分からないため、"
                                                   "この相対パスは使えません: "}) +
                                        path);
    }
    return workingFolder.back() == '/' ? workingFolder + path : workingFolder + "/" + path;
}

// The path without trailing "/" (the root stays "/").
Utf8String WithoutTrailingSlash(Utf8String path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

Utf8String NamePart(const Utf8String& path) {
    return path.substr(path.rfind('/') + 1);
}

Utf8String FolderOf(const Utf8String& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? Utf8String("/") : path.substr(0, slash);
}

Utf8String CannotSpell(Language language, const Utf8String& what) {
    return what + Say(language, {" cannot be written exactly in Shift-JIS (code page 932)",
                                 " はShift-JIS (コードページ932) で正確に表せない文字を含みます"});
}

SjisString PathInSjis(const Utf8String& path, int code, Language language) {
    std::optional<SjisString> sjis = Utf8ToSjis(path);
    if (!sjis) {
        throw CliError(code, CannotSpell(language, path));
    }
    return *sjis;
}

// A text typed into an edit box of `maxBytes`.
SjisString TypedText(const char* option, const Utf8String& utf8, std::size_t maxBytes,
                     Language language) {
    std::optional<SjisString> sjis = Utf8ToSjis(utf8);
    if (!sjis) {
        throw CliError(kUsageError, CannotSpell(language, Utf8String(option) + " " + utf8));
    }
    if (sjis->size() > maxBytes) {
        throw CliError(kUsageError, language == Language::Japanese
                                        ? Utf8String(option) + " はShift-JISで " +
                                              std::to_string(maxBytes) + " バイトまでです: " + utf8
                                        : Utf8String(option) + " takes at most " +
                                              std::to_string(maxBytes) +
                                              " bytes in Shift-JIS: " + utf8);
    }
    return *sjis;
}

struct Database {
    SjisString folder;  // with a final "/"
    SjisString path;
};

// The HAMLOG folder or its database file; the library finds the file in the
// folder whatever the case of its name, so a file given must be that file.
Database FindDatabase(const Utf8String& given, Language language) {
    const Utf8String path = WithoutTrailingSlash(given);
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    Utf8String folder;
    Utf8String file;
    if (exists && S_ISDIR(status.st_mode)) {
        folder = path;
        file = (path == "/" ? "" : path) + "/Hamlog.hdb";
    } else if (EqualsIgnoringCase(NamePart(path), "Hamlog.hdb")) {
        folder = FolderOf(path);
        file = path;
    } else {
        const std::optional<SjisString> sjis = Utf8ToSjis(path);
        throw CliError(kDatabaseError,
                       exists ? path + Say(language, {": VARDIN reads only a HAMLOG database named "
                                                      "Hamlog.hdb",
                                                      ": VARDINが読むのは Hamlog.hdb という名前の"
                                                      "HAMLOGデータベースだけです"})
                       : sjis ? CannotOpenDatabaseMessage(*sjis, HAMLOG50_NOT_FOUND)
                              : CannotSpell(language, path));
    }
    return {PathInSjis(folder == "/" ? folder : folder + "/", kDatabaseError, language),
            PathInSjis(file, kDatabaseError, language)};
}

// Every text field of the settings as the window's edit boxes give it back.
void AsWindowShowsThem(ConversionSettings& in) {
    for (SjisString* text :
         {&in.RecordStart, &in.RecordEnd, &in.SearchWord, &in.RecvTop, &in.RecvCols, &in.SendTop,
          &in.SendCols, &in.SendFix, &in.OutputFilename, &in.ContestName, &in.MyCall, &in.TxNumber,
          &in.Memo, &in.DatabasePath}) {
        *text = AsWindowTakesIt(*text);
    }
}

// a-z become A-Z, as the window's call sign box does with what is typed;
// every byte of a UTF-8 sequence lies above ASCII and stays.
Utf8String UpperAscii(Utf8String text) {
    for (char& c : text) {
        c = AsciiUpper(c);
    }
    return text;
}

}  // namespace

SjisString AsWindowTakesIt(const SjisString& sjis) {
    return Utf8ToSjisLossy(SjisToUtf8Lossy(sjis));
}

RunInputs BuildRunInputs(const CliOptions& options, const Utf8String& workingFolder,
                         Language language) {
    const Database database =
        FindDatabase(Absolute(options.hamlog.value_or("."), workingFolder, language), language);

    SjisString settingsPath = SettingsFilePath(database.folder);
    if (options.settings) {
        const Utf8String path = Absolute(*options.settings, workingFolder, language);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        const bool readable = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        const int error = fd < 0 ? errno : EISDIR;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!readable) {
            throw CliError(kUsageError, Say(language, {"cannot read the settings file ",
                                                       "設定ファイルを読めません: "}) +
                                            path + " (" + std::strerror(error) + ")");
        }
        settingsPath = PathInSjis(path, kUsageError, language);
    }

    // The window's first start, then the settings file, then the boxes.
    WindowSettings values = DesignValues(database.folder);
    LoadSettings(settingsPath, values);
    ConversionSettings& in = values.inputs;
    AsWindowShowsThem(in);
    in.DatabasePath = database.path;

    if (options.from) {
        in.RecordStart = std::to_string(*options.from);
    }
    if (options.to) {
        in.RecordEnd = std::to_string(*options.to);
    }
    if (options.noSearch) {
        in.SearchSel = 2;
    }
    if (options.search) {
        in.SearchWord = TypedText("--search", *options.search, kSearchWordBytes, language);
    }
    if (options.searchIn) {
        in.SearchSel = *options.searchIn;
    } else if (options.search && in.SearchSel == 2) {
        in.SearchSel = 0;  // a word to search for and no field chosen: Rmks1
    }
    if (options.contest) {
        // The window's box refuses the single-byte backslash (the yen sign of
        // Japanese keyboards).
        if (options.contest->find('\\') != Utf8String::npos) {
            throw CliError(kUsageError,
                           Say(language, {"--contest cannot hold the single-byte \\: ",
                                          "--contest に半角「\\」は使用できません: "}) +
                               *options.contest);
        }
        in.ContestName = TypedText("--contest", *options.contest, kContestNameBytes, language);
    }
    if (options.call) {
        in.MyCall = TypedText("--call", UpperAscii(*options.call), kMyCallBytes, language);
    }
    if (options.power) {
        in.Power = *options.power;
    }
    if (options.tx) {
        in.TxNumber = std::to_string(*options.tx);
    }
    if (options.memo) {
        in.Memo = TypedText("--memo", *options.memo, kMemoBytes, language);
    }

    in.Period = {options.since, options.until};
    // A list writes nothing: without -o the settings' output name only
    // chooses the format.
    if (options.list && (!options.output || options.output->empty())) {
        return RunInputs{in, in.OutputFilename};
    }
    const Utf8String output = Absolute(*options.output, workingFolder, language);
    RunInputs inputs{in, PathInSjis(output, kOutputError, language)};
    inputs.settings.OutputFilename = inputs.output;
    // The window would ask; without --force the answer is known before the run.
    struct stat status {};
    if (!options.list && !options.force && ::lstat(output.c_str(), &status) == 0) {
        throw CliError(kOutputError,
                       output +
                           Say(language, {" already exists; --force replaces it and keeps "
                                          "the old file as ",
                                          " は既にあります。--force を指定すると置き換え、"
                                          "元のファイルは次の名前で残ります: "}) +
                           SjisToUtf8Lossy(BackupPath(inputs.output)));
    }
    return inputs;
}

}  // namespace vardin::cli
