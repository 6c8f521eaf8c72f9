/*
 * Runs whole conversions against a fake window and a fake HAMLOG library and checks what they
 * leave behind: the bytes of the file, the status line, the error boxes, the notes and the order
 * of calls. The fixture's constructor prepares settings that convert without a question; a test
 * changes some of them, fills `library.records`, calls Run and compares. Window and library write
 * into one journal, so a test can see, for example, that the database is closed before the final
 * status appears. The fakes gather journal, reads, error boxes and event counts across runs, so
 * tests that loop over cases reset the ones they compare. The QSO ID, merge and file name tests
 * call the functions concerned directly with fixed inputs.
 */
#include "convert/conversion_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "conversion_fakes.h"
#include "convert/convert_record.h"
#include "support/failing_writes.h"
#include "support/zlo_fields.h"
#include "support/zlox_reader.h"
#include "text/codepage.h"
#include "zlo_files.h"

namespace vardin {
namespace {

using testing::AlljaHeader;
using testing::AsBytes;
using testing::FakeConversionWindow;
using testing::FakeHamlogLibrary;
using testing::Journal;
using testing::Qso;
using testing::ReadBytes;
using testing::ReadZloRecords;
using testing::TempFolder;
using testing::WriteBytes;

// The status of a run that read the range but kept no record; no file is created or changed then.
const Utf8String kNothingFound = "0件変換 ※該当するデータがありません";

// The status of a finished .ZLO run. `count` is the number of QSOs written, not of records read,
// so deleted and filtered records are left out of it.
Utf8String Converted(int count) {
    return std::to_string(count) + "件変換 ※zLogにて補完処理が必要です";
}

// What the journal shows of the window's return to its idle state. Tests append it wherever a run
// has got as far as "running", whether the run then succeeds or fails.
const Journal kRestore = {"idle"};

// The header is record 0 of a file, so a QSO's serial equals its index in what ReadZloRecords
// returns.
int SerialOf(const std::string& record) {
    return testing::ZloUint16(record, zlo::kSerial);
}

std::string CallOf(const std::string& record) {
    return testing::ZloText(record, zlo::kCallSign);
}

// Takes the record by value and returns the changed copy, so calls can be nested around Qso(...)
// inside a table of cases.
HamlogRecordFields WithDate(HamlogRecordFields fields, const std::string& date) {
    fields.Date = date;
    return fields;
}

HamlogRecordFields WithTime(HamlogRecordFields fields, const std::string& time) {
    fields.Time = time;
    return fields;
}

// GoogleTest builds this fixture anew for each test, so folder, journal and settings do not leak
// from one test to the next. Within one test they stay, and repeated runs see what the earlier
// ones left.
class ConversionRunTest : public ::testing::Test {
protected:
    // The range of 1 to 100 is wider than most tables here, so a run normally ends at the
    // database's record count and then asks for one record more. Tests that compare `reads` have
    // to include that extra number.
    ConversionRunTest() {
        ConversionSettings& s = window.settings;
        s = testing::DesignSettings();
        s.RecordStart = "1";
        s.RecordEnd = "100";
        s.RecvStrSel = 2;
        s.RecvCols = "6";
        s.SendFix = "10M";
        s.OutputFilename = "/home/u/old.ZLO";
        s.ContestName = "ALLJA";
        s.MyCall = "JA1XYZ";
        s.Power = 3;
        s.Memo = "memo";
        s.DatabasePath = "/opt/vardin/Hamlog.hdb";
        // The window starts with the same name as the settings, so a test can tell that a refused
        // or cancelled run has not replaced it.
        window.outputFilename = s.OutputFilename;
        // The dialog answers with a path in the temporary folder, so the /home/u name in the
        // settings is only a proposal and is not written to.
        window.dialogAnswer = output;
    }

    // Starts the QSO IDs at a random place, so a test that checks IDs calls RunConversion itself
    // with a fixed start. When the run throws, the assignment does not happen and `lastRun` keeps
    // the result of the run before.
    void Run() { lastRun = RunConversion(window, library, RandomQsoIdStart(), *writes); }

    // What the file's bytes go through.
    FileWrites* writes = &SystemFileWrites();

    // The journal from the first entry equal to `from` on.
    Journal JournalFrom(const std::string& from) const {
        // With no such entry the result is empty, so the comparison in the test fails with a
        // readable difference.
        const auto at = std::find(journal.begin(), journal.end(), from);
        return Journal(at, journal.end());
    }

    // Matches a whole entry. "open " alone finds nothing, because the fake library appends the
    // path to it.
    bool Journaled(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    // The old output is unchanged and alone; the overwrite question was
    // asked only when `asked`.
    void ExpectNoFileTouchedButAsked(bool asked) const {
        // The test must have written "old log" to `output` before the run. Comparing the complete
        // list of entries also shows that no temporary or second file was left beside it.
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"out.ZLO"});
        EXPECT_EQ(ReadBytes(output), "old log");
        EXPECT_EQ(Journaled("question"), asked);
    }

    // As above, for runs that must end before the overwrite question. A question in the journal
    // would mean that the run had already reached the point of opening the file.
    void ExpectNoFileTouched() const {
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"out.ZLO"});
        EXPECT_EQ(ReadBytes(output), "old log");
        EXPECT_FALSE(Journaled("question"));
    }

    // The order of these members matters: `output` is built from `folder`, and window and library
    // keep references to `journal`. Members are destroyed in reverse, so the folder outlives all
    // that uses it.
    TempFolder folder;
    std::string output = folder / "out.ZLO";
    Journal journal;
    FakeConversionWindow window{journal};
    FakeHamlogLibrary library{journal};
    RunResult lastRun;
};

TEST_F(ConversionRunTest, CompletedRunWritesHeaderAndRecordsInOrder) {
    library.records = {Qso("JA1AAA"), Qso("JA1BBB/1"), Qso("7K1CCC")};
    Run();

    // The bare "status " is ClearStatus, which empties the line once the dialog is answered. There
    // is one "events" for each record written, and the database is closed before the status
    // announces success.
    const Journal expected = {
        "dialog", "status ", "output " + output, "running", "open /opt/vardin/HAMLOG", "rcount",
        "events", "events",  "events",           "close",   "status " + Converted(3),  "idle"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(library.argumentsAsExpected);
    // The one after the count only asks whether the file holds more.
    EXPECT_EQ(library.reads, (std::vector<std::int32_t>{1, 2, 3, 4}));

    const std::vector<std::string> records = ReadZloRecords(output);
    // The header and three QSOs. ASSERT, because the lines below index into the vector.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], AlljaHeader());
    // Starts at 1 to pass over the header, which also makes `i` the serial expected. The time of
    // 12:34 is 754 of 1440 minutes, the .5236 after the day number.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::string& r = records[i];
        using testing::ZloByte;
        using testing::ZloText;
        using testing::ZloUint16;
        // 2007-05-03 12:34 as days since 1899-12-30.
        EXPECT_DOUBLE_EQ(testing::ZloDouble(r, zlo::kDateTime), 39205.52361111111);
        EXPECT_EQ(ZloUint16(r, zlo::kReportA), 599);
        EXPECT_EQ(ZloUint16(r, zlo::kReportB), 579);
        EXPECT_EQ(ZloText(r, zlo::kRcvdNumber), "100110");
        EXPECT_EQ(ZloText(r, zlo::kSentNumber), "10M");
        EXPECT_EQ(ZloByte(r, zlo::kMode), 0);
        EXPECT_EQ(ZloByte(r, zlo::kBand), 4);  // the fake library's band for "14"
        EXPECT_EQ(ZloByte(r, zlo::kPower), 3);
        EXPECT_EQ(ZloByte(r, zlo::kTxNumber), 0);
        EXPECT_EQ(ZloText(r, zlo::kMemo), "memo");
        EXPECT_EQ(SerialOf(r), i);
    }
    EXPECT_EQ(CallOf(records[1]), "JA1AAA");
    EXPECT_EQ(CallOf(records[2]), "JA1BBB/1");
    EXPECT_EQ(CallOf(records[3]), "7K1CCC");
}

// Cancelling must be invisible: the status is not even cleared, and the database is not opened.
// The dialog still gets a proposed name, made from the folder of the old output, the year 2007 of
// `now` and the contest.
TEST_F(ConversionRunTest, CancelledDialogChangesNothing) {
    window.settings.AutoFilename = true;
    window.now = std::chrono::sys_days{std::chrono::year{2007} / 6 / 1};
    window.dialogAnswer = std::nullopt;
    WriteBytes(output, "old log");
    library.records = {Qso("JA1AAA")};
    Run();

    EXPECT_EQ(window.proposedName, "/home/u/2007_ALLJA.ZLO");
    // One entry alone, so neither "running" nor "idle" was sent to the window.
    EXPECT_EQ(journal, Journal{"dialog"});
    EXPECT_EQ(window.outputFilename, "/home/u/old.ZLO");
    EXPECT_EQ(window.status, "previous status");
    EXPECT_TRUE(library.reads.empty());
    ExpectNoFileTouched();
}

// Each result of HamlogOpen maps to its own cause in the error box, while the status line stays
// the same for all of them.
TEST_F(ConversionRunTest, DatabaseThatCannotBeOpenedIsReportedWithItsCauseAndTouchesNothing) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {3, "（見つかりません）"},
        {8, "（読み取りが許可されていません）"},
        {6, "（HAMLOGのデータベースではありません）"},
        {9, "（通常のファイルではありません）"},
        {1, "（開けません）"},
    };
    library.records = {Qso("JA1AAA")};
    WriteBytes(output, "old log");
    for (const auto& [result, cause] : cases) {
        // Both grow from run to run. JournalFrom looks for the first "open", which would otherwise
        // be that of an earlier case.
        journal.clear();
        window.errorBoxes.clear();
        library.openResult = result;
        Run();

        // There is no "close", since nothing was opened. The window is idle again before the box
        // appears, so the user does not face a running window behind it.
        Journal expected = {"open /opt/vardin/HAMLOG", "status HAMLOGデータベースを開けません"};
        expected.insert(expected.end(), kRestore.begin(), kRestore.end());
        expected.push_back("error box");
        EXPECT_EQ(JournalFrom("open /opt/vardin/HAMLOG"), expected);
        EXPECT_EQ(window.errorBoxes,
                  std::vector<Utf8String>{"HAMLOGデータベースを開けません: /opt/vardin/Hamlog.hdb" +
                                          cause});
        EXPECT_TRUE(library.reads.empty());
        ExpectNoFileTouched();
    }
}

// zLog indexes its tables with these bytes unchecked, so the run refuses
// before the save dialog and changes nothing.
TEST_F(ConversionRunTest, PowerAndTransmitterOutsideZlogsTablesAreRefused) {
    // `transmitter` is text as typed. The cases show how it is read: empty and "7abc" are
    // accepted, "-1" and "16" are not, so leading digits count and the limits are 0 and 15. Power
    // is accepted from 0 to 3.
    struct Case {
        std::int32_t power;
        std::string transmitter;
        const char* refusal;  // nullptr: the run goes ahead
    };
    const char* const kPower = "Pwr が選択されていません。P, L, M, H のどれかを選んで下さい";
    const char* const kTransmitter = "TX# は 0～15 の数字で指定して下さい";
    const Case cases[] = {
        {-1, "1", kPower},       {4, "1", kPower},        {7, "1", kPower},
        {0, "16", kTransmitter}, {3, "-1", kTransmitter}, {3, "99", kTransmitter},
        {0, "0", nullptr},       {3, "15", nullptr},      {2, "", nullptr},
        {1, "7abc", nullptr},
    };
    library.records = {Qso("JA1AAA")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " / " + c.transmitter);
        journal.clear();
        window.errorBoxes.clear();
        // An accepted case goes on past the dialog and changes the status, so it is set again for
        // the refused ones, which must leave it as it was.
        window.status = "previous status";
        WriteBytes(output, "old log");
        window.settings.Power = c.power;
        window.settings.TxNumber = c.transmitter;
        // Makes the accepted cases stop at the overwrite question. They get far enough to prove
        // that the values passed, and the old log still stays unchanged for the check at the end.
        window.overwriteOk = false;
        Run();
        if (c.refusal != nullptr) {
            // No "dialog" entry: the user is not asked for a file name that the run could not use.
            EXPECT_EQ(journal, Journal{"error box"});
            EXPECT_EQ(window.errorBoxes, std::vector<Utf8String>{c.refusal});
            EXPECT_EQ(window.status, "previous status");
        } else {
            EXPECT_TRUE(window.errorBoxes.empty());
            EXPECT_TRUE(Journaled("question"));
        }
        ExpectNoFileTouchedButAsked(c.refusal == nullptr);
    }
}

// Checks the name the dialog returns, before the run clears the status, opens the database or
// shows the new name. Each answer is refused for what it is called, or for the file it leads to.
TEST_F(ConversionRunTest, OutputThatWouldLoseAKeptFileIsRefusedAfterTheDialog) {
    // The database the run reads, under the name the library finds it by.
    const std::string database = folder / "hamlog.HDB";
    WriteBytes(database, "database");
    // The settings spell the name differently from the file on disk. On a file system that tells
    // case apart, comparing the two paths as text would not show that they mean the same database.
    window.settings.DatabasePath = folder / "Hamlog.hdb";
    const std::string linked = folder / "link.ZLO";
    // A hard link is a second name for the same file, so it can be recognised by the file's
    // identity but not by its path. The symbolic link below is the case where the path has to be
    // followed.
    testing::fs::create_hard_link(database, linked);
    const std::string symbolic = folder / "symbolic.ZLO";
    testing::fs::create_symlink(database, symbolic);
    // Another HAMLOG folder, and settings beside the database.
    testing::fs::create_directory(folder.path() / "other");
    // A database the run does not read. Its folder shows that protection covers other HAMLOG
    // folders too, with a message of its own.
    WriteBytes(folder / "other/Hamlog.hdb", "other database");
    WriteBytes(folder / "VARDIN.ini", "[zLog]\r\n");
    WriteBytes(folder / "VARDIN.allja.ini", "[zLog]\r\n");
    const Utf8String otherDatabase =
        " はHAMLOGのデータベースがあるフォルダーで、データベースと同じ名前です";

    // The dialog's answer, and how the text after that name must begin.
    const std::pair<std::string, std::string> cases[] = {
        {folder / "x.BAK", " は拡張子が .BAK のため"},
        {folder / "x.bak", " は拡張子が .BAK のため"},
        {database, " はHAMLOGのデータベースです"},
        {linked, " はHAMLOGのデータベースです"},
        {symbolic, " はHAMLOGのデータベースです"},
        // Not there yet, but the library would open it in the database's place.
        {folder / "HAMLOG.HDB", " はHAMLOGのデータベースです"},
        {folder / "hamlog.hdb", " はHAMLOGのデータベースです"},
        {folder.path().string() + "/./HaMlOg.hDb", " はHAMLOGのデータベースです"},
        // Files that are not logs, wherever they are.
        {folder / "VARDIN.ini", " はVARDINの設定ファイルです"},
        {folder / "other/vardin.INI", " はVARDINの設定ファイルです"},
        {folder / "VARDIN.allja.ini", " はVARDINの設定セットのファイルです"},
        {folder / "other/VARDIN.x.INI", " はVARDINの設定セットのファイルです"},
        {folder / "other/HAMLOG.HDB", otherDatabase},
        {folder / "other/hamlog.hdb", otherDatabase},
        {folder / "other/Hamlog.hdb", otherDatabase},
    };
    library.records = {Qso("JA1AAA")};
    for (const auto& [answer, refusal] : cases) {
        SCOPED_TRACE(answer);
        journal.clear();
        window.errorBoxes.clear();
        window.dialogAnswer = answer;
        Run();
        EXPECT_EQ(lastRun.outcome, RunOutcome::NameRefused);
        EXPECT_EQ(journal, (Journal{"dialog", "error box"}));
        ASSERT_EQ(window.errorBoxes.size(), 1u);
        // rfind from position 0 is a test for a prefix. The rest of the message is left open, so
        // its wording can change without touching this table.
        EXPECT_EQ(window.errorBoxes[0].rfind(answer + refusal, 0), 0u) << window.errorBoxes[0];
        EXPECT_EQ(window.status, "previous status");
        // A refused name must not stay in the window, where the next run would propose it again.
        EXPECT_EQ(window.outputFilename, "/home/u/old.ZLO");
    }
    EXPECT_EQ(ReadBytes(database), "database");
    EXPECT_EQ(ReadBytes(folder / "other/Hamlog.hdb"), "other database");
    EXPECT_EQ(ReadBytes(folder / "VARDIN.ini"), "[zLog]\r\n");
    // The complete list shows that none of the refused names was created on the way, x.BAK and
    // HAMLOG.HDB among them.
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"hamlog.HDB", "link.ZLO", "symbolic.ZLO",
                                                       "other", "VARDIN.ini", "VARDIN.allja.ini"}));
    EXPECT_EQ(testing::Entries(folder.path() / "other"), std::set<std::string>{"Hamlog.hdb"});
    // Where no database is, the name is a file like any other.
    EXPECT_EQ(OutputNameRefusal(folder / "plain/HAMLOG.HDB"), std::nullopt);
}

// The pointer to member lets one helper set any text field, as in With(Qso("JA1AAA"),
// &HamlogRecordFields::Freq, "8"). The record is a copy, so calls can be nested to change several
// fields.
HamlogRecordFields With(HamlogRecordFields fields, std::string HamlogRecordFields::*field,
                        const std::string& value) {
    fields.*field = value;
    return fields;
}

// The zLog that reads the file decides the bands above 10 GHz and DV's code.
// Unset, a run whose QSOs the two would be given differently asks first; not
// answered, it writes nothing; answered, it writes for that zLog.
TEST_F(ConversionRunTest, ZlogVersionGivesBandsAndModesAndUnsetAsksFirst) {
    using F = HamlogRecordFields;
    // Wrapped in std::optional because the tables of the fake library hold optional records, where
    // nullopt stands for a deleted one.
    const auto qso = [](const char* call, const char* freq, const char* mode) {
        return std::optional(With(With(Qso(call), &F::Freq, freq), &F::Mode, mode));
    };
    // Records 1 to 4 get different codes for the two zLogs: 24G, 135G and 10450000k by band, DV by
    // mode. Records 5 and 6 get the same ones. The last is one step below record 4's frequency and
    // stays in band 15 for both, so the pair pins the border.
    const std::vector<std::optional<HamlogRecordFields>> differing = {
        qso("JA1AAA", "24G", "SSB"), qso("JA1BBB", "14", "DV"),
        qso("JA1CCC", "135G", "CW"), qso("JA1DDD", "10450000k", "FM"),
        qso("JA1EEE", "12G", "CW"),  qso("JA1FFF", "10449999k", "CW"),
    };
    const std::vector<std::optional<HamlogRecordFields>> alike = {
        qso("JA1AAA", "14", "SSB"), qso("JA1EEE", "12G", "CW"), qso("JA1FFF", "10G", "FT8")};
    // For example, 135G is band 15 for zLog 2 and band 20 for zLog 3, and DV is mode 7 for the one
    // and 8 for the other. FM stays 2 in both, though the band of that record differs.
    const std::vector<int> zlog2Bands = {15, 4, 15, 15, 15, 15};
    const std::vector<int> zlog2Modes = {1, 7, 0, 2, 0, 0};
    const std::vector<int> zlog3Bands = {17, 4, 20, 16, 15, 15};
    const std::vector<int> zlog3Modes = {1, 8, 0, 2, 0, 0};
    // `records` is a reference, so the tables above must outlive the cases; it also lets five
    // cases share one table.
    const struct Case {
        const char* name;
        std::int32_t version;
        const std::vector<std::optional<HamlogRecordFields>>& records;
        std::optional<std::int32_t> answer;
        bool asked;
        RunOutcome outcome;
        std::vector<int> bands;  // empty: no file written
        std::vector<int> modes;
    } cases[] = {
        {"zLog 2", kZlog2, differing, std::nullopt, false, RunOutcome::Converted, zlog2Bands,
         zlog2Modes},
        {"zLog 3", kZlog3, differing, std::nullopt, false, RunOutcome::Converted, zlog3Bands,
         zlog3Modes},
        {"unset, answered 3", kZlogUnset, differing, kZlog3, true, RunOutcome::Converted,
         zlog3Bands, zlog3Modes},
        {"unset, answered 2", kZlogUnset, differing, kZlog2, true, RunOutcome::Converted,
         zlog2Bands, zlog2Modes},
        {"unset, not answered",
         kZlogUnset,
         differing,
         std::nullopt,
         true,
         RunOutcome::ZlogNotChosen,
         {},
         {}},
        {"unset, all alike",
         kZlogUnset,
         alike,
         std::nullopt,
         false,
         RunOutcome::Converted,
         {4, 15, 15},
         {1, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the case's index, which gives each case a
        // file of its own. Without it, the unanswered case could find the file of the case before
        // and fail.
        const std::string path =
            folder / (std::string("zlog") + std::to_string(&c - cases) + ".ZLOX");
        library.records = c.records;
        window.settings.ZlogVersion = c.version;
        window.zlogAnswer = c.answer;
        window.zlogQuestions.clear();
        window.dialogAnswer = path;
        Run();
        EXPECT_EQ(lastRun.outcome, c.outcome);
        // Fatal, because the next block reads the first question.
        ASSERT_EQ(window.zlogQuestions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The question names the QSOs it is about: all but the two
            // whose codes both zLogs read alike.
            EXPECT_EQ(window.zlogQuestions[0].kind, MessageKind::ZlogVersionsDiffer);
            EXPECT_EQ(window.zlogQuestions[0].count, 4);
            EXPECT_EQ(window.zlogQuestions[0].records, (std::vector<std::int32_t>{1, 2, 3, 4}));
        }
        // An unanswered question must leave no file at all, not even one with a header alone.
        if (c.bands.empty()) {
            EXPECT_FALSE(testing::fs::exists(path));
            continue;
        }
        // A .ZLOX is used because it keeps the mode codes. Saved as .ZLO, a mode beyond the first
        // five is shown as FT4, as the notes test below expects, and DV's 7 and 8 could not be
        // compared.
        const testing::ZloxFile zlox = testing::ReadZlox(path);
        ASSERT_EQ(zlox.qsos.size(), c.bands.size());
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            EXPECT_EQ(testing::ZloByte(zlox.qsos[i].first256, zlo::kBand), c.bands[i]) << i;
            EXPECT_EQ(zlox.qsos[i].mode, c.modes[i]) << i;
        }
    }
}

TEST_F(ConversionRunTest, NotesAfterTheRunTellWhatZlogReadsItsOwnWay) {
    using F = HamlogRecordFields;
    // The lambdas build the expected text in full, so a change of wording is corrected in one
    // place. The count of 2 is fixed here because the cases that use this note have two such
    // records each.
    const auto bandless = [](const Utf8String& records) {
        return "周波数からバンドが決まらないQSOが 2 件あります（レコード番号 " + records +
               "）。zLogはこれらを 10 GHz 以上のバンドとして数えます";
    };
    // `named` is the smaller group with its record numbers, already in words. In the first case
    // UTC has records 1, 3 and 5 and Japan time has record 2, so the note gives 3 and 1 and names
    // record 2; the deleted record 4 counts for neither.
    const auto mixedZones = [](int utc, int japan, const Utf8String& named) {
        return "変換したQSOには UTC の時刻が " + std::to_string(utc) + " 件、日本時間の時刻が " +
               std::to_string(japan) + " 件あります（" + named +
               "）。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます";
    };
    // Bytes after trimming: "JA1AAA/JA1BBBB" has 14 and is cut, while "JA1AAA/JA1BB" followed by
    // two spaces has 12 and is not. Hence records 1 and 3 in that case.
    const auto cutCalls = [](const Utf8String& count, const Utf8String& records) {
        return "コールサインが 12 バイトを超えるQSOが " + count + " 件あります（レコード番号 " +
               records + "）。zLogのコールサインは 12 バイトまでのため、切り詰めて書き込みました";
    };
    // The U at the end marks the time as UTC. Qso's own time counts as Japan time, so the two
    // together make a mixed table.
    const auto utcAt = [](const char* call) { return WithTime(Qso(call), "01:00U"); };
    const Utf8String kModeFive =
        "モードが CW, SSB, FM, AM, RTTY 以外のQSOが 2 件あります。現在のzLogは .ZLO "
        "のこれらを FT4 と表示します。モードを残すには .ZLOX で保存して下さい";
    // One note for each mark found. They come in a fixed order, PSE QSL, NO QSL, -DUPE-, whatever
    // the order in the memo.
    const auto memoLine = [](const Utf8String& mark, const Utf8String& meaning) {
        return "メモの「" + mark + "」は、zLogではメモから消え、" + meaning + "の印になります";
    };
    // `notes` is the complete list in its order; an empty one means the run must say nothing.
    // Record numbers in the texts are those of HAMLOG, counted with the deleted records.
    const struct Case {
        const char* name;
        const char* extension;
        std::vector<std::optional<HamlogRecordFields>> records;
        std::string memo;
        std::vector<Utf8String> notes;
    } cases[] = {
        {"nothing to tell",
         ".ZLO",
         {Qso("JA1AAA"), With(Qso("JA1BBB"), &F::Mode, "ssb")},
         "memo",
         {}},
        // The smaller group is named; on a tie the one that starts later.
        {"mixed zones",
         ".ZLO",
         {utcAt("JA1AAA"), Qso("JA1BBB"), utcAt("JA1CCC"), std::nullopt, utcAt("JA1DDD")},
         "",
         {mixedZones(3, 1, "日本時間のレコード番号 2")}},
        {"mixed zones, more than five named",
         ".ZLO",
         {Qso("JA1AAA"), utcAt("B"), utcAt("C"), utcAt("D"), Qso("E"), utcAt("F"), utcAt("G"),
          Qso("H"), Qso("I"), utcAt("J"), Qso("K"), Qso("L"), Qso("M"), Qso("N")},
         "",
         {mixedZones(6, 8, "UTC のレコード番号 2, 3, 4, 6, 7 ほか")}},
        {"mixed zones, a tie",
         ".ZLO",
         {utcAt("JA1AAA"), Qso("JA1BBB")},
         "",
         {mixedZones(1, 1, "日本時間のレコード番号 2")}},
        // The fake's band check knows only 14 MHz; 10 GHz and up is a band.
        {"no band, .ZLO",
         ".ZLO",
         {With(Qso("JA1AAA"), &F::Freq, "8"), With(Qso("JA1BBB"), &F::Freq, "10G"),
          With(Qso("JA1CCC"), &F::Freq, "  "), Qso("JA1DDD")},
         "",
         {bandless("1, 3")}},
        {"no band, .ZLOX",
         ".ZLOX",
         {With(Qso("JA1AAA"), &F::Freq, "8"), std::nullopt, With(Qso("JA1CCC"), &F::Freq, "abc")},
         "",
         {bandless("1, 3")}},
        {"calls cut to 12 bytes",
         ".ZLO",
         {Qso("JA1AAA/JA1BBBB"), Qso("JA1AAA/JA1BB  "), Qso("KH6/JE3HHT/QRP")},
         "",
         {cutCalls("2", "1, 3")}},
        {"mode 5 in .ZLO",
         ".ZLO",
         {With(Qso("JA1AAA"), &F::Mode, "FT8"), With(Qso("JA1BBB"), &F::Mode, "DV"),
          With(Qso("JA1CCC"), &F::Mode, "rtty")},
         "",
         {kModeFive}},
        {"mode 5 in .ZLOX",
         ".ZLOX",
         {With(Qso("JA1AAA"), &F::Mode, "FT8"), With(Qso("JA1BBB"), &F::Mode, "DV")},
         "",
         {}},
        {"memo frequency",
         ".ZLO",
         {Qso("JA1AAA")},
         "CQ (7.012) TNX  ",
         {"メモの「CQ (7.012)」は、zLogでは「7.012」が周波数になり、メモから消えます"}},
        {"memo ( without )", ".ZLO", {Qso("JA1AAA")}, ") (7.012", {}},
        {"memo forced",
         ".ZLO",
         {Qso("JA1AAA")},
         "**",
         {"メモの「*」により、zLogではQSOが強制入力 (forced) になります"}},
        {"memo QSL marks",
         ".ZLO",
         {Qso("JA1AAA")},
         "PSE QSL -DUPE- NO QSL",
         {memoLine("PSE QSL", "QSL要"), memoLine("NO QSL", "QSL不要"),
          memoLine("-DUPE-", "重複 (DUPE)")}},
        {"memo in .ZLOX", ".ZLOX", {Qso("JA1AAA")}, "(7.012) * PSE QSL NO QSL -DUPE-", {}},
        {"memo, no QSO written", ".ZLO", {std::nullopt}, "(7.012) *", {}},
    };
    // The cases write over the same two files, which works because the fake window agrees to
    // overwriting by default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.records = c.records;
        window.settings.Memo = c.memo;
        window.dialogAnswer = folder / (std::string("notes") + c.extension);
        Run();
        EXPECT_EQ(lastRun.outcome, RunOutcome::Converted);
        EXPECT_EQ(testing::JapaneseTexts(lastRun.notes), c.notes);
    }
}

// A fixed sent number that its first column and number of columns cut is
// told once a run, with the text typed and the part each QSO got.
TEST_F(ConversionRunTest, FixedSentNumberCutIsToldOnce) {
    // Both texts are passed as UTF-8, while the case table holds the fixed number in Shift-JIS, as
    // the settings do.
    const auto note = [](const Utf8String& fixed, const Utf8String& written) {
        return "④ 送信ナンバーの固定「" + fixed + "」は、先頭と桁数により「" + written +
               "」として書き込みました";
    };
    // `top` counts from 1, so top 2 with three columns takes "001" from "1001H", and top 6 lies
    // behind its last character and leaves nothing. Trailing spaces do not count as text lost.
    // Three columns of a two-byte character pair give one character, because half of the second is
    // not written.
    const struct Case {
        std::int32_t sendSel;
        const char* fixed;
        const char* top;
        const char* cols;
        int qsos;
        const char* written;
        std::vector<Utf8String> notes;
    } cases[] = {
        {2, "1001H", "1", "3", 3, "100", {note("1001H", "100")}},
        {2, "1001H", "2", "3", 1, "001", {note("1001H", "001")}},
        {2, "1001H", "6", "3", 1, "", {note("1001H", "")}},
        {2, "1001H  ", "1", "5", 2, "1001H", {}},
        {2, "\x93\x8C\x8B\x9E", "1", "3", 1, "\x93\x8C", {note("東京", "東")}},
        {2, "", "1", "3", 1, "", {}},
        {2, "1001H", "1", "3", 0, "", {}},
        {0, "1001H", "1", "3", 1, "100", {}},  // a remarks field, not the fixed text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixed) + " top " + c.top + " cols " + c.cols);
        ConversionSettings& s = window.settings;
        s.SendStrSel = c.sendSel;
        s.SendFix = c.fixed;
        s.SendTop = c.top;
        s.SendCols = c.cols;
        // Each record has the same text in Rmks1, so the case that sends a remarks field is cut to
        // "100" too. It gets no note, since the note is about the fixed text alone.
        library.records.assign(static_cast<std::size_t>(c.qsos),
                               With(Qso("JA1AAA"), &HamlogRecordFields::Rmks1, "1001H"));
        window.dialogAnswer = folder / "fixed.ZLO";
        Run();
        EXPECT_EQ(testing::JapaneseTexts(lastRun.notes), c.notes);
        // Without a QSO the run writes nothing, and fixed.ZLO would still be the file of the case
        // before.
        if (c.qsos > 0) {
            const std::vector<std::string> records = ReadZloRecords(folder / "fixed.ZLO");
            ASSERT_EQ(records.size(), static_cast<std::size_t>(c.qsos) + 1);
            EXPECT_EQ(testing::ZloText(records[1], zlo::kSentNumber), c.written);
        }
    }
}

// The database lost records during the run (the library finds them missing)
// and one is unreadable: both told together, with the zLog notes.
TEST_F(ConversionRunTest, MissingAndUnreadableRecordsAreToldWithTheOtherNotes) {
    // Six records are declared but three exist. Record 1 is converted, 2 is unreadable by its
    // entry in `readResults`, 3 is deleted, and 4 to 6 are missing.
    library.records = {Qso("JA1AAA"), Qso("JA1BBB"), std::nullopt};
    library.declaredTotal = 6;
    library.readResults[2] = HAMLOG50_RECORD_UNREADABLE;
    window.settings.Memo = "*";
    Run();
    EXPECT_EQ(window.status, Converted(1));
    EXPECT_EQ(lastRun.deleted, 1);
    EXPECT_EQ(lastRun.unreadable, 1);
    EXPECT_EQ(lastRun.missing, 3);
    // The range goes on to 100, so record 7 is asked for as well, but it lies after the declared
    // count and is not reported as missing.
    EXPECT_EQ(lastRun.firstMissing, (std::vector<std::int32_t>{4, 5, 6}));
    // The order is part of the check: losses in the database come first, then what zLog makes of
    // the memo.
    EXPECT_EQ(testing::JapaneseTexts(lastRun.notes),
              (std::vector<Utf8String>{
                  "HAMLOGのレコードのうち 1 件は壊れていて読めないため、変換していません"
                  "（レコード番号 2）",
                  "HAMLOGのレコードのうち 3 件は変換中にデータベースから無くなったため、"
                  "変換していません（レコード番号 4, 5, 6）",
                  "メモの「*」により、zLogではQSOが強制入力 (forced) になります"}));
}

// HAMLOG still has the table open: whole records after the declared count
// are told with their numbers, within the range only, and not converted; a
// damaged one among them is passed over and told, the file's end ends them.
TEST_F(ConversionRunTest, RecordsPastTheDeclaredCountAreToldNotConverted) {
    // The one record inside the count is converted. The others only look present to the fake, and
    // `readResults` below decides what each number answers.
    library.records = {Qso("JA1AAA"), Qso("JA1BBB"), std::nullopt, Qso("JA1DDD")};
    library.declaredTotal = 1;
    // Gives 2 to 9 the same answer, after which single numbers are changed. Number 12 has no entry
    // and is beyond the table, so it reads as missing and ends the search.
    for (std::int32_t n = 2; n <= 9; ++n) {
        library.readResults[n] = HAMLOG50_RECORD_PAST_COUNT;
    }
    library.readResults[3] = HAMLOG50_RECORD_DELETED;
    library.readResults[10] = HAMLOG50_RECORD_UNREADABLE;
    library.readResults[11] = HAMLOG50_RECORD_PAST_COUNT;
    // Up to 100, the records told are 2, 4 to 9 and 11, eight in all, with 3 deleted and 10
    // damaged. A range up to 10 leaves out 11 and gives seven. A range up to 2 gives one, with no
    // word of a damaged record, because 10 was not read.
    const struct Case {
        const char* end;
        std::vector<std::int32_t> reads;
        Utf8String told;
    } cases[] = {
        {"100",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         "8 件はデータベースのヘッダーにある件数より後にあるため、変換していません"
         "（レコード番号 2, 4, 5, 6, 7 ほか）。件数より後にある壊れたレコード 1 件は飛ばしました"},
        {"10",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "7 件はデータベースのヘッダーにある件数より後にあるため、変換していません"
         "（レコード番号 2, 4, 5, 6, 7 ほか）。件数より後にある壊れたレコード 1 件は飛ばしました"},
        {"2",
         {1, 2},
         "1 件はデータベースのヘッダーにある件数より後にあるため、変換していません"
         "（レコード番号 2）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        library.reads.clear();
        window.settings.RecordEnd = c.end;
        window.settings.Memo = "";
        Run();
        EXPECT_EQ(lastRun.outcome, RunOutcome::Converted);
        EXPECT_EQ(window.status, Converted(1));
        // These are the exact reads, so the run may neither stop at the deleted or damaged record
        // nor go beyond the end of the range.
        EXPECT_EQ(library.reads, c.reads);
        EXPECT_FALSE(library.open);
        EXPECT_EQ(testing::JapaneseTexts(lastRun.notes),
                  std::vector<Utf8String>{"HAMLOGのレコードのうち " + c.told +
                                          "。HAMLOGがデータベースを開いたままの可能性があります。"
                                          "HAMLOGを終了してから、もう一度変換して下さい"});
    }
}

// The QSO IDs of a file, one for each record after the header.
std::vector<std::int32_t> QsoIdsOf(const std::string& path, std::size_t recordSize) {
    // `recordSize` is 256 for .ZLO and 384 for .ZLOX. Starting there passes over the header, and
    // the loop's condition leaves out an incomplete record at the end.
    const std::string bytes = ReadBytes(path);
    std::vector<std::int32_t> ids;
    for (std::size_t at = recordSize; at + recordSize <= bytes.size(); at += recordSize) {
        ids.push_back(testing::ZloQsoId(std::string_view(bytes).substr(at, recordSize)));
    }
    return ids;
}

TEST_F(ConversionRunTest, QsoIdsInZlogsFormAndTheHeaderKeepsItsBytes) {
    window.settings.TxNumber = "12";
    // The deleted second record takes no ID: the four QSOs get four consecutive ones.
    library.records = {Qso("JA1AAA"), std::nullopt, Qso("JA1BBB"), Qso("JA1CCC"), Qso("JA1DDD")};
    for (const auto& [name, size] : {std::pair{"ids.ZLO", 256u}, std::pair{"ids.ZLOX", 384u}}) {
        SCOPED_TRACE(name);
        window.dialogAnswer = folder / name;
        // With transmitter 12 the ID reads 12, four digits of serial, two digits of the second
        // part and 00 for the edit count. The start at 9998 makes the serial run over after two
        // QSOs: 9999 is followed by 0000, and 41 goes up to 42, so no ID comes twice.
        lastRun = RunConversion(window, library, QsoIdStart{9998, 41});
        EXPECT_EQ(QsoIdsOf(folder / name, size),
                  (std::vector<std::int32_t>{12'9998'41'00, 12'9999'41'00, 12'0000'42'00,
                                             12'0001'42'00}));
        // zLog reads the header's last eight bytes as the contest's start time.
        EXPECT_EQ(ReadBytes(folder / name).substr(248, 8), std::string(8, '\0'));
    }

    // Two runs of the same database start at different places.
    window.dialogAnswer = folder / "first.ZLO";
    Run();
    const std::vector<std::int32_t> first = QsoIdsOf(folder / "first.ZLO", 256);
    window.dialogAnswer = folder / "second.ZLO";
    Run();
    const std::vector<std::int32_t> second = QsoIdsOf(folder / "second.ZLO", 256);
    // Makes sure that the runs wrote their four QSOs, so the lists below cannot differ just
    // because one is short.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first, second);
}

// zLog's File > Merge: a QSO is skipped when its ID without the edit count
// (ID div 100) is already in the log. The number of QSOs added.
int Merge(std::set<std::int32_t>& log, const std::vector<std::int32_t>& file) {
    // `log` is changed as the file is read, so an ID that comes twice within the file is skipped
    // the second time too.
    int added = 0;
    for (const std::int32_t id : file) {
        // The division drops the edit count, so 1299984100 is compared as 12999841. insert reports
        // in `second` whether the value was new.
        added += log.insert(id / 100).second ? 1 : 0;
    }
    return added;
}

TEST_F(ConversionRunTest, MergingAConvertedFileIntoAZlogLogAddsEveryQso) {
    // A log zLog made: TX 0, serials 1 to 40, its random part 57.
    std::set<std::int32_t> log;
    // Serial 1 gives 15700 and is stored as 157, serial 40 as 4057, the same form in which Merge
    // compares.
    for (std::int32_t serial = 1; serial <= 40; ++serial) {
        log.insert((serial * 10'000 + 57 * 100) / 100);
    }
    // What a file without IDs did: one QSO added, the rest dropped.
    std::set<std::int32_t> copy = log;
    EXPECT_EQ(Merge(copy, std::vector<std::int32_t>(35, 0)), 1);

    // The fixed start makes the outcome repeatable. Its second part, 12, differs from the log's
    // 57, so the 35 new IDs cannot meet the 40 old ones, and the log ends with 75.
    library.records.assign(35, Qso("JA1AAA"));
    lastRun = RunConversion(window, library, QsoIdStart{5000, 12});
    EXPECT_EQ(Merge(log, QsoIdsOf(output, 256)), 35);
    EXPECT_EQ(log.size(), 75u);
}

// An empty path ends the run with the same status as a database that cannot be opened, but without
// asking the library at all.
TEST_F(ConversionRunTest, NoDatabasePathOpensNothing) {
    window.settings.DatabasePath = "";
    library.records = {Qso("JA1AAA")};
    WriteBytes(output, "old log");
    Run();

    EXPECT_EQ(window.status, "HAMLOGデータベースを開けません");
    // Compares the beginning of each entry, because the path that would follow "open " is not
    // known here.
    for (const std::string& entry : journal) {
        EXPECT_NE(entry.rfind("open ", 0), 0u) << entry;
    }
    EXPECT_TRUE(library.reads.empty());
    ExpectNoFileTouched();
}

// The library gets a name without extension, built by cutting the path at its last slash or
// backslash and adding "/HAMLOG". For "/Hamlog.hdb" the folder is "/" itself, hence the two
// slashes in the third case.
TEST_F(ConversionRunTest, BasePathIsTheDatabaseFolderAndHamlog) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/vardin/Hamlog.hdb", "open /opt/vardin/HAMLOG"},
        {"D:\\HAMLOG\\Hamlog.hdb", "open D:\\HAMLOG/HAMLOG"},
        {"/Hamlog.hdb", "open //HAMLOG"},
    };
    for (const auto& [databasePath, opened] : cases) {
        journal.clear();
        window.settings.DatabasePath = databasePath;
        // A failed open is enough: the journal has the path by then, and the run ends without
        // reading a record.
        library.openResult = 1;
        Run();
        EXPECT_TRUE(Journaled(opened)) << databasePath;
    }
}

// The overwrite question and the opening of the file wait for the first kept record. With a filter
// that keeps none, an existing log must survive without the user being asked about it.
TEST_F(ConversionRunTest, NoRecordKeptLeavesTheFileAlone) {
    window.settings.SearchSel = 0;
    window.settings.SearchWord = "abc";
    // "xyz" does not contain "abc", and the other two are deleted, so the three are read for
    // nothing. Number 4 is the one look past the count.
    library.records = {std::nullopt, Qso("JA1AAA", "xyz"), std::nullopt};
    WriteBytes(output, "old log");
    Run();

    Journal expected = {"close", "status " + kNothingFound};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    EXPECT_EQ(JournalFrom("close"), expected);
    EXPECT_EQ(library.reads, (std::vector<std::int32_t>{1, 2, 3, 4}));
    ExpectNoFileTouched();
}

TEST_F(ConversionRunTest, FileThatCannotBeCreatedStopsTheRun) {
    // The folder "missing" does not exist, so creating the file fails, and the run is not expected
    // to make the folder.
    window.dialogAnswer = folder / "missing/out.ZLO";
    library.records = {Qso("JA1AAA"), Qso("JA1BBB")};
    Run();

    // The failure is shown in the status first, then the database is closed and the window
    // restored, and the box comes last.
    Journal expected = {"rcount", "status ファイル作成エラー(1)", "close"};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    expected.push_back("error box");
    EXPECT_EQ(JournalFrom("rcount"), expected);
    EXPECT_EQ(window.errorBoxes,
              std::vector<Utf8String>{folder / "missing/out.ZLO" +
                                      " を作成できません（フォルダーが見つかりません）"});
    EXPECT_EQ(lastRun.outcome, RunOutcome::CreateFailed);
    // One read: the file is created when the first record is ready to be written, and the second
    // record is not fetched after the failure.
    EXPECT_EQ(library.reads, std::vector<std::int32_t>{1});
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(ConversionRunTest, WriteFailureAtTheFifthRecordKeepsTheFourBefore) {
    for (const char* call : {"JA1AAA", "JA1BBB", "JA1CCC", "JA1DDD", "JA1EEE", "JA1FFF"}) {
        library.records.push_back(Qso(call));
    }
    // Another program takes the file away after the fourth record.
    const std::string moved = folder / "moved.ZLO";
    // `before` counts the calls that came earlier, so 3 is the fourth call, made after the fourth
    // record was written.
    window.onEvents = [&](int before) {
        if (before == 3) {
            testing::fs::rename(output, moved);
        }
    };
    Run();

    Journal expected = {"events", "status ファイル書き込みエラー", "close"};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    expected.push_back("error box");
    // Compares only the end of the journal, as long as `expected`, because three earlier "events"
    // entries come before it.
    EXPECT_EQ(Journal(journal.end() - static_cast<std::ptrdiff_t>(expected.size()), journal.end()),
              expected);
    // The box names the file and why.
    EXPECT_EQ(
        window.errorBoxes,
        std::vector<Utf8String>{output + " に書き込めません（実行中にファイルがなくなりました）"});
    // Four events for five reads: the record that could not be written gets none.
    EXPECT_EQ(window.eventsProcessed, 4);
    EXPECT_EQ(library.reads, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"moved.ZLO"});
    // The renamed file holds the header and four whole records, so the failed fifth left no
    // partial one behind.
    const std::vector<std::string> records = ReadZloRecords(moved);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(CallOf(records[4]), "JA1DDD");
}

// Another user puts something else under the output's name between two
// records: nothing more is written under that name, and the records written
// stay in the file the run created.
TEST_F(ConversionRunTest, OutputReplacedDuringTheRunIsNeverWritten) {
    // Three things that could stand under the name: a link leading to someone else's file, an
    // ordinary file, and a FIFO, on which opening for writing can wait for a reader.
    enum class Put { LinkToAnotherFile, AnotherFile, Fifo };
    const std::string kept = folder / "kept.ZLO";
    const std::string victim = folder / "notes.txt";
    for (const Put put : {Put::LinkToAnotherFile, Put::AnotherFile, Put::Fifo}) {
        SCOPED_TRACE(static_cast<int>(put));
        // Clears what the round before left. remove takes away a symbolic link itself, not the
        // file it leads to, and a name that does not exist is no error.
        testing::fs::remove(output);
        testing::fs::remove(kept);
        WriteBytes(victim, "my notes");
        library.records.assign(6, Qso("JA1AAA"));
        window.errorBoxes.clear();
        // The fake goes on counting over several runs. Without this the callback would not see a 1
        // in the second round, and nothing would be replaced.
        window.eventsProcessed = 0;
        window.onEvents = [&](int before) {
            if (before != 1) {
                return;  // after the second record
            }
            // A renamed file stays the same file, so the run's two records are found under `kept`
            // later.
            testing::fs::rename(output, kept);
            if (put == Put::LinkToAnotherFile) {
                testing::fs::create_symlink(victim, output);
            } else if (put == Put::AnotherFile) {
                WriteBytes(output, "another file");
            } else {
                ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
            }
        };
        Run();

        EXPECT_EQ(lastRun.outcome, RunOutcome::WriteFailed);
        EXPECT_EQ(lastRun.converted, 2);
        EXPECT_EQ(window.status, "ファイル書き込みエラー");
        ASSERT_EQ(window.errorBoxes.size(), 1u);
        EXPECT_EQ(window.errorBoxes[0],
                  output + " に書き込めません（実行中に別のファイルに置き換えられました）");
        EXPECT_EQ(ReadBytes(victim), "my notes");
        // The link is covered by the check of `victim` above, and reading a FIFO would wait for a
        // writer.
        if (put == Put::AnotherFile) {
            EXPECT_EQ(ReadBytes(output), "another file");
        }
        // The header and the two records from before the exchange.
        EXPECT_EQ(ReadZloRecords(kept).size(), 3u);
        EXPECT_FALSE(library.open);
    }
}

// A stop asked for between two records ends the run there, through its usual
// end: the database closed, the window restored, the file whole, and a
// .ZLOX's count right after every record, not only at the end.
TEST_F(ConversionRunTest, StopRequestEndsTheRunBetweenTwoRecords) {
    for (const char* name : {"stop.ZLO", "stop.ZLOX"}) {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        const bool extended = std::string_view(name).ends_with("X");
        window.dialogAnswer = path;
        // The callback below leaves this set at the end of a round, so the next one would
        // otherwise start with a stop already asked for.
        window.stopRequested = false;
        window.eventsProcessed = 0;
        library.records.assign(10, Qso("JA1AAA"));
        library.reads.clear();
        std::vector<std::int32_t> countsSeen;
        // Reads the file from disk while the run is still going on, which is how the count after
        // each record can be seen.
        window.onEvents = [&](int before) {
            if (extended) {
                countsSeen.push_back(testing::ReadZlox(path).count);
            }
            // True at the third call, so three records are written before the run asks
            // StopRequested and ends.
            window.stopRequested = before == 2;
        };
        Run();

        EXPECT_EQ(lastRun.outcome, RunOutcome::Stopped);
        EXPECT_EQ(lastRun.converted, 3);
        // Neither the fourth record nor the one after the count is read once the stop is noticed.
        EXPECT_EQ(library.reads, (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_EQ(window.status, "変換を中止しました（3件変換済み）");
        // Nothing follows "idle": stopping is an outcome of its own and brings no error box.
        EXPECT_EQ(journal.back(), "idle");
        EXPECT_FALSE(library.open);
        if (extended) {
            EXPECT_EQ(countsSeen, (std::vector<std::int32_t>{1, 2, 3}));
            const testing::ZloxFile zlox = testing::ReadZlox(path);
            EXPECT_EQ(zlox.qsos.size(), 3u);
            EXPECT_EQ(zlox.count, 3);
        } else {
            EXPECT_EQ(ReadZloRecords(path).size(), 4u);
        }
    }
}

// A disk that fills during the run: the box names the file and the cause, and
// the notes of the records written follow it, marked as theirs.
TEST_F(ConversionRunTest, FullDiskNamesTheFileAndTheCause) {
    // 64 KiB is 65536 bytes, while the header and 400 records of 256 bytes need 102656, so the run
    // must hit the limit on its way.
    testing::FailingWrites fullDisk(64 * 1024);
    writes = &fullDisk;
    const std::string target = folder / "TEST.ZLO";
    window.dialogAnswer = target;
    HamlogRecordFields bandless = Qso("JA1AAA");
    // The fake library answers 15 for this frequency, and it is below 10 GHz, so each record
    // written adds to the note about QSOs without a band.
    bandless.Freq = "0.5";
    library.records.assign(400, bandless);
    window.settings.RecordEnd = "400";
    Run();

    EXPECT_EQ(lastRun.outcome, RunOutcome::WriteFailed);
    EXPECT_EQ(window.status, "ファイル書き込みエラー");
    ASSERT_EQ(window.errorBoxes.size(), 1u);
    const Utf8String box = window.errorBoxes[0];
    // The comparison stops before the number of QSOs, because that depends on how many records
    // fitted.
    EXPECT_EQ(
        box.rfind(target + " に書き込めません（ディスクに空きがありません）\n\n"
                           "書き込んだレコードについての注意:\n周波数からバンドが決まらないQSOが ",
                  0),
        0u)
        << box;
    // The file and the result must agree: the header and `converted` whole records, without a
    // piece of the one that failed.
    EXPECT_EQ(ReadZloRecords(target).size(), static_cast<std::size_t>(lastRun.converted) + 1);
}

TEST_F(ConversionRunTest, HeaderComesJustBeforeTheFirstKeptRecordAndNumbersHaveNoGaps) {
    window.settings.SearchSel = 0;
    window.settings.SearchWord = "keep";
    // Records 3, 5 and 7 are kept. Record 6 has the word in Rmks2, where this filter does not
    // look, and record 7 matches because case is ignored.
    library.records = {
        std::nullopt,           Qso("JA1AAA", "skip"),   Qso("JA1BBB", "keep 1"),
        std::nullopt,           Qso("JA1CCC", "keep 2"), Qso("JA1DDD", "nope", "keep"),
        Qso("JA1EEE", "KEEP 3")};
    std::vector<std::uintmax_t> sizeBeforeRead;
    // Measures the file before each read. A file that does not exist yet is noted as 0.
    library.beforeRead = [&](std::int32_t) {
        std::error_code missing;
        const std::uintmax_t size = testing::fs::file_size(output, missing);
        sizeBeforeRead.push_back(missing ? 0 : size);
    };
    Run();

    // Until record 3 has been read there is no file; before the fourth read it holds header and
    // QSO, 512 bytes. Skipped records leave the size as it was, kept ones add 256, which also
    // shows that each record reaches the file before the next is read.
    EXPECT_EQ(sizeBeforeRead, (std::vector<std::uintmax_t>{0, 0, 0, 512, 512, 768, 768, 1024}));
    const std::vector<std::string> records = ReadZloRecords(output);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], AlljaHeader());
    // The serials count the QSOs written, 1, 2 and 3, not the record numbers 3, 5 and 7.
    const std::pair<std::string, int> kept[] = {{"JA1BBB", 1}, {"JA1CCC", 2}, {"JA1EEE", 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CallOf(records[i + 1]), kept[i].first);
        EXPECT_EQ(SerialOf(records[i + 1]), kept[i].second);
    }
    EXPECT_EQ(window.status, Converted(3));
}

TEST_F(ConversionRunTest, SearchFilter) {
    // The second byte is the code of a backslash, so a search by single bytes would find "\"
    // inside this character.
    const std::string hyou = "\x95\x5C";  // 表, second byte "\"
    // `sel` chooses the field searched: 0 is Rmks1, 1 is Rmks2, and 2 switches the filter off, as
    // an empty word does.
    struct Case {
        std::int32_t sel;
        std::string word, rmks1, rmks2;
        bool kept;
    };
    const Case cases[] = {
        {0, "abc", "xxABCxx", "", true},
        {0, "abc", "", "abc", false},
        {1, "abc", "abc", "", false},
        {1, "ABC", "", "zzabczz", true},
        // No filter: nowhere to look, or no word.
        {2, "abc", "", "", true},
        {0, "", "", "", true},
        {1, "", "x", "y", true},
        // Neither side trimmed.
        {0, "abc ", "xxabc", "", false},
        {0, "abc ", "xxabc yy", "", true},
        {0, " abc", "abc", "", false},
        // Never a match that starts on a character's second byte.
        {0, "\\", hyou, "", false},
        {0, "\\", hyou + "\\", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sel " + std::to_string(c.sel) + " word '" + c.word + "' rmks '" + c.rmks1 +
                     "' / '" + c.rmks2 + "'");
        std::error_code ignored;
        // A case that keeps nothing does not touch the file, so the two records of an earlier case
        // would still be there and spoil the count of 0.
        testing::fs::remove(output, ignored);
        window.settings.SearchSel = c.sel;
        window.settings.SearchWord = c.word;
        library.records = {Qso("JA1AAA", c.rmks1, c.rmks2)};
        Run();
        EXPECT_EQ(window.status, c.kept ? Converted(1) : kNothingFound);
        EXPECT_EQ(ReadZloRecords(output).size(), c.kept ? 2u : 0u);
    }
}

TEST_F(ConversionRunTest, RecordRange) {
    // `start` and `end` are text as typed, and `declaredTotal` replaces the fake's own count of
    // its records when it is set.
    struct Case {
        std::string start, end;
        std::int32_t records;
        std::optional<std::int32_t> declaredTotal;
        std::int32_t firstRead, lastRead;  // 0: nothing read
        // The record of the range after the count, read to learn whether the
        // file holds more than declared; 0: the range ends within the count.
        std::int32_t afterCount;
    };
    // Text without a leading number counts as 0, and the range starts at 1 at the least. " 12abc"
    // is read as 12. Ends in the wrong order are exchanged, so "50" to "10" reads 10 to 50, and
    // "5" to "0" reads 1 to 5. An end too large for 32 bits still reads up to the count.
    const Case cases[] = {
        {"0", "3", 10, {}, 1, 3, 0},          {"-3", "2", 10, {}, 1, 2, 0},
        {"", "2", 10, {}, 1, 2, 0},           {"abc", "2", 10, {}, 1, 2, 0},
        {" 12abc", "14", 20, {}, 12, 14, 0},  {"50", "10", 60, {}, 10, 50, 0},
        {"5", "0", 10, {}, 1, 5, 0},          {"3", "", 10, {}, 1, 3, 0},
        {"1", "100", 5, {}, 1, 5, 6},         {"8", "100", 5, {}, 0, 0, 8},
        {"1", "100", 5, 0, 0, 0, 1},          {"1", "100", 5, -1, 0, 0, 1},
        {"1", "99999999999", 3, {}, 1, 3, 4}, {"1", "5", 5, {}, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.start + "' to '" + c.end + "'");
        std::error_code ignored;
        testing::fs::remove(output, ignored);
        // Without this, the "close" of an earlier case would satisfy the check below.
        journal.clear();
        window.settings.RecordStart = c.start;
        window.settings.RecordEnd = c.end;
        library.records.assign(static_cast<std::size_t>(c.records), Qso("JA1AAA"));
        library.declaredTotal = c.declaredTotal;
        library.reads.clear();
        Run();

        std::vector<std::int32_t> expected;
        // A `firstRead` of 0 means that no record within the count is read, so the loop adds
        // nothing.
        for (std::int32_t n = c.firstRead; n != 0 && n <= c.lastRead; ++n) {
            expected.push_back(n);
        }
        // Taken before the extra read is added, since a record after the count is looked at but
        // not converted. With a declared total of 0, record 1 exists in the fake, and the status
        // still says that nothing was found.
        const std::size_t converted = expected.size();
        if (c.afterCount != 0) {
            expected.push_back(c.afterCount);
        }
        EXPECT_EQ(library.reads, expected);
        EXPECT_EQ(window.status,
                  converted == 0 ? kNothingFound : Converted(static_cast<int>(converted)));
        EXPECT_TRUE(Journaled("close"));
        EXPECT_FALSE(library.open);
    }
}

// A date or time that cannot be converted leaves RunConversion as an exception, unlike the other
// failures here, which come back as outcomes. Before it leaves, the database must be closed and
// the window usable again.
TEST_F(ConversionRunTest, RecordThatCannotBeConvertedStopsAfterClosingAndRestoring) {
    const std::pair<HamlogRecordFields, std::string> cases[] = {
        {WithDate(Qso("JA1BAD"), "07/13/01"), "日付に変換できない値が渡されました"},
        {WithTime(Qso("JA1BAD"), "25:00J"), "時刻に変換できない値が渡されました"},
    };
    for (const auto& [bad, message] : cases) {
        SCOPED_TRACE(message);
        std::error_code ignored;
        testing::fs::remove(output, ignored);
        journal.clear();
        library.reads.clear();
        library.records = {Qso("JA1AAA"), std::nullopt, bad, Qso("JA1CCC")};

        // Stays empty when nothing is thrown, so the comparison below fails in that case too.
        std::string caught;
        try {
            Run();
        } catch (const ConversionError& error) {
            caught = Japanese(error.message());
        }
        EXPECT_EQ(caught, message);

        // A single "events", for record 1. The status names HAMLOG's record number 3, which the
        // user can look up, and not the serial that the QSO would have had.
        Journal expected = {"events", "close", "status レコード番号 3 で変換を中止しました"};
        expected.insert(expected.end(), kRestore.begin(), kRestore.end());
        EXPECT_EQ(JournalFrom("events"), expected);
        EXPECT_EQ(library.reads, (std::vector<std::int32_t>{1, 2, 3}));
        EXPECT_FALSE(library.open);
        // What was written before the bad record stays: the header and JA1AAA.
        const std::vector<std::string> records = ReadZloRecords(output);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(CallOf(records[1]), "JA1AAA");
    }
}

TEST(ProposedOutputName, FromFolderYearAndContest) {
    using namespace std::chrono;
    // The contest name goes into the file name in Shift-JIS, the encoding of the other settings,
    // with its spaces and Japanese characters unchanged.
    const SjisString contest = *Utf8ToSjis("ALL JA コンテスト");
    const sys_days june2007 = year{2007} / 6 / 1;
    // 05:00 on 1 January 2007 nine hours ahead of UTC is still 2006 in UTC.
    const system_clock::time_point newYearJapan = sys_days{year{2007} / 1 / 1} - hours{4};
    // `output` is the name of the last file, of which the proposal keeps only the folder part.
    struct Case {
        bool autoName;
        SjisString output;
        system_clock::time_point now;
        SjisString expected;
    };
    // The folder ends after the last slash, backslash or drive colon, so "D:OLD.ZLO" gives
    // "D:2007_..." and a bare name or an empty one gives no folder. The year is that of UTC, hence
    // 2006 for the New Year case. With AutoFilename off, the old name is proposed as it is.
    const Case cases[] = {
        {true, "D:\\LOG\\OLD.ZLO", june2007, "D:\\LOG\\2007_" + contest + ".ZLO"},
        {true, "OLD.ZLO", june2007, "2007_" + contest + ".ZLO"},
        {true, "", june2007, "2007_" + contest + ".ZLO"},
        {true, "D:OLD.ZLO", june2007, "D:2007_" + contest + ".ZLO"},
        {true, "/home/u/x.ZLO", june2007, "/home/u/2007_" + contest + ".ZLO"},
        {true, "D:\\LOG\\OLD.ZLO", newYearJapan, "D:\\LOG\\2006_" + contest + ".ZLO"},
        {false, "/home/u/x.ZLO", june2007, "/home/u/x.ZLO"},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.AutoFilename = c.autoName;
        settings.OutputFilename = c.output;
        settings.ContestName = contest;
        EXPECT_EQ(ProposedOutputName(settings, c.now), c.expected) << c.output;
    }
}

}  // namespace
}  // namespace vardin
