// HAMLOG tables as people keep them, written by the built hamlog-write and
// converted by the built vardin-convert: the 0x1A first byte, QSOs after the
// header's count while HAMLOG has the table open (a damaged one among them),
// frequencies as typed, a
// call longer than zLog keeps and a number cut at a double-byte character.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program.h"
#include "support/zlo_fields.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

// Runs the built hamlog-write; its exit code.
int HamlogWrite(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), HAMLOG_WRITE);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of a tab-separated text, each split at its tabs.
std::vector<std::vector<std::string>> TsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string>& cells = rows.emplace_back();
        std::istringstream cellStream(line);
        std::string cell;
        while (std::getline(cellStream, cell, '\t')) {
            cells.push_back(cell);
        }
        if (!line.empty() && line.back() == '\t') {
            cells.emplace_back();
        }
    }
    return rows;
}

TEST(HamlogFiles, TableHamlogStillHasOpenConvertsWithTypedFrequenciesAndNamedRecords) {
    TempFolder root;
    // call, date, time, code, his, my, freq, mode, name, qth, remarks 1; the
    // header counts six, two more QSOs follow.
    WriteBytes(root / "qsos.txt",
               "JA1AAA\t2024/06/15\t12:00J\t1001\t599\t599\t3,550\tCW\t\t\t東京1001\n"
               "JA1BBB\t2024/06/15\t12:01J\t1001\t599\t599\t3.5JA2\tCW\t\t\t1002\n"
               "JA1CCC\t2024/06/15\t12:02J\t1001\t599\t599\t18.14O\tCW\t\t\t1003\n"
               "JA1DDD\t2024/06/15\t12:03J\t1001\t599\t599\t７\tCW\t\t\t1004\n"
               "JA1EEE\t2024/06/15\t12:04J\t1001\t599\t599\t144/430\tFM\t\t\t1005\n"
               "KH6/JE3HHT/QRP\t2024/06/15\t12:05J\t1001\t599\t599\tabc\tCW\t\t\t1006\n"
               "JA1GGG\t2024/06/15\t12:06J\t1001\t599\t599\t7\tCW\t\t\t1007\n"
               "JA1HHH\t2024/06/15\t12:07J\t1001\t599\t599\t7\tCW\t\t\t1008\n");
    const std::string hamlog = root / "HAMLOG";
    fs::create_directories(hamlog);
    ASSERT_EQ(HamlogWrite({"--first-byte", "0x1a", "--declare", "6", root / "qsos.txt",
                           hamlog + "/Hamlog.hdb"}),
              0);
    const std::string table = ReadBytes(hamlog + "/Hamlog.hdb");
    ASSERT_GT(table.size(), 8u);
    EXPECT_EQ(table[0], '\x1A');
    EXPECT_EQ(ZloUint16(table, 4), 6);
    // The received number: the first three bytes of remarks 1.
    WriteBytes(root / "s.ini", "[Hamlog]\r\nRecvStrSel=0\r\nRecvTop=1\r\nRecvCols=3\r\n");

    // The notes in the words the window shows them.
    const Outcome outcome =
        RunProgram({"--hamlog", hamlog, "--settings", root / "s.ini", "-o", root / "out.ZLOX"},
                   root.path(), "ja_JP.UTF-8");
    ASSERT_EQ(outcome.code, 0) << outcome.err;

    const ZloxFile file = ReadZlox(root / "out.ZLOX");
    ASSERT_TRUE(file.magic);
    EXPECT_EQ(file.count, 6);
    ASSERT_EQ(file.qsos.size(), 6u);
    const struct {
        const char* call;
        int band;
        const char* khz;
    } expected[] = {
        {"JA1AAA", 1, "3550.0"}, {"JA1BBB", 1, "3500.0"},    {"JA1CCC", 5, "18140.0"},
        {"JA1DDD", 2, "7000.0"}, {"JA1EEE", 10, "144000.0"}, {"KH6/JE3HHT/Q", 15, ""},
    };
    for (std::size_t i = 0; i < file.qsos.size(); ++i) {
        SCOPED_TRACE(expected[i].call);
        EXPECT_EQ(ZloText(file.qsos[i].first256, 8), expected[i].call);
        EXPECT_EQ(ZloByte(file.qsos[i].first256, 93), expected[i].band);
        EXPECT_EQ(file.qsos[i].freq, expected[i].khz);
    }
    // "東京1001" cut to three bytes: "東" (93 8C), not its lead byte after it.
    EXPECT_EQ(ZloText(file.qsos[0].first256, 52), "\x93\x8C");
    EXPECT_EQ(ZloText(file.qsos[1].first256, 52), "100");

    EXPECT_NE(
        outcome.out.find("\nHAMLOGのレコードのうち 2 件はデータベースのヘッダーにある件数より後"
                         "にあるため、変換していません（レコード番号 7, 8）。HAMLOGがデータベ"
                         "ースを開いたままの可能性があります。HAMLOGを終了してから、もう一度"
                         "変換して下さい\n"),
        std::string::npos)
        << outcome.out;
    EXPECT_NE(
        outcome.out.find("\n周波数からバンドが決まらないQSOが 1 件あります（レコード番号 6）"),
        std::string::npos)
        << outcome.out;
    EXPECT_NE(
        outcome.out.find("\nコールサインが 12 バイトを超えるQSOが 1 件あります（レコード番号 6）"),
        std::string::npos)
        << outcome.out;
}

// Frequencies as typed, banded as zLog bands them, a received number whose
// first column falls on a second byte and a fixed sent number cut by its
// columns (told once): through --list and the file.
TEST(HamlogFiles, TypedFrequenciesAndCutNumbersAgreeInListAndFile) {
    TempFolder root;
    const struct {
        const char* freq;
        int band;
        const char* bandName;
        const char* khz;
    } rows[] = {
        {"7.35", 2, "7M", "7350.0"},       {"10GH", 15, "10G+", "10000000.0"},
        {"7012kc", 2, "7M", "7012.0"},     {"１０Ｇ", 15, "10G+", "10000000.0"},
        {"148.5", 10, "144M", "148500.0"}, {"430 GW", 11, "430M", "430000.0"},
        {"7，012", 2, "7M", "7012.0"},     {"2300", 15, "10G+", "2300000.0"},
    };
    std::string qsos;
    for (const auto& row : rows) {
        qsos += std::string("JA1AAA\t2024/06/15\t12:00J\t1001\t599\t599\t") + row.freq +
                "\tCW\t\t\t東京1001\n";
    }
    WriteBytes(root / "qsos.txt", qsos);
    const std::string hamlog = root / "HAMLOG";
    fs::create_directories(hamlog);
    ASSERT_EQ(HamlogWrite({root / "qsos.txt", hamlog + "/Hamlog.hdb"}), 0);
    // clang-format off
    const std::vector<std::string> settings = {
        "--hamlog", hamlog, "--no-search", "--from", "1", "--to", "99",
        "--received", "rmks1", "--received-top", "2", "--received-cols", "7",
        "--sent", "fixed", "--sent-fixed", "1001H", "--sent-cols", "3"};
    // clang-format on

    std::vector<std::string> list = settings;
    list.push_back("--list");
    const Outcome listed = RunProgram(list, root.path(), "ja_JP.UTF-8");
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::vector<std::vector<std::string>> lines = TsvRows(listed.out);
    ASSERT_EQ(lines.size(), std::size(rows) + 1) << listed.out;
    const std::string cutNoteJa =
        "\n④ 送信ナンバーの固定「1001H」は、先頭と桁数により「100」として書き込まれます\n";
    EXPECT_NE(listed.err.find(cutNoteJa), std::string::npos) << listed.err;
    EXPECT_EQ(listed.err.find(cutNoteJa), listed.err.rfind(cutNoteJa)) << listed.err;

    std::vector<std::string> convert = settings;
    convert.insert(convert.end(), {"-o", root / "out.ZLOX"});
    const Outcome converted = RunProgram(convert, root.path());
    ASSERT_EQ(converted.code, 0) << converted.err;
    const ZloxFile file = ReadZlox(root / "out.ZLOX");
    ASSERT_EQ(file.qsos.size(), std::size(rows));
    const std::string cutNote =
        "\nthe fixed sent number \"1001H\" was written as \"100\", cut by its first column and "
        "number of columns\n";
    EXPECT_NE(converted.out.find(cutNote), std::string::npos) << converted.out;
    EXPECT_EQ(converted.out.find(cutNote), converted.out.rfind(cutNote)) << converted.out;

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].freq);
        const std::vector<std::string>& cells = lines[i + 1];
        ASSERT_EQ(cells.size(), 11u);
        EXPECT_EQ(cells[4], rows[i].bandName);
        EXPECT_EQ(cells[6], rows[i].khz);
        EXPECT_EQ(cells[7], "100");
        EXPECT_EQ(cells[8], "京1001");
        EXPECT_EQ(ZloByte(file.qsos[i].first256, 93), rows[i].band);
        EXPECT_EQ(file.qsos[i].freq, rows[i].khz);
        EXPECT_EQ(ZloText(file.qsos[i].first256, 21), "100");
        EXPECT_EQ(ZloText(file.qsos[i].first256, 52),
                  "\x8B\x9E"
                  "1001");
    }
}

// One damaged record right after the declared count (HAMLOG was writing it)
// does not hide the newer QSOs behind it: the note counts the whole ones and
// says how many damaged ones it passed.
TEST(HamlogFiles, DamagedRecordAfterTheCountHidesNoNewerQso) {
    TempFolder root;
    ASSERT_EQ(HamlogWrite({"--declare", "10", "--generate", "1011", root / "Hamlog.hdb"}), 0);
    std::string table = ReadBytes(root / "Hamlog.hdb");
    const std::size_t eleventh =
        static_cast<std::size_t>(ZloUint16(table, 8) + 10 * ZloUint16(table, 10));
    ASSERT_LT(eleventh, table.size());
    ASSERT_EQ(table[eleventh], ' ');
    table[eleventh] = '#';  // neither live nor deleted
    WriteBytes(root / "Hamlog.hdb", table);

    const Outcome outcome =
        RunProgram({"--hamlog", root.path(), "--no-search", "-o", "out.ZLO"}, root.path());
    // Written, but a script is told the table is damaged.
    ASSERT_EQ(outcome.code, 7) << outcome.err;
    EXPECT_TRUE(fs::exists(root / "out.ZLO"));
    EXPECT_NE(outcome.out.find("\n1000 HAMLOG records lie past the count the database's header "
                               "declares, so they were not converted (record numbers 12, 13, 14, "
                               "15, 16 and more); 1 damaged record past the count was passed "
                               "over; HAMLOG may still have the database open: close HAMLOG, then "
                               "convert again\n"),
              std::string::npos)
        << outcome.out;
}

// Damaged tables: a copy cut short is converted as far as it goes, told by
// the run and --list with both counts, and exits with the damaged-table code;
// a field layout that does not fill the record is refused with its reason.
TEST(HamlogFiles, DamagedTablesAreToldByTheRunAndTheList) {
    struct Case {
        const char* what;
        const char* declare;
        const char* generate;
        std::size_t keepRecords;  // whole records kept; the rest of the file cut
        std::size_t extraBytes;   // bytes of the next record kept
        int modeWidth;            // MODE's descriptor width, 0 as written
        int code;
        std::string told;
        std::size_t written;  // QSOs in the file
    };
    const Case cases[] = {
        {"30 declared, 5 there", "30", "5", 5, 0, 0, 7,
         "the database's header declares 30 records but the file holds only 5; the other 25 ", 5},
        {"the last one cut", "6", "6", 5, 40, 0, 7,
         "the database's header declares 6 records but the file holds only 5 (record number 6 is "
         "cut off part way); the other 1 ",
         5},
        {"MODE 1 byte of its 4", "5", "5", 5, 0, 1, 3,
         "(damaged: its fields' widths do not add up to its record length)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        const std::string table = root / "Hamlog.hdb";
        ASSERT_EQ(HamlogWrite({"--declare", c.declare, "--generate", c.generate, table}), 0);
        std::string bytes = ReadBytes(table);
        bytes.resize(static_cast<std::size_t>(ZloUint16(bytes, 8)) +
                     c.keepRecords * static_cast<std::size_t>(ZloUint16(bytes, 10)) + c.extraBytes);
        if (c.modeWidth != 0) {
            bytes[32 + 32 * 11 + 16] = static_cast<char>(c.modeWidth);
        }
        WriteBytes(table, bytes);

        const Outcome run =
            RunProgram({"--hamlog", root.path(), "--no-search", "-o", "out.ZLO"}, root.path());
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE((run.out + run.err).find(c.told + (c.code == 7 ? "could not" : "")),
                  std::string::npos)
            << run.out << run.err;
        EXPECT_EQ(fs::exists(root / "out.ZLO"), c.written > 0);
        if (c.written > 0) {
            // A .ZLO: a 256-byte header, then 256 bytes a QSO.
            EXPECT_EQ(ReadBytes(root / "out.ZLO").size(), 256 * (1 + c.written));
        }
        const Outcome list =
            RunProgram({"--hamlog", root.path(), "--no-search", "--list"}, root.path());
        EXPECT_EQ(list.code, c.code == 7 ? 0 : c.code) << list.err;
        EXPECT_NE(list.err.find(c.told + (c.code == 7 ? "cannot" : "")), std::string::npos)
            << list.err;
    }
}

// A FIFO by the database's name is refused at once with its cause; nothing is
// written.
TEST(HamlogFiles, FifoNamedLikeTheDatabaseIsRefused) {
    TempFolder root;
    ASSERT_EQ(::mkfifo((root / "Hamlog.hdb").c_str(), 0600), 0);
    const Outcome outcome = RunProgram({"--hamlog", root.path(), "-o", "out.ZLO"}, root.path());
    EXPECT_EQ(outcome.code, 3);
    EXPECT_NE(outcome.err.find("not a regular file"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(root / "out.ZLO"));
}

}  // namespace
}  // namespace vardin::testing
