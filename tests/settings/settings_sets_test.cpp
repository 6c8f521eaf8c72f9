/*
 * Checks named settings sets, which are stored as VARDIN.<name>.ini beside the main settings file.
 * CheckSetName decides which names are allowed, SetFilePath turns one into a path, and SaveSet,
 * LoadSet, ListSets and DeleteSet work on the files. The tests save and load in a temporary
 * folder, look at the raw bytes and follow the one backup that replacing or deleting leaves. Saves
 * that cannot be done must name what stands in the way and leave the folder's entries as they
 * were.
 */
#include "settings/settings_sets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "messages/japanese.h"
#include "settings/setting_table.h"
#include "settings/settings_error.h"
#include "settings/window_settings.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(SetNameTest, TakesWhatAFileNameHoldsOnLinuxAndUnderWine) {
    struct Case {
        std::string name;
        std::optional<SetNameRefusal> refusal;
        // Filled only where the refusal can point to one printable character. Control characters
        // and bytes that are not UTF-8 leave it empty, and with several forbidden characters the
        // first is named: "a<b>|?" gives "<".
        std::string character;  // the character named in the refusal
    };
    // The longest name is 244 bytes: "VARDIN." takes 7 and ".ini" or ".BAK" takes 4, and 255 - 11
    // = 244, where 255 is the usual Linux limit for a file name. The limit must hold for the UTF-8
    // spelling as well as for the Shift-JIS one, which is what the two built names at the end
    // test.
    const Case cases[] = {
        {"ALL JA", std::nullopt, ""},
        {"6m and down", std::nullopt, ""},
        {"フィールドデー 2024", std::nullopt, ""},
        {"a.b", std::nullopt, ""},
        {"＼ソ", std::nullopt, ""},  // full-width backslash; ソ ends in byte 0x5C in Shift-JIS
        {"", SetNameRefusal::Empty, ""},
        {"a/b", SetNameRefusal::ForbiddenCharacter, "/"},
        {"a\\b", SetNameRefusal::ForbiddenCharacter, "\\"},
        {"a:b", SetNameRefusal::ForbiddenCharacter, ":"},
        {"a*", SetNameRefusal::ForbiddenCharacter, "*"},
        {"\"a\"", SetNameRefusal::ForbiddenCharacter, "\""},
        {"a<b>|?", SetNameRefusal::ForbiddenCharacter, "<"},
        {std::string("a\0b", 3), SetNameRefusal::ControlCharacter, ""},
        {"a\nb", SetNameRefusal::ControlCharacter, ""},
        {"a\tb", SetNameRefusal::ControlCharacter, ""},
        {"a\x7F", SetNameRefusal::ControlCharacter, ""},
        {"😀", SetNameRefusal::NotShiftJis, "😀"},
        {"ok\xFF", SetNameRefusal::NotShiftJis, ""},  // not UTF-8 at all
        {"a.", SetNameRefusal::EndsInDotOrBlank, ""},
        {".", SetNameRefusal::EndsInDotOrBlank, ""},
        {"..", SetNameRefusal::EndsInDotOrBlank, ""},
        {"a ", SetNameRefusal::EndsInDotOrBlank, ""},
        {std::string(244, 'a'), std::nullopt, ""},
        {std::string(245, 'a'), SetNameRefusal::TooLong, ""},
        // 122 ア: 244 bytes in Shift-JIS but 366 in UTF-8.
        {[] {
             std::string s;
             for (int i = 0; i < 122; ++i)
                 s += "ア";
             return s;
         }(),
         SetNameRefusal::TooLong, ""},
        // 82 half-width ｱ: 82 bytes in Shift-JIS, 246 in UTF-8.
        {[] {
             std::string s;
             for (int i = 0; i < 82; ++i)
                 s += "ｱ";
             return s;
         }(),
         SetNameRefusal::TooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SetName checked = CheckSetName(c.name);
        if (!c.refusal) {
            // The streamed message is evaluated only when the check fails, so the empty problem is
            // not dereferenced for an accepted name.
            EXPECT_FALSE(checked.problem) << Japanese(SetNameMessage(*checked.problem));
            EXPECT_EQ(checked.sjis, Utf8ToSjis(c.name).value());
            continue;
        }
        // Must be an ASSERT, because the lines below dereference the problem.
        ASSERT_TRUE(checked.problem);
        EXPECT_EQ(checked.problem->refusal, *c.refusal);
        EXPECT_EQ(checked.problem->character, c.character);
        EXPECT_FALSE(Japanese(SetNameMessage(*checked.problem)).empty());
    }
    EXPECT_EQ(
        Japanese(SetNameMessage(CheckSetName("a/b").problem.value())),
        "設定セットの名前に「/」は使えません（ファイル名に使えない文字 / \\ < > : \" | ? *）");
}

class SetFilesTest : public ::testing::Test {
protected:
    // Ends in "/", because the set functions and the tests append file names directly to it.
    SjisString Folder() const { return Utf8ToSjis(folder_.path().string() + "/").value(); }
    fs::path File(const std::string& name) const { return folder_.path() / name; }

    // Begins with the design values and gives many fields values of its own, several of them
    // Japanese, so that a field lost or garbled on the way through a file shows up in the
    // comparison.
    static ConversionSettings Inputs(const std::string& contest) {
        ConversionSettings in = DesignValues("/x/").inputs;
        in.RecordStart = "120";
        in.SearchSel = 1;
        in.SearchWord = Utf8ToSjis("ＪＡ").value();
        in.RecvStrSel = 2;
        in.RecvNumOnly = true;
        in.SendFix = "13M";
        in.ContestName = Utf8ToSjis(contest).value();
        in.MyCall = "JA1ZZZ";
        in.Power = 3;
        in.Memo = Utf8ToSjis("移動 ソ").value();
        in.AutoFilename = true;
        in.ZlogVersion = kZlog3;
        in.ContestRules = "FD";
        in.ContestCategory = "XA";
        in.OutputFilename = Utf8ToSjis("/log/フィールド.ZLO").value();
        in.DatabasePath.clear();  // never stored
        return in;
    }

    TempFolder folder_;
};

TEST_F(SetFilesTest, SavedInShiftJisWithoutTheWindowsPlaceAndLoadedBack) {
    const SjisString path = SetFilePath(Folder(), Utf8ToSjis("フィールドデー").value());
    EXPECT_EQ(SjisToUtf8Lossy(path), folder_.path().string() + "/VARDIN.フィールドデー.ini");
    const ConversionSettings saved = Inputs("フィールドデー コンテスト");
    SaveSet(path, saved);

    const std::string bytes = ReadBytes(File("VARDIN.フィールドデー.ini"));
    EXPECT_EQ(bytes.substr(0, 10), "[Hamlog]\r\n");
    // The window's place belongs to the main settings and not to a set, so neither its section nor
    // its key may appear.
    EXPECT_EQ(bytes.find("Window"), std::string::npos);
    EXPECT_EQ(bytes.find("PosX"), std::string::npos);
    EXPECT_NE(bytes.find("ContestName=" + Utf8ToSjis("フィールドデー コンテスト").value() + "\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n[Contest]\r\nRules=FD\r\nCategory=XA\r\n"), std::string::npos);
    // A line per key and per section, a blank line between sections.
    std::size_t keys = 0;
    // A set, so that each section is counted once however many keys it holds.
    std::set<std::string_view> sections;
    for (const Setting& setting : AllSettings()) {
        if (setting.kind != SettingKind::Position) {
            ++keys;
            sections.insert(setting.section);
        }
    }
    // Each key has a line, each section a header line, and a blank line stands between sections:
    // keys + sections + (sections - 1). Three keys in two sections would give 3 + 2 + 1 = 6, the
    // same as 3 + 2 * 2 - 1.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              static_cast<std::ptrdiff_t>(keys + 2 * sections.size() - 1));

    // Loaded over other values, every field comes back; the database stays.
    ConversionSettings loaded = DesignValues(Folder()).inputs;
    // Remembered before loading, because a set does not store the database path and loading must
    // leave the present one alone.
    const SjisString database = loaded.DatabasePath;
    EXPECT_EQ(LoadSet(path, loaded).status, ProfileRead::Status::Read);
    ConversionSettings expected = saved;
    expected.DatabasePath = database;
    // Compares the whole structure, so a field missing from the saved or loaded settings fails
    // here if its value differs from the design value.
    EXPECT_EQ(loaded, expected);
}

TEST_F(SetFilesTest, AUtf8SetIsReadAsUtf8AndAPlaceInItIsIgnored) {
    WriteBytes(File("VARDIN.6m and down.ini"),
               "[Window]\nPosX=99\n[zLog]\nContestName=6m and Down コンテスト\nMyCall=jr1abc\n");
    ConversionSettings in = DesignValues(Folder()).inputs;
    const ProfileRead read = LoadSet(SetFilePath(Folder(), "6m and down"), in);
    // The flag reports the encoding that was found. The values themselves still arrive as
    // Shift-JIS, as the next check shows.
    EXPECT_TRUE(read.utf8);
    EXPECT_EQ(in.ContestName, Utf8ToSjis("6m and Down コンテスト").value());
    EXPECT_EQ(in.MyCall, "jr1abc");
    EXPECT_EQ(in.RecordStart, "1");  // not in the set: as it was
}

TEST_F(SetFilesTest, ListsOnlySetsByTheirUnicodeOrder) {
    // "VARDIN..ini" has an empty name, and "a:b" and "x." are names that CheckSetName refuses, so
    // they are not listed. Neither are the main VARDIN.ini, the names with another ending, or the
    // one in lower case.
    for (const char* name :
         {"VARDIN.ini", "VARDIN.Field Day.ini", "VARDIN.ALL JA.ini", "VARDIN.全市全郡.ini",
          "VARDIN.6m and down.ini", "VARDIN.a:b.ini", "VARDIN.x..ini", "VARDIN..ini",
          "VARDIN.old.BAK", "vardin.low.ini", "VARDIN.ALL JA.ini.txt"}) {
        WriteBytes(File(name), "[zLog]\r\n");
    }
    fs::create_directory(File("VARDIN.folder.ini"));
    // A link to a regular file counts as a set under the link's own name. The one that points
    // nowhere is left out, as is the folder.
    fs::create_symlink(File("VARDIN.ALL JA.ini"), File("VARDIN.link.ini"));
    fs::create_symlink(File("nothing"), File("VARDIN.dangling.ini"));
    std::vector<Utf8String> names;
    for (const SjisString& name : ListSets(Folder())) {
        names.push_back(SjisToUtf8Lossy(name));
    }
    // The order follows the code points: the digit 6 (U+0036), then A, F and the small l (U+006C),
    // then 全 (U+5168).
    EXPECT_EQ(names,
              (std::vector<Utf8String>{"6m and down", "ALL JA", "Field Day", "link", "全市全郡"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(ListSets(Folder() + "missing/").empty());
}

TEST_F(SetFilesTest, ReplacingAndDeletingKeepTheOldSetAsBak) {
    const SjisString path = SetFilePath(Folder(), "ALL JA");
    EXPECT_EQ(SetBackupPath(path), Folder() + "VARDIN.ALL JA.BAK");
    SaveSet(path, Inputs("ALL JA コンテスト"));
    const std::string first = ReadBytes(File("VARDIN.ALL JA.ini"));
    // Replacing moves the old file to the backup path first, so the backup holds the exact bytes
    // of the first save.
    SaveSet(path, Inputs("ALL JA 2"));
    EXPECT_EQ(ReadBytes(File("VARDIN.ALL JA.BAK")), first);
    EXPECT_NE(ReadBytes(File("VARDIN.ALL JA.ini")), first);

    const std::string second = ReadBytes(File("VARDIN.ALL JA.ini"));
    // Deleting turns the set into its backup and overwrites the earlier one. Only the latest state
    // can be recovered: the second save is now in the backup and the first is gone.
    EXPECT_EQ(DeleteSet(path), 0);
    EXPECT_FALSE(fs::exists(File("VARDIN.ALL JA.ini")));
    EXPECT_EQ(ReadBytes(File("VARDIN.ALL JA.BAK")), second);
    EXPECT_TRUE(ListSets(Folder()).empty());
    // The return value is an errno code, 0 on success. The backup still exists, but it does not
    // count as the set.
    EXPECT_EQ(DeleteSet(path), ENOENT);

    // A folder of a set's name is not replaced.
    fs::create_directory(File("VARDIN.dir.ini"));
    EXPECT_THROW(SaveSet(SetFilePath(Folder(), "dir"), Inputs("x")), SettingsWriteError);
    EXPECT_TRUE(fs::is_directory(File("VARDIN.dir.ini")));
}

TEST_F(SetFilesTest, AFailedReplaceLeavesTheOldSetAndItsBackup) {
    const SjisString path = SetFilePath(Folder(), "ALL JA");
    SaveSet(path, Inputs("ALL JA コンテスト"));
    const std::string first = ReadBytes(File("VARDIN.ALL JA.ini"));
    // Content that no save would produce, so a backup that was replaced and not restored is easy
    // to tell.
    WriteBytes(File("VARDIN.ALL JA.BAK"), "older set");
    const auto entries = testing::Entries(folder_.path());
    {
        // The new file cannot be written: the old one goes back in place.
        testing::FileSizeLimit limit(16);
        EXPECT_THROW(SaveSet(path, Inputs("ALL JA 2")), SettingsWriteError);
    }
    EXPECT_EQ(ReadBytes(File("VARDIN.ALL JA.ini")), first);
    // The failed save must undo both steps: the old set returns to its name, and the earlier
    // backup returns to its own.
    EXPECT_EQ(ReadBytes(File("VARDIN.ALL JA.BAK")), "older set");
    EXPECT_EQ(testing::Entries(folder_.path()), entries);
}

// What stands in the way of a save is named, with its cause, and stays.
TEST_F(SetFilesTest, ASaveThatCannotBeDoneNamesTheFileInTheWayAndWhy) {
    // Each case builds its obstacle with make and gives the expected start of the message. A link
    // to nowhere and a FIFO share one wording, as neither is a regular file or a folder. A FIFO
    // has to be recognised by its kind, since opening one for writing can wait until a reader
    // appears.
    const struct Case {
        const char* what;
        std::function<void(const fs::path& set, const fs::path& backup)> make;
        const char* said;  // {set} and {backup} stand for the two paths
    } cases[] = {
        {"backup that is a folder",
         [](const fs::path& set, const fs::path& backup) {
             WriteBytes(set, "[zLog]\r\n");
             fs::create_directory(backup);
         },
         "{set} をバックアップファイル {backup} にできません（同じ名前のフォルダーがあります）"},
        {"set that is a folder",
         [](const fs::path& set, const fs::path&) { fs::create_directory(set); },
         "{set} に書き込めません（同じ名前のフォルダーがあります）"},
        {"set that is a link to nowhere",
         [](const fs::path& set, const fs::path&) { fs::create_symlink("nowhere", set); },
         "{set} に書き込めません（同じ名前の、通常のファイルではないもの（リンク、FIFO "
         "など）があります）"},
        {"set that is a FIFO",
         [](const fs::path& set, const fs::path&) { ASSERT_EQ(::mkfifo(set.c_str(), 0600), 0); },
         "{set} に書き込めません（同じ名前の、通常のファイルではないもの（リンク、FIFO "
         "など）があります）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder local;
        const fs::path set = local.path() / "VARDIN.s.ini";
        const fs::path backup = local.path() / "VARDIN.s.BAK";
        c.make(set, backup);
        // Taken after the obstacle is in place, so the comparison at the end shows both that it
        // stayed and that nothing was added.
        const auto entries = testing::Entries(local.path());
        std::string said = c.said;
        for (const auto& [mark, path] : {std::pair{"{set}", set}, std::pair{"{backup}", backup}}) {
            // Most messages mention only the set, so a mark that is not found is passed over. Only
            // its first occurrence is replaced, which is enough because no text repeats a mark.
            if (const std::size_t at = said.find(mark); at != std::string::npos) {
                said.replace(at, std::string(mark).size(), path.string());
            }
        }
        try {
            SaveSet(Utf8ToSjis(set.string()).value(), Inputs("x"));
            ADD_FAILURE() << "saved";
        } catch (const SettingsWriteError& error) {
            // Compares only the beginning, so the message may go on after the expected text.
            EXPECT_TRUE(Japanese(error.message()).starts_with(said)) << Japanese(error.message());
        }
        EXPECT_EQ(testing::Entries(local.path()), entries);
    }
}

}  // namespace
}  // namespace vardin
