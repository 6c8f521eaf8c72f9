// The built program writes the bytes the window writes for the same settings:
// each side's file against an in-process run of the conversion with the
// settings the window would hand it, written out here value by value.
#include <gtest/gtest.h>

#include "convert/conversion_run.h"
#include "formats/hamlog50_library.h"
#include "messages/japanese.h"
#include "program.h"
#include "support/zlo_fields.h"
#include "text/codepage.h"

namespace vardin::testing {
namespace {

SjisString Sjis(const std::string& utf8) {
    return *Utf8ToSjis(utf8);
}

// The window once the user pressed convert: the settings as its controls
// hold them, the save dialog confirming `output`, and the overwrite question
// answered yes.
class WindowStub final : public ConversionWindow {
public:
    WindowStub(ConversionSettings settings, SjisString output)
        : settings_(std::move(settings)), output_(std::move(output)) {}

    Utf8String status;
    std::vector<Utf8String> boxes;

    ConversionSettings ReadSettings() const override { return settings_; }
    std::optional<SjisString> ShowSaveDialog(const SjisString&) override { return output_; }
    void SetOutputFilename(const SjisString&) override {}
    void SetRunning(bool) override {}
    void SetStatus(const Message& message) override { status = Japanese(message); }
    void ClearStatus() override { status.clear(); }
    void ProcessPendingEvents() override {}
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    bool ConfirmOverwrite() override { return true; }
    void ShowErrorBox(const Message& error, const std::vector<Message>& notes) override {
        boxes.push_back(JapaneseErrorBox(error, notes));
    }

private:
    ConversionSettings settings_;
    SjisString output_;
};

// A log file's bytes apart from its QSO IDs, which every run starts afresh.
std::string LogBytes(const std::string& path) {
    const bool extended = path.size() > 5 && path.compare(path.size() - 5, 5, ".ZLOX") == 0;
    return WithoutQsoIds(ReadBytes(path), extended ? 384 : 256);
}

// The file the window's conversion writes.
std::string WindowBytes(const ConversionSettings& settings, const std::string& output) {
    WindowStub window(settings, Sjis(output));
    Hamlog50Library library;
    RunConversion(window, library);
    EXPECT_NE(window.status.find("件変換"), std::string::npos) << window.status;
    return LogBytes(output);
}

// What the window shows at its first start, for a database in `folder`.
ConversionSettings FirstStart(const std::string& folder) {
    ConversionSettings s;
    s.RecordStart = "1";
    s.RecordEnd = "99999999";
    s.SearchSel = 2;
    s.SearchWord = Sjis("ｺﾝﾃｽﾄ");
    s.RecvStrSel = 0;
    s.RecvTop = "1";
    s.RecvCols = "4";
    s.SendStrSel = 2;
    s.SendTop = "1";
    s.SendCols = "3";
    s.SendFix = "31M";
    s.ContestName = Sjis("ALL JA コンテスト");
    s.MyCall = "MY CALL";
    s.Power = 2;
    s.TxNumber = "0";
    s.DatabasePath = Sjis(folder + "/Hamlog.hdb");
    return s;
}

class SameBytes : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(hamlog);
        fs::copy_file(VARDIN_SAMPLE_FOLDER "/Hamlog.hdb", hamlog + "/Hamlog.hdb");
    }

    TempFolder root;
    // The sample database in a folder with a blank and Japanese in its name.
    const std::string hamlog = root / "HAMLOG フォルダ";
};

TEST_F(SameBytes, SampleRangeAsTypedInTheWindow) {
    for (const std::string extension : {".ZLO", ".ZLOX"}) {
        SCOPED_TRACE(extension);
        const Outcome outcome =
            RunProgram({"--hamlog", hamlog, "-o", root / ("cli" + extension), "--from", "1", "--to",
                        "50", "--power", "H", "--call", "jh1xyz", "--tx", "2"},
                       root.path());
        ASSERT_EQ(outcome.code, 0) << outcome.err;

        ConversionSettings typed = FirstStart(hamlog);
        typed.RecordEnd = "50";
        typed.Power = 3;
        typed.MyCall = "JH1XYZ";
        typed.TxNumber = "2";
        const std::string window = WindowBytes(typed, root / ("window" + extension));
        EXPECT_GT(window.size(), 40u * 256);
        EXPECT_TRUE(LogBytes(root / ("cli" + extension)) == window);
    }
}

TEST_F(SameBytes, ShiftJisSettingsWithUtf8Overrides) {
    // The settings file as the window writes it, its texts in Shift-JIS. "∵"
    // in its NEC form (87 9A) comes back from a window's box in the form
    // code page 932 gives it (81 E6), as every such text does.
    const std::string ini =
        "[Hamlog]\r\nRecordStart=3\r\nRecordEnd=45\r\nSearchSel=0\r\n"
        "SearchWord=" +
        Sjis("ｺﾝﾃｽﾄ") +
        "\r\nRecvStrSel=0\r\nRecvTop=1\r\n"
        "RecvCols=4\r\nSendStrSel=2\r\nSendFix=10H\r\n"
        "[zLog]\r\nContestName=" +
        Sjis("６ｍ ＡＮＤ ＤＯＷＮ ") +
        "\x87\x9A\r\nMyCall=JA1ZZZ\r\nPower=1\r\nTxNumber=1\r\nMemo=" + Sjis("自宅") + "\r\n";
    WriteBytes(hamlog + "/VARDIN.ini", ini);

    const Outcome outcome = RunProgram({"-o", "cli.ZLOX", "--memo", "移動 高尾山", "--call",
                                        "jr1abc/1", "--in", "rmks1", "--search", "ｺﾝﾃｽﾄ"},
                                       hamlog);
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(ReadBytes(hamlog + "/VARDIN.ini"), ini);  // only read

    ConversionSettings typed = FirstStart(hamlog);
    typed.RecordStart = "3";
    typed.RecordEnd = "45";
    typed.SearchSel = 0;
    typed.SendFix = "10H";
    typed.ContestName = Sjis("６ｍ ＡＮＤ ＤＯＷＮ ∵");
    typed.MyCall = Utf8ToSjisLossy("JR1ABC/1");
    typed.Power = 1;
    typed.TxNumber = "1";
    typed.Memo = Utf8ToSjisLossy("移動 高尾山");
    EXPECT_TRUE(LogBytes(hamlog + "/cli.ZLOX") == WindowBytes(typed, root / "window.ZLOX"));
}

// The contest number options land in the file as the same values typed into
// the window's boxes do.
TEST_F(SameBytes, ContestNumberOptionsAsTheWindowsBoxes) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        void (*typed)(ConversionSettings&);
        std::string firstSentNumber;  // empty: not looked at
    } rows[] = {
        {"received from Rmks2, fixed sent number",
         {"--received", "rmks2", "--received-top", "2", "--received-cols", "3", "--digits-only",
          "--sent", "fixed", "--sent-fixed", "599Ｘ", "--sent-cols", "5"},
         [](ConversionSettings& s) {
             s.RecvStrSel = 1;
             s.RecvTop = "2";
             s.RecvCols = "3";
             s.RecvNumOnly = true;
             s.SendStrSel = 2;
             s.SendFix = Sjis("599Ｘ");
             s.SendCols = "5";
         },
         Sjis("599Ｘ")},
        {"received from the code, sent from Rmks1",
         {"--received=CODE", "--digits-only", "--no-digits-only", "--sent", "rmks1", "--sent-top",
          "1", "--sent-cols", "2"},
         [](ConversionSettings& s) {
             s.RecvStrSel = 2;
             s.RecvNumOnly = false;
             s.SendStrSel = 0;
             s.SendTop = "1";
             s.SendCols = "2";
         },
         ""},
    };
    ConversionSettings firstStart = FirstStart(hamlog);
    firstStart.RecordEnd = "30";
    const std::string firstStartBytes = WindowBytes(firstStart, root / "first.ZLO");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments = {"-o", "cli.ZLO", "--force", "--to", "30"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const Outcome outcome = RunProgram(arguments, hamlog);
        ASSERT_EQ(outcome.code, 0) << outcome.err;

        ConversionSettings typed = firstStart;
        row.typed(typed);
        const std::string window = WindowBytes(typed, root / "window.ZLO");
        const std::string cli = LogBytes(hamlog + "/cli.ZLO");
        EXPECT_TRUE(cli == window);
        EXPECT_TRUE(cli != firstStartBytes);  // the options changed what was written
        if (!row.firstSentNumber.empty()) {
            EXPECT_EQ(ZloText(std::string_view(cli).substr(256), 21), row.firstSentNumber);
        }
    }
}

// A VARDIN.ini saved by a Linux editor (UTF-8, LF lines) gives the bytes its
// Shift-JIS twin gives, and the run says once how it was read.
TEST_F(SameBytes, Utf8SettingsFileAsItsShiftJisTwin) {
    const std::string utf8 =
        "[Hamlog]\nRecordEnd=45\nSearchSel=0\nSearchWord=ｺﾝﾃｽﾄ\nSendFix=１０Ｈ\n"
        "[zLog]\nContestName=ＡＬＬ ＪＡ\nMyCall=JA1ZZZ\nPower=1\n";
    std::string shiftJis;
    for (std::size_t at = 0, end; (end = utf8.find('\n', at)) != std::string::npos; at = end + 1) {
        shiftJis += Sjis(utf8.substr(at, end - at)) + "\r\n";
    }
    WriteBytes(root / "sjis.ini", shiftJis);
    WriteBytes(root / "utf8.ini", utf8);

    const Outcome twin = RunProgram({"--settings", "../sjis.ini", "-o", "sjis.ZLO"}, hamlog);
    const Outcome outcome = RunProgram({"--settings", "../utf8.ini", "-o", "utf8.ZLO"}, hamlog);

    ASSERT_EQ(twin.code, 0) << twin.err;
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(twin.out.find("UTF-8"), std::string::npos) << twin.out;
    EXPECT_EQ(outcome.out.find(hamlog + "/../utf8.ini was read as UTF-8\n"), 0u) << outcome.out;
    EXPECT_TRUE(LogBytes(hamlog + "/utf8.ZLO") == LogBytes(hamlog + "/sjis.ZLO"));
    EXPECT_EQ(ReadBytes(root / "utf8.ini"), utf8);  // only read

    // A list's standard output holds its table alone; the note goes with the
    // counts.
    const Outcome twinList = RunProgram({"--settings", "../sjis.ini", "--list"}, hamlog);
    const Outcome list = RunProgram({"--settings", "../utf8.ini", "--list"}, hamlog);
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, twinList.out);
    EXPECT_EQ(list.err.find("vardin-convert: " + hamlog + "/../utf8.ini was read as UTF-8\n"), 0u)
        << list.err;
}

TEST_F(SameBytes, ForceKeepsTheOldFileAsBak) {
    WriteBytes(root / "log.ZLO", "the old log");
    WriteBytes(root / "log.BAK", "an older backup");
    const Outcome outcome =
        RunProgram({"--hamlog", hamlog + "/hamlog.hdb", "-o", "log.ZLO", "--force", "--to", "20"},
                   root.path());
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(ReadBytes(root / "log.BAK"), "the old log");

    ConversionSettings typed = FirstStart(hamlog);
    typed.RecordEnd = "20";
    EXPECT_TRUE(LogBytes(root / "log.ZLO") == WindowBytes(typed, root / "window.ZLO"));
}

}  // namespace
}  // namespace vardin::testing
