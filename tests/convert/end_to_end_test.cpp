// The whole road: a HAMLOG table on disk, the real libhamlog50.so, the run and
// the writer, and the .ZLO read back record by record.
#include <gtest/gtest.h>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/qsos.h"
#include "support/zlo_fields.h"
#include "text/codepage.h"
#include "zlo_files.h"

namespace vardin {
namespace {

namespace hw = hamlog_writer;
using testing::ReadZloRecords;

using testing::ZloByte;
using testing::ZloDouble;
using testing::ZloText;
using testing::ZloUint16;

using testing::TableQso;

// Five table records give three contacts: the second lacks the search word and the fourth is
// deleted. The three that remain differ in call, date and band, so a mixed-up row would show.
TEST(EndToEnd, HamlogTableBecomesZloFile) {
    testing::TempFolder folder;
    const SjisString contest = *Utf8ToSjis("ALL JA コンテスト");
    std::vector<hw::Qso> qsos = {
        TableQso("JA1ABC/1", 2007, 4, 28, 21, 5, "7", "CW", "ALLJA 10M"),
        TableQso("JH2XYZ", 2007, 4, 28, 21, 9, "14", "SSB", "rag chew"),  // filtered out
        TableQso("7K3QQQ", 2007, 4, 29, 3, 30, "430", "FM", *Utf8ToSjis("allja 東京")),
        TableQso("JA9DEL", 2007, 4, 29, 4, 0, "7", "CW", "ALLJA"),  // deleted
        TableQso("JR6AAA", 1999, 12, 31, 23, 59, "3.5", "CW", "ALLJA"),
    };
    // The utc mark must not shift the time: 03:30 in the table is still expected as 03:30 in the
    // .ZLO.
    qsos[2].utc = true;
    qsos[3].deleted = true;
    ASSERT_TRUE(hw::WriteFile(folder / "Hamlog.hdb", hw::BuildHdb(qsos)));

    testing::Journal journal;
    testing::FakeConversionWindow window(journal);
    // A reference, so the assignments that follow change the window's own settings.
    ConversionSettings& s = window.settings;
    s = testing::DesignSettings();
    s.RecordStart = "1";
    // The range may reach past the five records of the table; the run ends with the last one.
    s.RecordEnd = "99";
    s.SearchSel = 0;
    // Finds ALLJA and allja alike, since the search ignores case, and also where more text follows
    // the word.
    s.SearchWord = "AllJa";
    s.RecvStrSel = 2;  // Code
    s.RecvCols = "6";
    s.SendFix = "10M";
    s.ContestName = contest;
    s.MyCall = "JA1XYZ";
    s.TxNumber = "1";
    s.Memo = "memo";
    s.DatabasePath = folder / "Hamlog.hdb";
    window.dialogAnswer = folder / "out.ZLO";
    Hamlog50Library library;
    RunConversion(window, library);

    EXPECT_EQ(window.status, "3件変換 ※zLogにて補完処理が必要です");
    const std::vector<std::string> records = ReadZloRecords(folder / "out.ZLO");
    // One header record and three contacts. This has to be an ASSERT because the loop further down
    // indexes up to records[3].
    ASSERT_EQ(records.size(), 4u);
    // Record 0 describes the log and is no contact: its call is the operator's own and its memo
    // holds the contest name in Shift_JIS.
    EXPECT_EQ(ZloText(records[0], zlo::kCallSign), "JA1XYZ");
    EXPECT_EQ(ZloText(records[0], zlo::kMemo), contest);

    struct Expected {
        std::string call;
        double dateTime;  // days since 1899-12-30, the time as a fraction of a day
        int band, mode, reportA, reportB;
        std::string received;
    };
    // 39200 is 2007-04-28, and 21:05 is 1265 of 1440 minutes, or 0.878472 of a day. The bands 7,
    // 430 and 3.5 become the codes 2, 11 and 1.
    const Expected expected[] = {
        {"JA1ABC/1", 39200.87847222222, 2, 0, 599, 579, "100128"},
        {"7K3QQQ", 39201.145833333336, 11, 2, 59, 57, "100129"},
        {"JR6AAA", 36525.99930555555, 1, 0, 599, 579, "100131"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].call);
        const std::string& r = records[i + 1];
        EXPECT_EQ(ZloText(r, zlo::kCallSign), expected[i].call);
        EXPECT_DOUBLE_EQ(ZloDouble(r, zlo::kDateTime), expected[i].dateTime);
        EXPECT_EQ(ZloByte(r, zlo::kBand), expected[i].band);
        EXPECT_EQ(ZloByte(r, zlo::kMode), expected[i].mode);
        EXPECT_EQ(ZloUint16(r, zlo::kReportA), expected[i].reportA);
        EXPECT_EQ(ZloUint16(r, zlo::kReportB), expected[i].reportB);
        EXPECT_EQ(ZloText(r, zlo::kRcvdNumber), expected[i].received);
        EXPECT_EQ(ZloText(r, zlo::kSentNumber), "10M");
        // Serials count the contacts written, not the table records: 7K3QQQ is third in the table
        // but gets 2.
        EXPECT_EQ(ZloUint16(r, zlo::kSerial), i + 1);
        EXPECT_EQ(ZloByte(r, zlo::kPower), 2);
        EXPECT_EQ(ZloByte(r, zlo::kTxNumber), 1);
        EXPECT_EQ(ZloText(r, zlo::kMemo), "memo");
    }
}

// Portable and prefixed calls as HAMLOG stores them, at both widths of CALLS
// and IGN seen in practice: the .ZLO holds each call whole, nothing padded.
TEST(EndToEnd, CallSignsInHamlogsLayoutReachTheZloWhole) {
    // JA1ABC/1/QRP and KH6/JE3HHT/P have 12 characters and fill the call field to its last byte;
    // the shorter calls leave bytes that must be zero.
    const std::vector<std::string> calls = {
        "JA1ABC",     "JA1ABC/1",     "7K1ABC/QRP", "JA1ABC/1/QRP", "W1AW/7",
        "KH6/JE3HHT", "KH6/JE3HHT/P", "JE3HHT/KH6", "8J1ITU50/2",   "8N1EXPO70/1",
    };
    for (const int callsWidth : {6, 8}) {
        SCOPED_TRACE(callsWidth);
        hw::HdbOptions options;
        for (hw::HdbField& field : options.fields) {
            if (field.name == "CALLS" || field.name == "IGN") {
                // What CALLS gains, IGN loses: 6 and 14, or 8 and 12. The two together stay at 20
                // bytes, so the record length is the same in both rounds.
                field.width =
                    static_cast<std::uint8_t>(field.name == "CALLS" ? callsWidth : 20 - callsWidth);
            }
        }
        std::vector<hw::Qso> qsos;
        for (const std::string& call : calls) {
            qsos.push_back(TableQso(call, 2024, 6, 15, 21, 0, "7", "CW", "ALLJA"));
        }
        testing::TempFolder folder;
        ASSERT_TRUE(hw::WriteFile(folder / "Hamlog.hdb", hw::BuildHdb(qsos, options)));
        testing::Journal journal;
        testing::FakeConversionWindow window(journal);
        window.settings = testing::DesignSettings();
        window.settings.RecordStart = "1";
        window.settings.RecordEnd = "99";
        window.settings.DatabasePath = folder / "Hamlog.hdb";
        window.dialogAnswer = folder / "out.ZLO";
        Hamlog50Library library;
        RunConversion(window, library);

        const std::vector<std::string> records = ReadZloRecords(folder / "out.ZLO");
        // The extra record is the header, which is why call i is looked up in record i + 1.
        ASSERT_EQ(records.size(), calls.size() + 1);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string& r = records[i + 1];
            EXPECT_EQ(ZloText(r, zlo::kCallSign), calls[i]);
            // The whole field: the call, then nothing but zeros.
            EXPECT_EQ(r.substr(zlo::kCallSign + 1, zlo::kCallSignRoom),
                      calls[i] + std::string(zlo::kCallSignRoom - calls[i].size(), '\0'));
        }
    }
}

// Records the run cannot read are told with their numbers; deleted ones are
// left out without a word.
TEST(EndToEnd, DamagedRecordsAreToldDeletedOnesAreNot) {
    // Deleted is set on the contact before the table is built; the other two are patched into the
    // finished bytes. A dBASE record starts with its deletion flag, a blank or an asterisk, so
    // neither 0xFF nor 0x00 is a valid one.
    enum class Damage { Deleted, AllFF, FlagZero };
    const struct Case {
        const char* name;
        std::vector<std::pair<int, Damage>> damage;  // record number, what
        int records;
        // Deleted and unreadable records are both missing from this count: 8 - 6 = 2 in the last
        // case.
        int converted;
        // A note counts the unreadable records only and names at most the first five: with six of
        // them it lists 1, 2, 4, 5, 7 and then says there are others.
        std::vector<Utf8String> notes;
    } cases[] = {
        {"deleted", {{2, Damage::Deleted}, {4, Damage::Deleted}}, 5, 3, {}},
        {"0xFF and flag 0x00",
         {{2, Damage::AllFF}, {4, Damage::FlagZero}, {5, Damage::Deleted}},
         5,
         2,
         {"HAMLOGのレコードのうち 2 件は壊れていて読めないため、変換していません"
          "（レコード番号 2, 4）"}},
        {"more than five unreadable",
         {{1, Damage::FlagZero},
          {2, Damage::FlagZero},
          {4, Damage::AllFF},
          {5, Damage::FlagZero},
          {7, Damage::FlagZero},
          {8, Damage::FlagZero}},
         8,
         2,
         {"HAMLOGのレコードのうち 6 件は壊れていて読めないため、変換していません"
          "（レコード番号 1, 2, 4, 5, 7 ほか）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        std::vector<hw::Qso> qsos;
        for (int i = 1; i <= c.records; ++i) {
            // Record 1 becomes JA1AB, record 2 JA1AC and so on, so no contact repeats the call of
            // an earlier one.
            qsos.push_back(TableQso("JA1A" + std::string(1, static_cast<char>('A' + i)), 2024, 6, 1,
                                    12, i, "7", "CW", ""));
        }
        for (const auto& [number, damage] : c.damage) {
            qsos[static_cast<std::size_t>(number - 1)].deleted = damage == Damage::Deleted;
        }
        std::string table = hw::BuildHdb(qsos);
        // The dBASE header gives its own length and the records' (bytes 8 and 10).
        const auto header = static_cast<std::size_t>(ZloUint16(table, 8));
        const auto length = static_cast<std::size_t>(ZloUint16(table, 10));
        for (const auto& [number, damage] : c.damage) {
            // Record numbers start at 1, so record 4 begins three record lengths after the header.
            const std::size_t at = header + static_cast<std::size_t>(number - 1) * length;
            if (damage == Damage::AllFF) {
                // Puts in as many bytes as it takes out, so the records behind keep their offsets.
                table.replace(at, length, length, '\xFF');
            } else if (damage == Damage::FlagZero) {
                // Only the flag changes and the fields stay intact, so the flag alone must make
                // the record unreadable.
                table[at] = '\0';
            }
        }
        const std::string path = folder / "Hamlog.hdb";
        ASSERT_TRUE(hw::WriteFile(path, table));

        testing::Journal journal;
        testing::FakeConversionWindow window(journal);
        window.settings = testing::DesignSettings();
        window.settings.RecordStart = "1";
        window.settings.RecordEnd = "99";
        window.settings.MyCall = "JA1XYZ";  // the first-start call has a note of its own
        window.settings.DatabasePath = path;
        window.dialogAnswer = folder / "out.ZLO";
        Hamlog50Library library;
        const RunResult run = RunConversion(window, library);

        // Unreadable records are skipped and reported; they do not make the run fail.
        EXPECT_EQ(run.outcome, RunOutcome::Converted);
        EXPECT_EQ(run.converted, c.converted);
        EXPECT_EQ(ReadZloRecords(folder / "out.ZLO").size(),
                  static_cast<std::size_t>(c.converted + 1));
        // The whole list is compared, so an unexpected note fails the case too. The case with
        // deleted records alone expects an empty list.
        EXPECT_EQ(testing::JapaneseTexts(run.notes), c.notes);
    }
}

}  // namespace
}  // namespace vardin
