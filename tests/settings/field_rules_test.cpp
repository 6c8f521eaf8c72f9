// The rules of the window's text boxes, as the window and vardin-convert
// both read them, and how a settings file's bytes are taken.
#include "settings/field_rules.h"
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/profile_file.h"
#include "support/temp_folder.h"

namespace vardin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

TEST(FieldRulesTest, RefuseWhatTheBoxWouldNotTake) {
    const struct {
        const char* field;  // the setting's key
        std::string value;  // code page 932
        std::optional<FieldRefusal> refusal;
    } cases[] = {
        {"MyCall", "JA1ABC/PORTA", std::nullopt},  // 12 bytes
        {"MyCall", "JA1ABC/PORTAB", FieldRefusal::TooLong},
        {"Memo", std::string(34, 'a') + "\x82\xA0", FieldRefusal::TooLong},  // 36 bytes
        {"SendFix", std::string(20, '9'), std::nullopt},
        {"ContestName", "A\\B", FieldRefusal::ForbiddenCharacter},
        // The second byte of a double-byte character is not the "\" it looks like.
        {"ContestName", "\x83\x5C", std::nullopt},  // ソ
        {"RecvTop", "99", std::nullopt},
        {"RecvTop", "0", FieldRefusal::NotANumber},
        {"SendCols", "100", FieldRefusal::NotANumber},
        {"TxNumber", "15", std::nullopt},
        {"TxNumber", "16", FieldRefusal::NotANumber},
        {"RecordEnd", "99999999", std::nullopt},
        {"RecordStart", "1a", FieldRefusal::NotANumber},
        {"RecordStart", "", FieldRefusal::NotANumber},
        {"SearchWord", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CheckField(RuleOf(c.field), c.value), c.refusal);
    }
    EXPECT_EQ(Typed(RuleOf("MyCall"), "ja1abc/\x82\x81"), "JA1ABC/\x82\x81");  // ａ stays
    EXPECT_EQ(Typed(RuleOf("Memo"), "abc"), "abc");
}

// Settings are read whole or refused naming the line: a byte-order mark says
// UTF-8; without one, UTF-8 wins where both readings hold, and a file neither
// reading takes whole is refused in the one that goes further. The lines
// that read whole are kept; a bad key line is left out, a bad section line
// stays so that its keys never count as the section's before.
TEST(ProfileBytesTest, TakenWholeInTheirEncodingOrRefusedNamingTheLine) {
    const std::string te = "\xE3\x83\x86";  // テ in UTF-8
    const std::string sjisTe = "\x83\x65";
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
        int badLine;
        std::string sjis;
        std::string keptLossily;  // the text a save starts from, when it differs
    } cases[] = {
        {"UTF-8 with LF lines", "W=\xEF\xBD\xBA\xEF\xBE\x9D\n", true, 0, "W=\xBA\xDD\n", {}},  // ｺﾝ
        {"with a byte-order mark", "\xEF\xBB\xBFW=x\r\n", true, 0, "W=x\r\n", {}},
        {"ASCII alone", "W=x\r\n", false, 0, "W=x\r\n", {}},
        {"Shift-JIS half-width", "W=\xBA\xDD\r\n", false, 0, "W=\xBA\xDD\r\n", {}},
        {"Shift-JIS double-byte", "W=\x83\x52\x83\x93\r\n", false, 0, "W=\x83\x52\x83\x93\r\n", {}},
        // あい in UTF-8 is also valid Shift-JIS byte by byte.
        {"valid both ways",
         "W=\xE3\x81\x82\xE3\x81\x84\r\n",
         true,
         0,
         "W=\x82\xA0\x82\xA2\r\n",
         {}},
        {"mark and a byte that is not UTF-8",
         "\xEF\xBB\xBF[zLog]\r\nMyCall=JA1ZZZ\r\nContestName=" + te +
             "\xFF\r\n[Hamlog]\r\nSendFix=5\r\n",
         true, 3, "[zLog]\r\nMyCall=JA1ZZZ\r\n\n[Hamlog]\r\nSendFix=5\r\n",
         "[zLog]\r\nMyCall=JA1ZZZ\r\nContestName=" + sjisTe + "?\r\n[Hamlog]\r\nSendFix=5\r\n"},
        {"mark and a bad section line",
         "\xEF\xBB\xBF[Hamlog]\nSendFix=5\n[zLog\xC3]\nSendFix=6\n",
         true,
         3,
         "[Hamlog]\nSendFix=5\n[zLog?]\nSendFix=6\n",
         {}},
        // A mark says UTF-8 even where Shift-JIS would read the byte.
        {"mark and Shift-JIS", "\xEF\xBB\xBFW=1\nX=\x83\x65\n", true, 2, "W=1\n\n", "W=1\nX=?e\n"},
        {"no mark, UTF-8 with a bad byte", "[zLog]\nContestName=" + te + "\nMemo=a\xFF\n", true, 3,
         "[zLog]\nContestName=" + sjisTe + "\n\n", "[zLog]\nContestName=" + sjisTe + "\nMemo=a?\n"},
        {"no mark, Shift-JIS with a bad byte", "[zLog]\nContestName=" + sjisTe + "\nMemo=a\x80\n",
         false, 3, "[zLog]\nContestName=" + sjisTe + "\n\n",
         "[zLog]\nContestName=" + sjisTe + "\nMemo=a\x80\n"},
        {"bad byte on the last line, no line break", "W=" + te + "\nX=\xFF", true, 2,
         "W=" + sjisTe + "\n", "W=" + sjisTe + "\nX=?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileBytes read = ProfileBytesAsSjis(c.bytes);
        EXPECT_EQ(read.text, c.sjis);
        EXPECT_EQ(read.utf8, c.utf8);
        EXPECT_EQ(read.badLine, c.badLine);
        EXPECT_EQ(ProfileBytesAsSjis(c.bytes, BadLines::KeptLossily).text,
                  c.keptLossily.empty() ? c.sjis : c.keptLossily);
    }
}

TEST(ProfileReadTest, SaysWhatItFound) {
    TempFolder folder;
    WriteBytes(folder / "huge.ini", "");
    std::filesystem::resize_file(folder / "huge.ini", (1 << 20) + 1);
    WriteBytes(folder / "limit.ini", std::string(1 << 20, ';'));
    const struct {
        std::string path;
        ProfileRead::Status status;
        std::int64_t size;
    } cases[] = {
        {folder / "none.ini", ProfileRead::Status::Missing, 0},
        {folder.path().string(), ProfileRead::Status::NotRegular, 0},
        {"/dev/zero", ProfileRead::Status::NotRegular, 0},
        {folder / "huge.ini", ProfileRead::Status::TooLarge, (1 << 20) + 1},
        {folder / "limit.ini", ProfileRead::Status::Read, 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProfileRead read = ProfileFile(c.path).ReadFile();
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.size, c.size);
    }
    // Nor is a file that large taken in to be saved over.
    EXPECT_THROW(ProfileFile(folder / "huge.ini").Update([](ProfileText& ini) {
        ini.Set("zLog", "Memo", "x");
    }),
                 SettingsWriteError);
    EXPECT_EQ(std::filesystem::file_size(folder / "huge.ini"), (1u << 20) + 1);
}

}  // namespace
}  // namespace vardin
