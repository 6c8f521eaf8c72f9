/*
 * Checks ProfileFile against real files in a temporary folder, reading and writing through its
 * public calls and comparing raw bytes. The read tests store a text, ask for one section and key,
 * and use a default that tells "not found" from "found". The write tests go through the Write
 * helper or Update, then look at the bytes, the folder's entries and, where it matters, the mode
 * and inode. Failures are made with unwritable files and folders, odd paths, and a FailingWrites
 * disk handed to ProfileFile. A failed write must leave the old bytes and entries in place.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "messages/japanese.h"
#include "settings/profile_text.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

using testing::Entries;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using namespace std::string_literals;

// Paths and names in the tests are UTF-8 literals while ProfileFile takes Shift-JIS, so they pass
// through here. The result is taken with value(), so use it only for texts that have a Shift-JIS
// form; bytes outside the code page have to be appended afterwards.
SjisString ToSjis(std::string_view utf8) {
    return Utf8ToSjis(utf8).value();
}

// One value saved, the file read and written whole around it.
void Write(ProfileFile file, std::string_view section, std::string_view key,
           std::string_view value) {
    // The file is taken by value, so callers may pass a temporary. The tests count on the copy
    // using the same path, and the same disk where one was given, because they read back through
    // their own object afterwards.
    file.Update([&](ProfileText& ini) { ini.Set(section, key, value); });
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder. The
// settings file does not exist until a test writes it, and some tests depend on that.
class ProfileFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.path() / "VARDIN.ini"; }
    // Builds a new object on each call, so a loop that rewrites the file between cases cannot get
    // an answer that an earlier object remembered.
    ProfileFile Profile() const { return ProfileFile(ToSjis(File().string())); }

    TempFolder folder_;
};

// One stored text and one question about it. The default "DEF" differs from the empty string on
// purpose: "Memo=" must give "", while a missing key must give "DEF".
struct ReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;  // default is "DEF"
};

TEST_F(ProfileFileTest, ReadStringFindsValuesAsStored) {
    const std::string sjisSo = "\x83\x5C";  // "ソ": its second byte is "\"
    // The search does not stop at the first matching section. In "repeated section" the first
    // [zLog] holds only A, so the search goes on to the second and finds 2. In "key of the next
    // section" the key stands under [Hamlog] only, so the answer stays "DEF". Quotes come off as
    // one matching pair after the outer blanks are dropped, which is why blanks inside the quotes
    // survive.
    const ReadCase cases[] = {
        {"plain", "[zLog]\r\nMemo=abc\r\n", "zLog", "Memo", "abc"},
        {"section case", "[ZLOG]\r\nMemo=abc\r\n", "zLog", "Memo", "abc"},
        {"key case", "[zLog]\r\nmEMO=abc\r\n", "zLog", "Memo", "abc"},
        {"LF only", "[a]\nx=1\n[zLog]\nMemo=abc\n", "zLog", "Memo", "abc"},
        {"no final line break", "[zLog]\r\nMemo=abc", "zLog", "Memo", "abc"},
        {"blanks around value", "[zLog]\r\nMemo=  abc \t \r\n", "zLog", "Memo", "abc"},
        {"blanks inside kept", "[zLog]\r\nMemo= a  b \r\n", "zLog", "Memo", "a  b"},
        {"blanks around names", "  [ zLog ]  \r\n  Memo  = abc\r\n", "zLog", "Memo", "abc"},
        {"double quotes", "[zLog]\r\nMemo=\" abc \"\r\n", "zLog", "Memo", " abc "},
        {"single quotes", "[zLog]\r\nMemo='abc'\r\n", "zLog", "Memo", "abc"},
        {"one pair only", "[zLog]\r\nMemo=\"\"abc\"\"\r\n", "zLog", "Memo", "\"abc\""},
        {"unmatched quotes kept", "[zLog]\r\nMemo=\"abc'\r\n", "zLog", "Memo", "\"abc'"},
        {"lone quote kept", "[zLog]\r\nMemo=\"\r\n", "zLog", "Memo", "\""},
        {"quoted empty", "[zLog]\r\nMemo=\"\"\r\n", "zLog", "Memo", ""},
        {"present but empty", "[zLog]\r\nMemo=\r\n", "zLog", "Memo", ""},
        {"equals in value", "[zLog]\r\nMemo=a=b\r\n", "zLog", "Memo", "a=b"},
        {"first of two keys", "[zLog]\r\nMemo=1\r\nMemo=2\r\n", "zLog", "Memo", "1"},
        {"repeated section", "[zLog]\r\nA=1\r\n[x]\r\n[zLog]\r\nMemo=2\r\n", "zLog", "Memo", "2"},
        {"missing key", "[zLog]\r\nPower=1\r\n", "zLog", "Memo", "DEF"},
        {"missing section", "[Hamlog]\r\nMemo=abc\r\n", "zLog", "Memo", "DEF"},
        {"key of the next section", "[zLog]\r\n[Hamlog]\r\nMemo=abc\r\n", "zLog", "Memo", "DEF"},
        {"key before any section", "Memo=abc\r\n[zLog]\r\n", "zLog", "Memo", "DEF"},
        {"comment", "[zLog]\r\n;Memo=abc\r\n", "zLog", "Memo", "DEF"},
        {"line without equals", "[zLog]\r\nMemo\r\n", "zLog", "Memo", "DEF"},
        {"empty file", "", "zLog", "Memo", "DEF"},
        {"Shift-JIS value", "[zLog]\r\nMemo=" + sjisSo + "\r\n", "zLog", "Memo", sjisSo},
        {"Shift-JIS names", "[\x83\x41]\r\n\x83\x5C=1\r\n", "\x83\x41", sjisSo, "1"},
        // "ゾ" ends in byte "]", which must not close the section name.
        {"second byte ]", "[\x83\x5D]\r\nK=1\r\n", "\x83\x5D", "K", "1"},
        // Folding the second byte 'a' of "ヂ" would make it "ア".
        {"second byte not folded", "[\x83\x61]\r\nMemo=1\r\n", "\x83\x41", "Memo", "DEF"},
        // A text ends at a NUL, as the C string it is in the format's own readers.
        {"NUL byte in file", "[zLog]\r\nMemo=a\0b\r\n"s, "zLog", "Memo", "a"},
        {"NUL after quotes", "[zLog]\r\nMemo=\"a b\" \0x\r\n"s, "zLog", "Memo", "a b"},
        {"NUL first", "[zLog]\r\nMemo=\0abc\r\n"s, "zLog", "Memo", ""},
    };
    // The cases share one path, each replacing the text of the one before, so the name streamed
    // into the check is what tells which text failed.
    for (const auto& c : cases) {
        WriteBytes(File(), c.file);
        EXPECT_EQ(Profile().Read().ReadString(c.section, c.key, "DEF"), c.expected) << c.what;
    }
}

// The limit counts the bytes of the value after its quotes are gone: a quoted text of 2049 bytes
// still gives all 2047 inside it.
TEST_F(ProfileFileTest, ReadStringGivesAtMost2047Bytes) {
    struct Case {
        const char* what;
        std::string value;
        std::string expected;
    };
    const std::string a2047(2047, 'a');
    // In the last case the value is 2046 + 2 = 2048 bytes. A plain cut at 2047 would keep the lead
    // byte 0x83 alone, so the whole character goes and 2046 bytes remain.
    const Case cases[] = {
        {"exactly 2047", a2047, a2047},
        {"longer", std::string(5000, 'b'), std::string(2047, 'b')},
        {"quotes dropped before the cut", "\"" + a2047 + "\"", a2047},
        // A double-byte character across the limit is not cut in half.
        {"lead byte at the limit", std::string(2046, 'c') + "\x83\x5C", std::string(2046, 'c')},
    };
    for (const auto& c : cases) {
        WriteBytes(File(), "[S]\r\nK=" + c.value + "\r\nNext=1\r\n");
        EXPECT_EQ(Profile().Read().ReadString("S", "K", ""), c.expected) << c.what;
        // The key after the long line must still be found. A reader that took the line in pieces
        // of limited size could mistake the rest of it for a line of its own.
        EXPECT_EQ(Profile().Read().ReadInteger("S", "Next", 0), 1) << c.what;
    }
}

// The whole value must be a number, apart from outer blanks and one pair of quotes; a valid start
// such as "12abc" is not enough. The default 77 is not the result of a valid case, so getting 77
// means that the text was refused.
TEST_F(ProfileFileTest, ReadIntegerTakesWholeTextNumbersOnly) {
    struct Case {
        std::string value;
        std::int32_t expected;  // default is 77
    };
    // Decimal and hexadecimal have different ranges. Decimal must fit a signed 32-bit integer, so
    // 2147483648 gives the default. Hexadecimal may fill all 32 bits, so $FFFFFFFF becomes -1, but
    // 0x100000000 needs a 33rd bit and is refused. Leading zeros do not count towards overflow,
    // and a sign goes before the prefix, as in -$10.
    const Case cases[] = {
        {"12", 12},
        {"-12", -12},
        {"+7", 7},
        {"007", 7},
        {"  12  ", 12},
        {"'12'", 12},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FF", 255},
        {"$7FFFFFFF", INT_MAX},
        {"$FFFFFFFF", -1},  // the 32-bit pattern
        {"-$10", -16},
        {"-0x10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"000000000000000000012", 12},
        // not numbers: the default
        {"2147483648", 77},
        {"-2147483649", 77},
        {"99999999999999999999", 77},
        {"0x100000000", 77},
        {"12abc", 77},
        {"abc", 77},
        {"", 77},
        {"-", 77},
        {"+", 77},
        {"0x", 77},
        {"$", 77},
        {"0x1G", 77},
        {"1 2", 77},
        {"12.0", 77},
        {"1e3", 77},
        {"--1", 77},
        {"x10", 77},
    };
    for (const auto& c : cases) {
        WriteBytes(File(), "[S]\r\nK=" + c.value + "\r\n");
        EXPECT_EQ(Profile().Read().ReadInteger("S", "K", 77), c.expected) << "K=" << c.value;
    }
    // A missing file must give the same default as a text that is not a number.
    std::filesystem::remove(File());
    EXPECT_EQ(Profile().Read().ReadInteger("S", "K", 77), 77);
}

// Follows the integer rules and then compares with zero, so the word "true" is not a number and
// gives the default.
TEST_F(ProfileFileTest, ReadBoolIsAnyNonZeroNumber) {
    struct Case {
        std::string value;
        bool defaultValue;
        bool expected;
    };
    // Each numeric case has a default opposite to its expected result, so a reader that merely
    // returned the default would fail. "abc" appears with both defaults to show that the default
    // comes back unchanged.
    const Case cases[] = {
        {"1", false, true},    {"5", false, true},  {"-1", false, true},
        {"0", true, false},    {"$0", true, false}, {"abc", true, true},
        {"abc", false, false}, {"", true, true},    {"true", false, false},
    };
    for (const auto& c : cases) {
        WriteBytes(File(), "[S]\r\nK=" + c.value + "\r\n");
        EXPECT_EQ(Profile().Read().ReadBool("S", "K", c.defaultValue), c.expected)
            << "K=" << c.value;
    }
}

TEST_F(ProfileFileTest, ReadingNeverCreatesTheFile) {
    // Here the parent folder is missing too, so both the folder and the file would have to be
    // created; the check on the entries below covers both.
    const ProfileFile missingFolder(ToSjis((folder_.path() / "no" / "VARDIN.ini").string()));
    EXPECT_EQ(missingFolder.Read().ReadString("S", "K", "d"), "d");
    EXPECT_EQ(Profile().Read().ReadString("S", "K", "d"), "d");
    EXPECT_EQ(Profile().Read().ReadInteger("S", "K", 3), 3);
    EXPECT_TRUE(Profile().Read().ReadBool("S", "K", true));
    EXPECT_TRUE(folder_.Entries().empty());

    // A folder where the file should be, and a path that is not code page 932.
    std::filesystem::create_directory(File());
    EXPECT_EQ(Profile().Read().ReadString("S", "K", "d"), "d");
    // The two bytes are appended after the conversion because ToSjis starts from UTF-8 and cannot
    // produce a pair that code page 932 does not have. Reading through such a path must give the
    // default, not an exception.
    EXPECT_EQ(
        ProfileFile(ToSjis(folder_.path().string()) + "/\x85\x40").Read().ReadString("S", "K", "d"),
        "d");
}

// The file before and after one write. The result is compared byte for byte, so line endings,
// comments and blank lines count as much as the value.
struct WriteCase {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

// The line that is written comes out as key=value with CRLF and without its leading blanks,
// keeping the key's old spelling. Other lines keep their own endings, so a file with LF lines
// becomes mixed, as in "[S]\nK=9\r\nL=2\n". A line without a break gets one only when something is
// added after it.
TEST_F(ProfileFileTest, WriteStringChangesOnlyItsOwnLine) {
    // A new key goes after the last line of its section that is not blank, so in the [S] and [T]
    // case it lands below "; note" and the blank line still parts the two sections. A new section
    // is parted from earlier text by one blank line, and none is added where one already stands or
    // the file is empty. A CR and LF inside a value turn into two blanks, since otherwise "[X]"
    // would start a line and open a section.
    const WriteCase cases[] = {
        {"create the file", std::nullopt, "zLog", "Memo", "abc", "[zLog]\r\nMemo=abc\r\n"},
        {"replace in place", "; mine\r\n[zLog]\r\nA=1\r\nMemo=old\r\nB=2\n\r\n; tail",  //
         "zLog", "Memo", "new", "; mine\r\n[zLog]\r\nA=1\r\nMemo=new\r\nB=2\n\r\n; tail"},
        {"replace keeps the key's spelling", "[ZLOG]\r\n  mEmO = old \r\n", "zLog", "Memo", "x",
         "[ZLOG]\r\nmEmO=x\r\n"},
        {"replace a LF-only line", "[S]\nK=1\nL=2\n", "S", "K", "9", "[S]\nK=9\r\nL=2\n"},
        {"replace the last line without a break", "[S]\r\nK=1", "S", "K", "9", "[S]\r\nK=9\r\n"},
        {"replace the first of two", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "9",
         "[S]\r\nK=9\r\nK=2\r\n"},
        {"add key at the end of its section", "[S]\r\nA=1\r\n; note\r\n\r\n[T]\r\nA=2\r\n", "S",
         "K", "v", "[S]\r\nA=1\r\n; note\r\nK=v\r\n\r\n[T]\r\nA=2\r\n"},
        {"add key to an empty section", "[S]\r\n[T]\r\n", "S", "K", "v", "[S]\r\nK=v\r\n[T]\r\n"},
        {"add key after a line without a break", "[S]\r\nA=1", "S", "K", "v",
         "[S]\r\nA=1\r\nK=v\r\n"},
        {"a commented key is not the key", "[S]\r\n;K=1\r\n", "S", "K", "v",
         "[S]\r\n;K=1\r\nK=v\r\n"},
        {"add section at the end", "[S]\r\nA=1\r\n", "T", "K", "v",
         "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
        {"add section after a blank line", "[S]\r\nA=1\r\n\r\n", "T", "K", "v",
         "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
        {"add section after a line without a break", "[S]\r\nA=1", "T", "K", "v",
         "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
        {"add key after a CR that ends the text", "[S]\r\n;x\r", "S", "K", "v",
         "[S]\r\n;x\r\r\nK=v\r\n"},
        {"add section to an empty file", "", "T", "K", "v", "[T]\r\nK=v\r\n"},
        {"value written as given", "", "T", "K", "  'a b'  ", "[T]\r\nK=  'a b'  \r\n"},
        {"a line break in a value stays on its line", "", "T", "K", "a\r\n[X]",
         "[T]\r\nK=a  [X]\r\n"},
    };
    for (const auto& c : cases) {
        // The file from the case before must go first, otherwise the case without a file would
        // start from old content.
        std::filesystem::remove(File());
        if (c.before) {
            WriteBytes(File(), *c.before);
        }
        ProfileFile profile = Profile();
        Write(profile, c.section, c.key, c.value);
        EXPECT_EQ(ReadBytes(File()), c.after) << c.what;
        // Nothing but the settings file may remain, so a temporary file left behind by a write
        // would fail here.
        EXPECT_EQ(folder_.Entries(), std::set<std::string>{"VARDIN.ini"}) << c.what;
    }
}

TEST_F(ProfileFileTest, WrittenValuesReadBack) {
    ProfileFile profile = Profile();
    // Several values go into one Update, so they reach the file in a single write, and later calls
    // see the sections that earlier ones made.
    profile.Update([](ProfileText& ini) {
        // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot
        // be spelled as a negated int literal.
        ini.SetInteger("S", "Int", -2147483647 - 1);
        ini.SetInteger("S", "Small", -1);
        ini.SetBool("S", "Yes", true);
        ini.SetBool("S", "No", false);
        ini.Set("T", "Text", "\x95\x5C\x83\x5C");  // "表ソ"
    });
    // The bytes are checked before the values are read back, because a writer and a reader sharing
    // the same mistake would still agree with each other. Both characters of the text end in 0x5C,
    // which must be stored as it is and not doubled as an escape.
    EXPECT_EQ(ReadBytes(File()),
              "[S]\r\nInt=-2147483648\r\nSmall=-1\r\nYes=1\r\nNo=0\r\n\r\n[T]\r\n"
              "Text=\x95\x5C\x83\x5C\r\n");
    EXPECT_EQ(profile.Read().ReadInteger("S", "Int", 0), INT_MIN);
    EXPECT_EQ(profile.Read().ReadInteger("S", "Small", 0), -1);
    EXPECT_TRUE(profile.Read().ReadBool("S", "Yes", false));
    EXPECT_FALSE(profile.Read().ReadBool("S", "No", true));
    EXPECT_EQ(profile.Read().ReadString("T", "Text", ""), "\x95\x5C\x83\x5C");
}

TEST_F(ProfileFileTest, WriteKeepsModeAndSymbolicLink) {
    const auto target = folder_.path() / "real.ini";
    WriteBytes(target, "[S]\r\nK=1\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The link's target is relative and is resolved from the folder that holds the link, so it
    // names the real.ini beside it.
    std::filesystem::create_symlink("real.ini", File());

    Write(Profile(), "S", "K", "2");

    // Renaming a new file onto the link's own path would leave a regular file there and real.ini
    // unchanged. The write has to reach the target and keep the link.
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(ReadBytes(target), "[S]\r\nK=2\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and leaves only the permission and special
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"VARDIN.ini", "real.ini"}));
}

// Every way a write can fail: SettingsWriteError with "<path> に書き込めません",
// the path as the user knows it (UTF-8, "?" for what code page 932 cannot
// hold), and the folder and any old file exactly as they were.
TEST_F(ProfileFileTest, FailedWriteRaisesTheMessageAndChangesNothing) {
    // The first four kinds come from the file system or the path itself. The last two are played
    // by the FailingWrites disk, which can run out of room with or without reporting an error.
    enum class Block {
        ReadOnlyFile,
        ReadOnlyFolder,
        MissingFolder,
        NotCodePage932,
        FullDisk,
        WritesNothing
    };
    struct Case {
        const char* what;
        Block block;
    };
    const Case cases[] = {
        {"read-only file in a folder with a Japanese name", Block::ReadOnlyFile},
        {"first write into a folder that takes no file", Block::ReadOnlyFolder},
        {"missing folder", Block::MissingFolder},
        {"path that is not code page 932", Block::NotCodePage932},
        {"full disk", Block::FullDisk},
        {"disk that stores nothing and says no error", Block::WritesNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so permissions taken away in one cannot affect the next.
        TempFolder local;
        const auto japanese = local.path() / "設定ソ";
        std::filesystem::create_directory(japanese);
        // The folder whose entries are compared before and after. It is usually the Japanese one,
        // but a case may move it when that folder is not where a change would show.
        auto folder = japanese;
        SjisString sjisPath = ToSjis((japanese / "VARDIN.ini").string());
        // The path expected in the message, in UTF-8, kept apart from the Shift-JIS path given to
        // ProfileFile because the two differ when the path cannot be converted.
        std::string shown = (japanese / "VARDIN.ini").string();
        // The old content of the file, or nullopt in the cases that start without one; the checks
        // after the failed write depend on which it is.
        std::optional<std::string> before = "[S]\r\nK=1\r\n";
        testing::FailingWrites disk;
        switch (c.block) {
            // Only the file is unwritable and its folder still takes new files. Being able to
            // rename a new file over it must not count as permission to change it.
            case Block::ReadOnlyFile:
                WriteBytes(japanese / "VARDIN.ini", *before);
                ASSERT_TRUE(local.MakeUnwritable(japanese / "VARDIN.ini"));
                break;
            case Block::ReadOnlyFolder:
                before.reset();
                ASSERT_TRUE(local.MakeUnwritable(japanese));
                break;
            case Block::MissingFolder:
                before.reset();
                // Moved up to the parent, where a "none" folder created by the write would appear
                // as a new entry.
                folder = local.path();
                sjisPath = ToSjis((local.path() / "none" / "VARDIN.ini").string());
                shown = (local.path() / "none" / "VARDIN.ini").string();
                break;
            case Block::NotCodePage932:
                before.reset();
                sjisPath = ToSjis(japanese.string()) + "/\x85\x40.ini";
                // The two bytes 0x85 0x40 are shown as a single "?", not one for each byte.
                shown = japanese.string() + "/?.ini";
                break;
            case Block::FullDisk:
                *before = "[S]\r\nK=1\r\n" + std::string(3000, ';') + "\r\n";
                WriteBytes(japanese / "VARDIN.ini", *before);
                disk.SetRoom(100);  // no room for a copy of the file
                break;
            case Block::WritesNothing:
                WriteBytes(japanese / "VARDIN.ini", *before);
                // With no room and an error of 0, a write stores nothing and gives no reason. It
                // must still end as a failure, or the old settings could be replaced by an empty
                // file.
                disk.SetRoom(0);
                disk.SetError(0);
                break;
        }
        // Taken after the switch has set up its case, so only changes made by the write itself can
        // show up.
        const std::set<std::string> entriesBefore = Entries(folder);

        ProfileFile profile(sjisPath, disk);
        try {
            Write(profile, "S", "K", "2");
            // Records the failure without leaving the test, so the checks on the folder and the
            // old file still run.
            ADD_FAILURE() << "the write went through";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(error.message().kind, MessageKind::SettingsNotWritten);
            EXPECT_EQ(error.message().path, shown);
            // Only the start is compared, because a cause may follow the path and the sentence.
            EXPECT_TRUE(Japanese(error.message()).starts_with(shown + " に書き込めません"));
            // ENOSPC is expected even where the disk reported error 0: a write that makes no
            // progress is treated as a full disk.
            if (c.block == Block::FullDisk || c.block == Block::WritesNothing) {
                EXPECT_EQ(error.cause(), ENOSPC);
            }
        }
        disk.SetRoom(testing::FailingWrites::kUnlimited);
        EXPECT_EQ(Entries(folder), entriesBefore);
        if (before) {
            EXPECT_EQ(ReadBytes(folder / "VARDIN.ini"), *before);
            EXPECT_EQ(profile.Read().ReadString("S", "K", ""), "1");
        }
        if (c.block == Block::ReadOnlyFile) {
            // Writable again: the same write goes through.
            local.MakeWritable(japanese / "VARDIN.ini");
            // The same object is used again, which shows that a failed write does not leave it
            // unable to save.
            Write(profile, "S", "K", "2");
            EXPECT_EQ(profile.Read().ReadString("S", "K", ""), "2");
        }
    }
}

// A folder that takes no new file (no temporary file, no rename) holding a
// writable file: the file is written in place, cut to its new length, and
// stays the same file with the same mode.
TEST_F(ProfileFileTest, WritesInPlaceWhenTheFolderTakesNoNewFile) {
    const auto locked = folder_.path() / "locked";
    std::filesystem::create_directory(locked);
    const auto file = locked / "VARDIN.ini";
    // The long value makes the first write shorten the file. Without cutting it to the new length,
    // old bytes would remain after the new end. The second write then makes it longer again.
    WriteBytes(file, "[S]\r\nK=" + std::string(100, 'x') + "\r\n; note\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // Locked only once the file is there with its mode and inode recorded, since nothing new can
    // be created in the folder afterwards.
    ASSERT_TRUE(folder_.MakeUnwritable(locked));
    ProfileFile profile(ToSjis(file.string()));

    Write(profile, "S", "K", "2");
    Write(profile, "T", "New", "3");

    EXPECT_EQ(ReadBytes(file), "[S]\r\nK=2\r\n; note\r\n\r\n[T]\r\nNew=3\r\n");
    EXPECT_EQ(Entries(locked), std::set<std::string>{"VARDIN.ini"});
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // An equal inode number shows that the content was changed in the existing file and that no
    // new file was renamed over it.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0604u);

    // Neither folder nor file writable: the error, and the file as it was.
    const std::string kept = ReadBytes(file);
    folder_.MakeWritable(locked);
    ASSERT_TRUE(folder_.MakeUnwritable(file));
    ASSERT_TRUE(folder_.MakeUnwritable(locked));
    // With the folder closed to new files and the file closed to writing, neither way is left. The
    // bytes are compared afterwards because an attempt in place must not have cut the file first.
    EXPECT_THROW(Write(profile, "S", "K", "4"), SettingsWriteError);
    EXPECT_EQ(ReadBytes(file), kept);
}

}  // namespace
}  // namespace vardin
