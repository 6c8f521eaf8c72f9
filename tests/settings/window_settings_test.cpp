/*
 * Checks how the window's settings start out, load from VARDIN.ini and are saved back, against
 * real files in a temporary folder. The fixture supplies design values, and a load overlays the
 * file on them, so a test can state what it expects as the design plus the fields the file
 * changes. A save is judged twice: by the raw bytes or lines on disk, and by loading the file
 * again and comparing the whole value. Text handed to the settings code is in code page 932, while
 * the test's own file access uses the native path.
 */
#include "settings/window_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "messages/japanese.h"
#include "settings/setting_table.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

SjisString ToSjis(std::string_view utf8) {
    return Utf8ToSjis(utf8).value();
}

// Spelled out as bytes, so that a UTF-8 text slipping through shows.
const std::string kSearchWordSjis = "\xBA\xDD\xC3\xBD\xC4";  // ｺﾝﾃｽﾄ
// The second byte of each kana is an ASCII letter here (0x52 is "R", 0x65 is "e"), so code that
// treats bytes one by one could mistake half a character for a letter.
const std::string kContestSjis = "ALL JA \x83\x52\x83\x93\x83\x65\x83\x58\x83\x67";  // コンテスト

// Splits at LF and drops one CR before it. Blank lines stay as empty strings and a final line end
// adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b". The line count in the hand-edited test relies
// on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The sections the settings table writes.
std::size_t TableSections() {
    // Many settings share a section; the set keeps each name once, compared by exact bytes.
    std::set<std::string_view> sections;
    for (const Setting& setting : AllSettings()) {
        sections.insert(setting.section);
    }
    return sections.size();
}

// Compares whole lines, case included, so "posx=16" does not match a line "PosX=16", nor a longer
// line that contains it.
bool HasLine(const std::string& text, const std::string& line) {
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AppFolderTest, IsTheExecutablesFolderWithASlash) {
    struct Case {
        std::string executable;
        std::string folder;
    };
    const Case cases[] = {
        {"/opt/vardin/VARDIN", "/opt/vardin/"},
        {"/VARDIN", "/"},
        {"VARDIN", "./"},
        {"bin/VARDIN", "bin/"},
        // "\" and ":" are name bytes on Linux; "ソ" ends in byte "\".
        {"/home/a:b/\x83\x5C\\x/VARDIN", "/home/a:b/\x83\x5C\\x/"},
    };
    // The folder keeps its last slash because file names are appended directly to it. A bare
    // "VARDIN" has no slash to cut at and gives "./", and "/VARDIN" keeps the root's own slash.
    for (const auto& c : cases) {
        EXPECT_EQ(AppFolderOf(c.executable), c.folder) << c.executable;
    }
    EXPECT_EQ(SettingsFilePath("/opt/vardin/"), "/opt/vardin/VARDIN.ini");
}

TEST(DesignValuesTest, AreTheFirstStartValuesInCodePage932) {
    const WindowSettings design = DesignValues("/opt/v/");
    EXPECT_EQ(design.inputs.SearchWord, kSearchWordSjis);
    EXPECT_EQ(design.inputs.ContestName, kContestSjis);
    EXPECT_EQ(design.inputs.OutputFilename, "/opt/v/VARDIN.ZLO");
    EXPECT_EQ(design.inputs.DatabasePath, "/opt/v/Hamlog.hdb");
    EXPECT_EQ(design.inputs.Power, 2);  // "M", as a load without the key selects
    EXPECT_EQ(design.inputs.Memo, "");
}

class WindowSettingsTest : public ::testing::Test {
protected:
    // Reads folder_ to build appFolder_, then appFolder_ to build path_. Members are initialised
    // in the order they are declared, so that order must stay.
    WindowSettingsTest()
        : appFolder_(ToSjis(folder_.path().string()) + "/"), path_(SettingsFilePath(appFolder_)) {}

    // The same file as path_, but as a native path for the test's helpers; path_ is its code page
    // 932 form for the code under test.
    std::filesystem::path File() const { return folder_.path() / "VARDIN.ini"; }
    WindowSettings Design() const {
        WindowSettings values = DesignValues(appFolder_);
        values.PosX = 100;  // where the system placed the window
        values.PosY = 50;
        return values;
    }
    // Loads over the design values, so a field whose key the file lacks shows its design value and
    // not an empty one.
    WindowSettings Loaded() const {
        WindowSettings values = Design();
        LoadSettings(path_, values);
        return values;
    }

    TempFolder folder_;
    SjisString appFolder_;
    SjisString path_;
};

TEST_F(WindowSettingsTest, FirstStartKeepsDesignValuesAndFirstCloseWritesEveryKey) {
    WindowSettings values = Loaded();
    EXPECT_TRUE(folder_.Entries().empty()) << "loading created the file";
    EXPECT_EQ(values, Design());

    SaveSettings(path_, values);
    const std::string folder = folder_.path().string();
    // Compares the file byte by byte, which pins the order of sections and keys, the CR LF line
    // ends, the blank line between sections and the empty values that are still written.
    EXPECT_EQ(ReadBytes(File()),
              "[Window]\r\nPosX=100\r\nPosY=50\r\n"
              "\r\n[Hamlog]\r\nRecordStart=1\r\nRecordEnd=99999999\r\nSearchSel=2\r\n"
              "SearchWord=" +
                  kSearchWordSjis +
                  "\r\nRecvStrSel=0\r\nRecvTop=1\r\nRecvCols=4\r\nRecvNumOnly=0\r\n"
                  "SendStrSel=2\r\nSendTop=1\r\nSendCols=3\r\nSendFix=31M\r\n"
                  "SeriesStrSel=2\r\nSeriesTop=1\r\nSeriesCols=4\r\n"
                  "\r\n[zLog]\r\nOutputFilename=" +
                  folder + "/VARDIN.ZLO\r\nContestName=" + kContestSjis +
                  "\r\nMyCall=MY CALL\r\nPower=2\r\nTxNumber=0\r\nMemo=\r\nAutoFilename=0\r\n"
                  "\r\n[Contest]\r\nRules=\r\nCategory=\r\n"
                  "\r\n[Summary]\r\nNAME=\r\nADDRESS=\r\nTEL=\r\nEMAIL=\r\nPOWER=\r\n"
                  "OPCALLSIGN=\r\nOPPLACE=\r\nPOWERSUPPLY=\r\nFDCOEFF=\r\nCOMMENTS=\r\n"
                  "MULTIOPLIST=\r\nREGCLUBNUMBER=\r\nLICENSEDATE=\r\nAGE=\r\nSIGNATURE=\r\n"
                  "OATH=\r\n");
    EXPECT_EQ(Loaded(), values);
}

TEST_F(WindowSettingsTest, HandEditedFileLoadsAndSavesBackNormalised) {
    // 60 characters, 94 bytes: longer than the control's typing limit of 50.
    const std::string contest60 = ToSjis(
        "第60回オールJAコンテスト・ハムフェア記念（全国・全バンド・電信電話部門）"
        "ABCDEFGHIJKLMNOPQRSTUV");
    WriteBytes(File(),
               "; edited by hand\r\n"
               "[window]\r\nposx=0x10\r\nPosY=-5\r\n"
               "[HAMLOG]\r\nRecordStart=\r\nSearchSel=7\r\nRecvNumOnly=5\r\nSendStrSel=1\r\n"
               "Extra=keep\r\n"
               "[ZLOG]\r\npower=9\r\nMemo=  abc  \r\nContestName=" +
                   contest60 +
                   "\r\nAutoFilename=1\r\n"
                   "[contest]\r\nrules= ALLJA \r\n"
                   "[Other]\r\nX=1\r\n");

    // Three rules meet here. Empty text counts as a value, so RecordStart becomes "" and not the
    // design's "1". A selection out of range depends on its field: SearchSel=7 gives 2, power=9
    // gives -1. Blanks around a text are trimmed, so Memo becomes "abc".
    const WindowSettings values = Loaded();
    WindowSettings expected = Design();
    expected.PosX = 16;
    expected.PosY = -5;
    expected.inputs.RecordStart = "";  // present but empty
    expected.inputs.SearchSel = 2;
    expected.inputs.RecvNumOnly = true;
    expected.inputs.SendStrSel = 1;
    expected.inputs.Power = -1;
    expected.inputs.Memo = "abc";
    expected.inputs.ContestName = contest60;
    expected.inputs.AutoFilename = true;
    expected.inputs.ContestRules = "ALLJA";
    EXPECT_EQ(values, expected);

    SaveSettings(path_, values);
    const std::string saved = ReadBytes(File());
    // Names keep the spelling found in the file ("posx", "[HAMLOG]") while values are rewritten:
    // 0x10 becomes 16 and 5 becomes 1. Comments, unknown keys and unknown sections survive.
    for (const char* line :
         {"; edited by hand", "[window]", "posx=16", "[HAMLOG]", "RecordStart=", "SearchSel=2",
          "RecvNumOnly=1", "Extra=keep", "[ZLOG]", "power=-1", "Memo=abc", "[contest]",
          "rules=ALLJA", "Category=", "[Other]", "X=1"}) {
        EXPECT_TRUE(HasLine(saved, line)) << line;
    }
    // Every key found its section: nothing was added as a second section.
    const auto lines = Lines(saved);
    // The one beyond the table is [Other]: four known sections from the file, [Other] and the
    // added [Summary] make six. The line total further down is 1 comment, 6 headings, 42 keys of
    // the table, 2 foreign keys and 1 blank line, 52 in all.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with('['); }),
              static_cast<std::ptrdiff_t>(TableSections() + 1));
    // ZlogVersion, unset and not in the file, is not added.
    EXPECT_FALSE(HasLine(saved, "ZlogVersion=0"));
    // One more: the blank line before [Summary], a section the file lacked.
    EXPECT_EQ(lines.size(), 1 + TableSections() + 1 + AllSettings().size() - 1 + 2u + 1u);
    EXPECT_EQ(Loaded(), values);
}

TEST_F(WindowSettingsTest, SelectionsAndChecksFollowTheirDefaultsAndRanges) {
    using Field = std::function<std::int32_t(const WindowSettings&)>;
    const Field searchSel = [](const WindowSettings& v) { return v.inputs.SearchSel; };
    const Field recvStrSel = [](const WindowSettings& v) { return v.inputs.RecvStrSel; };
    const Field sendStrSel = [](const WindowSettings& v) { return v.inputs.SendStrSel; };
    const Field power = [](const WindowSettings& v) { return v.inputs.Power; };
    struct Case {
        std::string line;  // under its section
        std::string section;
        Field field;
        std::int32_t expected;
    };
    // Text that is no number falls back to the field's default, while a number out of range
    // follows the field's own rule: RecvStrSel=abc gives 0 but RecvStrSel=3 gives 2, and Power=abc
    // gives 2 but Power=4 gives -1. A number may also carry a "$" prefix.
    const Case cases[] = {
        {"SearchSel=0", "Hamlog", searchSel, 0},
        {"SearchSel=1", "Hamlog", searchSel, 1},
        {"SearchSel=-1", "Hamlog", searchSel, 2},
        {"SearchSel=abc", "Hamlog", searchSel, 2},
        {"SearchSel=", "Hamlog", searchSel, 2},
        {"RecvStrSel=1", "Hamlog", recvStrSel, 1},
        {"RecvStrSel=3", "Hamlog", recvStrSel, 2},
        {"RecvStrSel=abc", "Hamlog", recvStrSel, 0},
        {"RecvStrSel=", "Hamlog", recvStrSel, 0},
        {"SendStrSel=0", "Hamlog", sendStrSel, 0},
        {"SendStrSel=abc", "Hamlog", sendStrSel, 2},
        {"Power=0", "zLog", power, 0},
        {"Power=3", "zLog", power, 3},
        {"Power=4", "zLog", power, -1},
        {"Power=-1", "zLog", power, -1},
        {"Power=abc", "zLog", power, 2},
        {"Power=", "zLog", power, 2},
        {"Power=$1", "zLog", power, 1},
    };
    // Each row replaces the file, so no key from an earlier row can influence the result.
    for (const auto& c : cases) {
        WriteBytes(File(), "[" + c.section + "]\r\n" + c.line + "\r\n");
        EXPECT_EQ(c.field(Loaded()), c.expected) << c.line;
    }

    // RecvNumOnly defaults to false, AutoFilename to the current check.
    WriteBytes(File(), "[Hamlog]\r\nRecvNumOnly=abc\r\n[zLog]\r\nAutoFilename=abc\r\n");
    // Both checks start as true, which tells the two defaults apart: one must be reset and the
    // other kept. Loaded() cannot serve, since it starts from the design values.
    WindowSettings checked = Design();
    checked.inputs.RecvNumOnly = true;
    checked.inputs.AutoFilename = true;
    LoadSettings(path_, checked);
    EXPECT_FALSE(checked.inputs.RecvNumOnly);
    EXPECT_TRUE(checked.inputs.AutoFilename);
}

TEST_F(WindowSettingsTest, SavedValuesLoadBackIncludingShiftJis) {
    WindowSettings values = Design();
    values.PosX = -1200;
    values.PosY = 0x7FFF;
    ConversionSettings& in = values.inputs;
    in.RecordStart = "12";
    // The design value is 99999999, so an empty text that was dropped on saving or loading would
    // show.
    in.RecordEnd = "";
    in.SearchSel = 0;
    in.SearchWord = ToSjis("表ソ能 コンテスト");  // second bytes "\" included
    in.RecvStrSel = 2;
    in.RecvNumOnly = true;
    in.SendStrSel = 1;
    // Quotes inside a value must come back as they are.
    in.SendFix = "5\"9'";
    in.OutputFilename = ToSjis(folder_.path().string() + "/ログ/2024_ALL JA.ZLO");
    in.MyCall = "JA1ABC/1";
    in.Power = 3;
    in.TxNumber = "12";
    // Holds characters with a meaning in the file format: "=", ";" and brackets. Within a value
    // they are plain text.
    in.Memo = ToSjis("ﾒﾓ = a;b [x]");
    in.AutoFilename = true;
    SaveSettings(path_, values);

    EXPECT_TRUE(HasLine(ReadBytes(File()), "SearchWord=" + in.SearchWord));
    EXPECT_EQ(Loaded(), values);

    // Saving again over the file changes nothing.
    const std::string first = ReadBytes(File());
    SaveSettings(path_, values);
    EXPECT_EQ(ReadBytes(File()), first);
}

TEST_F(WindowSettingsTest, ReadOnlyFileStopsTheSaveUntilWritableAgain) {
    WriteBytes(File(), "[Window]\r\nPosX=1\r\n");
    // Without this the save would simply succeed and the checks below would mean nothing, so the
    // test stops here if the file cannot be protected.
    ASSERT_TRUE(folder_.MakeUnwritable(File()));
    try {
        SaveSettings(path_, Design());
        FAIL() << "the save went through";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.message().kind, MessageKind::SettingsNotWritten);
        // The save was given a code page 932 path, but the message carries the native one, ready
        // for display.
        EXPECT_EQ(error.message().path, File().string());
        EXPECT_TRUE(Japanese(error.message()).starts_with(File().string() + " に書き込めません"));
    }
    EXPECT_EQ(ReadBytes(File()), "[Window]\r\nPosX=1\r\n");

    // Must come before the second save, which shows that the earlier failure left nothing behind
    // that blocks a later one.
    folder_.MakeWritable(File());
    SaveSettings(path_, Design());
    EXPECT_EQ(Loaded(), Design());
}

// A save that fails while the new file is being written, here because the
// file outgrows what the disk or the process may hold, leaves the old file
// whole and no temporary file behind.
TEST_F(WindowSettingsTest, FailedSaveLeavesTheOldFileWhole) {
    enum class Block { FileSizeLimit, FullDisk };
    const struct {
        const char* what;
        Block block;
    } cases[] = {
        {"file size limit", Block::FileSizeLimit},
        {"full disk", Block::FullDisk},
    };
    // 3022 bytes in total. The long comment line has to be carried over into the new file, so that
    // file is larger than the old one by the keys it gains.
    const std::string old = "[Window]\r\nPosX=1\r\n; " + std::string(3000, 'x') + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each row, so leftovers of one failure cannot hide in the list of
        // entries of the next.
        TempFolder local;
        const auto folder = local.path();
        // Set in one row only. The old file is written and the entries are listed before either
        // block takes effect, so the setup itself cannot fail from it.
        std::optional<testing::FileSizeLimit> limit;
        testing::FailingWrites disk;
        const auto file = folder / "VARDIN.ini";
        WriteBytes(file, old);
        const auto entries = testing::Entries(folder);
        if (c.block == Block::FileSizeLimit) {
            // With 3022 bytes this allows 3122: the old file fits, the new one fails partway.
            limit.emplace(old.size() + 100);  // the new file is larger by far
        } else {
            // The first 100 bytes are still stored, so the save fails after a partial write and
            // not at its start.
            disk.SetRoom(100);  // no room for a copy of the file
        }

        EXPECT_THROW(SaveSettings(Utf8ToSjis(file.string()).value(), Design(), disk),
                     SettingsWriteError);

        // The limit holds for the whole process, so it is lifted before the checks, whose reports
        // may go to a file too.
        limit.reset();
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(testing::Entries(folder), entries);
    }
}

}  // namespace
}  // namespace vardin
