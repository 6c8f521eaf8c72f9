// Every option, refusal and exit code of the built program: a table of
// arguments -> exit code, a piece of what it says, and whether the output
// file was written.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <algorithm>

#include "hamlog_writer.h"
#include "program.h"
#include "support/zlo_fields.h"
#include "text/codepage.h"

namespace vardin::testing {
namespace {

namespace hw = hamlog_writer;

// Builds one QSO in which only the call and the two remarks differ, so that a record gets its role
// in the tests from those texts and from the flags SetUp changes afterwards. The first remark is
// given in UTF-8 and must have a Shift-JIS form, because the result of the conversion is
// dereferenced without a look.
hw::Qso Qso(const std::string& call, const std::string& rmk1, const std::string& rmk2 = "") {
    hw::Qso qso;
    qso.call = call;
    qso.year = 2024;
    qso.month = 6;
    qso.day = 15;
    qso.hour = 21;
    qso.minute = 5;
    qso.code = "1001";
    qso.his = "599";
    qso.my = "599";
    qso.freq = "7.012";
    qso.mode = "CW";
    qso.rmk1 = *Utf8ToSjis(rmk1);
    // Stored byte for byte, unlike the first remark, so a caller must pass ASCII or text already
    // in Shift-JIS. The one value used here is "QRP".
    qso.rmk2 = rmk2;
    return qso;
}

// A HAMLOG folder whose name has a blank and Japanese: three live records (one
// in UTC), a deleted one, and a fifth whose date names no day.
class Arguments : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each TEST_F, so this runs before every test and one
    // test's files do not reach the next. Within the big table, though, all cases share one set of
    // these files, and the loop there has to clean up between them.
    void SetUp() override {
        // Positions here are record numbers less one: qsos[2] is record 3. Messages and
        // --from/--to count from 1, so reordering this list would change the expected counts and
        // the record numbers quoted in the table.
        std::vector<hw::Qso> qsos = {Qso("JA1AAA", "1001 ｺﾝﾃｽﾄ"), Qso("JA2BBB", "rag chew"),
                                     Qso("JA3CCC", "1003 ｺﾝﾃｽﾄ", "QRP"), Qso("JA4DDD", "1004"),
                                     Qso("JA5EEE", "1005")};
        // Makes record 3 the only one in UTC. Records 1 and 2 stay in Japan time, which is what
        // gives the note about "1 time in UTC and 2 in Japan time (UTC record number 3)".
        qsos[2].utc = true;
        // Record 4 is inside --to 4 but must be counted as deleted, not converted: four records
        // read give "3 QSOs converted" and "1 deleted".
        qsos[3].deleted = true;
        // Month 13 makes record 5 the one that stops a conversion. Most successful cases pass --to
        // 4 to stay clear of it; the date error cases leave --to out so as to run into it.
        qsos[4].month = 13;
        fs::create_directories(database);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no case runs against a
        // database that was not written.
        ASSERT_TRUE(hw::WriteFile(database + "/Hamlog.hdb", hw::BuildHdb(qsos)));
        fs::create_directories(root / "broken");
        // Has the right file name but not the contents, so the name check is passed and the
        // refusal has to come from reading the file.
        WriteBytes(root / "broken/Hamlog.hdb", "not a table");
        WriteBytes(root / "notes.txt", "notes");
        WriteBytes(root / "nopower.ini", "[zLog]\r\nPower=-1\r\n");
        // 20 is above the highest transmitter number, 15. The same file is expected to be refused
        // by itself and accepted when --tx 3 replaces the bad value.
        WriteBytes(root / "tx.ini", "[zLog]\r\nTxNumber=20\r\n");
        WriteBytes(root / "tx77.ini", "[zLog]\r\nTxNumber=77\r\nPower=3\r\n");
        WriteBytes(database + "/old.ZLO", "old");
        // Settings that do not read whole, the bad byte on line 3.
        WriteBytes(root / "mark.ini",
                   "\xEF\xBB\xBF[zLog]\r\nMyCall=JA1ZZZ\r\nContestName=\xE3\x83\x86\xFF\r\n");
        // The same bytes as in mark.ini but without the UTF-8 mark, so Shift-JIS is still a
        // possible reading. It fails too: E3 83 is a valid pair, but 86 needs a second byte and FF
        // cannot be one. That is why the two files have different expected messages.
        WriteBytes(root / "neither.ini",
                   "[zLog]\r\nMyCall=JA1ZZZ\r\nContestName=\xE3\x83\x86\xFF\r\n");
        // The database reached through a link from another folder.
        fs::create_directories(root / "real");
        fs::create_directories(root / "lnk");
        // A real copy, not a link, so this folder counts as a HAMLOG folder of its own. The table
        // uses it both as the place the link leads to and as another folder that holds a database.
        fs::copy_file(database + "/Hamlog.hdb", root / "real/Hamlog.hdb");
        // Only the file is a link; lnk itself is an ordinary folder. Looking just at the folder
        // named on the command line would therefore miss that the database lies in real.
        fs::create_symlink(root / "real/Hamlog.hdb", root / "lnk/Hamlog.hdb");
        // Settings a log must never replace, --force or not.
        WriteBytes(root / "VARDIN.ini", "[zLog]\r\n");
        WriteBytes(root / "VARDIN.allja.ini", "[zLog]\r\n");
        // A sparse 1 GiB file: its size alone must refuse it.
        WriteBytes(root / "huge.ini", "");
        // Extends the empty file without writing data, so the test needs next to no disk space. 1
        // << 30 is 1073741824, the byte count that the expected message quotes.
        fs::resize_file(root / "huge.ini", std::uintmax_t{1} << 30);
    }

    // "{db}" and "{root}" in an argument stand for those folders.
    std::string Expand(std::string text) const {
        // Replaces every occurrence of one key, then of the other. The paths exist only once the
        // fixture does, so the table holds placeholders and they are filled in when a case runs;
        // "{root}/out.ZLO" becomes the temporary folder's path with /out.ZLO after it.
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{db}", database}, {"{root}", root.path()}}) {
            // The search starts from the beginning after each replacement, so it ends only because
            // the folder paths do not contain the keys themselves.
            for (std::size_t at; (at = text.find(key)) != std::string::npos;) {
                text.replace(at, key.size(), value);
            }
        }
        return text;
    }

    // Must stay declared before database: members are initialised in the order of declaration, and
    // database is built from root.
    TempFolder root;
    const std::string database = root / "ログ フォルダ";
};

// One run of the program and what must come of it. Texts may hold {db} and {root}, which the loop
// expands. The language comes last with a default, so a row that leaves it out expects English,
// and a row with "ja_JP.UTF-8" expects the Japanese text.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int code;
    std::string said;    // on standard output for code 0, else on standard error
    const char* output;  // relative to the HAMLOG folder, or with {root}
    bool written;
    std::string language = "C";
};

// Runs the whole table in one fixture, so a case may rely on the files of SetUp but not on another
// case's output. The counts follow from the five records: with --to 4 and the search word ｺﾝﾃｽﾄ,
// records 1 and 3 match, record 2 is outside the search and record 4 is deleted, hence 2
// converted, 1 outside, 1 deleted. The word qrp in Rmks2 finds record 3 alone, although it is
// stored as "QRP".
TEST_F(Arguments, ExitCodeMessageAndFile) {
    // Several refusals sit just past a limit. The call JA1ABC/PORTAB is 13 bytes against 12; the
    // memo's 18 full-width letters are 36 bytes in Shift-JIS against 35; the 11 letters for
    // --sent-fixed are 22 against 20. In the Japanese --since case, --until 12:04Z is 21:04 in
    // Japan time, one minute before --since 21:05, so the two are out of order only once the zones
    // are taken into account.
    const Case cases[] = {
        // 0: converted, and what each option changes.
        {"first-start values",
         {"-o", "out.ZLO", "--to", "4"},
         0,
         "3 QSOs converted (zLog completes them when it opens the file); skipped: 0 outside the "
         "search, 1 deleted, 0 unreadable\n",
         "out.ZLO",
         true},
        {"the run's notes, a line each, after the summary",
         {"-o", "out.ZLO", "--to", "4"},
         0,
         "0 unreadable\nthe QSOs converted hold 1 time in UTC and 2 in Japan time (UTC record "
         "number 3); zLog shows the times as they are, so one group looks 9 hours off\n",
         "out.ZLO",
         true},
        {"the notes in Japanese",
         {"-o", "out.ZLO", "--to", "4"},
         0,
         "0 件）\n変換したQSOには UTC の時刻が 1 件、日本時間の時刻が 2 件あります"
         "（UTC のレコード番号 3）。",
         "out.ZLO",
         true,
         "ja_JP.UTF-8"},
        {"the first-start call sign",
         {"-o", "out.ZLO", "--to", "4"},
         0,
         "\nyour own call sign is still the first-start \"MY CALL\"; it went into the header as "
         "it is\n",
         "out.ZLO",
         true},
        {"the first-start call sign in Japanese",
         {"-o", "out.ZLO", "--to", "4"},
         0,
         "\n自コールサインが初期値の「MY CALL」のままです。ヘッダーにはそのまま書き込みました\n",
         "out.ZLO",
         true,
         "ja_JP.UTF-8"},
        {"-- ends the options",
         {"-o", "out.ZLO", "--to", "4", "--"},
         0,
         "3 QSOs converted",
         "out.ZLO",
         true},
        {"summary in Japanese",
         {"-o", "out.ZLO", "--to", "4", "--search", "ｺﾝﾃｽﾄ"},
         0,
         "2件変換 ※zLogにて補完処理が必要です（スキップ: 検索外 1 件、削除 1 件、読めない 0 件）\n",
         "out.ZLO",
         true,
         "ja_JP.UTF-8"},
        {"search word in Rmks1",
         {"-o", "out.ZLO", "--to", "4", "--search", "ｺﾝﾃｽﾄ"},
         0,
         "2 QSOs converted (zLog completes them when it opens the file); skipped: 1 outside the "
         "search, 1 deleted",
         "out.ZLO",
         true},
        {"search in Rmks2",
         {"-o", "out.ZLO", "--to=4", "--search", "qrp", "--in", "RMKS2"},
         0,
         "1 QSO converted (zLog completes it ",
         "out.ZLO",
         true},
        // 5: nothing converted; an old file of that name stays as it was.
        {"nothing found writes nothing",
         {"-o", "out.ZLO", "--to", "4", "--search", "NONE"},
         5,
         "vardin-convert: nothing converted: no file written (",
         "out.ZLO",
         false},
        {"nothing found over an old file",
         {"-o", "old.ZLO", "--force", "--to", "4", "--search", "NONE"},
         5,
         "old.ZLO is the old file, untouched\n",
         "old.ZLO",
         false},
        {"nothing found in Japanese",
         {"-o", "old.ZLO", "--force", "--to", "4", "--search", "NONE"},
         5,
         "変換したQSOはありません。ファイルは書き込まず、",
         "old.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"one record",
         {"--from", "2", "--to", "2", "-oout.ZLO"},
         0,
         "1 QSO converted (zLog completes it ",
         "out.ZLO",
         true},
        {".zlox in lower case",
         {"--output", "out.zlox", "--to", "4"},
         0,
         "3 QSOs converted",
         "out.zlox",
         true},
        {"the .hdb file in another case from elsewhere",
         {"--hamlog", "{db}/HAMLOG.HDB", "-o", "{root}/out.ZLO", "--to", "4"},
         0,
         "3 QSOs converted",
         "{root}/out.ZLO",
         true},
        {"every text option",
         {"-o", "out.ZLO", "--to", "4", "--contest", "ALL JA コンテスト", "--call", "ja1xyz/1",
          "--power", "l", "--tx", "15", "--memo", "移動運用", "--no-search"},
         0,
         "3 QSOs converted",
         "out.ZLO",
         true},
        {"--power over a settings file without one",
         {"--settings", "{root}/nopower.ini", "--power", "H", "-o", "out.ZLO", "--to", "4"},
         0,
         "3 QSOs converted",
         "out.ZLO",
         true},
        {"--tx over a settings file's bad one",
         {"--settings", "../tx.ini", "--tx", "3", "-o", "out.ZLO", "--to", "4"},
         0,
         "3 QSOs converted",
         "out.ZLO",
         true},
        {"--quiet says nothing", {"-o", "out.ZLO", "--to", "4", "--quiet"}, 0, "", "out.ZLO", true},
        {"--help", {"--help"}, 0, "Exit status:\n  0      converted", "out.ZLO", false},
        {"--help in Japanese", {"--help"}, 0, "終了コード", "out.ZLO", false, "ja_JP.UTF-8"},
        {"--version", {"--version"}, 0, "vardin-convert " VARDIN_VERSION "\n", "out.ZLO", false},
        {"-V", {"-V"}, 0, "vardin-convert " VARDIN_VERSION "\n", "out.ZLO", false},
        // 1: a record that cannot be converted; the records before it stay.
        {"date error",
         {"-o", "out.ZLO"},
         1,
         // One line names the record and why.
         "vardin-convert: conversion stopped at record number 5: a value that is no date was "
         "given\n",
         "out.ZLO",
         true},
        {"date error in Japanese",
         {"-o", "out.ZLO"},
         1,
         "vardin-convert: レコード番号 5 で変換を中止しました: "
         "日付に変換できない値が渡されました\n",
         "out.ZLO",
         true,
         "ja_JP.UTF-8"},
        // 2: usage.
        {"no output", {"--to", "4"}, 2, "no output file", "out.ZLO", false},
        {"unknown option",
         {"--frm", "1", "-o", "out.ZLO"},
         2,
         "unknown option: --frm",
         "out.ZLO",
         false},
        {"unknown option in Japanese",
         {"--frm", "1", "-o", "out.ZLO"},
         2,
         "不明なオプションです: --frm",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"value missing", {"-o"}, 2, "needs a value: -o", "out.ZLO", false},
        {"an option after --",
         {"--to", "4", "--", "-o", "out.ZLO"},
         2,
         "unexpected argument: -o",
         "out.ZLO",
         false},
        {"-o -", {"-o", "-", "--to", "4"}, 2, "-o - is not possible", "-", false},
        {"-o- in Japanese", {"-o-"}, 2, "-o - は指定できません", "-", false, "ja_JP.UTF-8"},
        {"-o beside --list",
         {"--list", "-o", "out.ZLO"},
         2,
         "vardin-convert: -o cannot be given with --list: the list goes to standard output and "
         "no file is written\n",
         "out.ZLO",
         false},
        {"--since after --until",
         {"-o", "out.ZLO", "--since", "2024-06-15T21:06", "--until", "2024-06-15T21:05"},
         2,
         "vardin-convert: --since comes after --until: no QSO could lie between them\n",
         "out.ZLO",
         false},
        {"--since after --until in Japanese",
         {"--list", "--until", "2024-06-15T12:04Z", "--since", "2024-06-15T21:05"},
         2,
         "--since が --until より後です",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"extra argument",
         {"-o", "out.ZLO", "extra"},
         2,
         "unexpected argument: extra",
         "out.ZLO",
         false},
        {"bad number",
         {"--from", "1a", "-o", "out.ZLO"},
         2,
         "--from takes a whole number",
         "out.ZLO",
         false},
        {"record 0",
         {"--to", "0", "-o", "out.ZLO"},
         2,
         "--to takes a whole number 1-99999999",
         "out.ZLO",
         false},
        {"--tx out of range",
         {"--tx", "16", "-o", "out.ZLO"},
         2,
         "--tx takes a whole number 0-15",
         "out.ZLO",
         false},
        {"--power",
         {"--power", "Q", "-o", "out.ZLO"},
         2,
         "--power takes P, L, M or H",
         "out.ZLO",
         false},
        {"--in",
         {"--in", "rmks3", "-o", "out.ZLO"},
         2,
         "--in takes rmks1 or rmks2",
         "out.ZLO",
         false},
        {"--received",
         {"--received", "rmks3", "-o", "out.ZLO"},
         2,
         "--received takes rmks1, rmks2 or code: rmks3",
         "out.ZLO",
         false},
        {"--sent in Japanese",
         {"--sent", "code", "-o", "out.ZLO"},
         2,
         "--sent には rmks1, rmks2 か fixed を指定して下さい: code",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"--received-top 0",
         {"--received-top", "0", "-o", "out.ZLO"},
         2,
         "--received-top takes a whole number 1-99: 0",
         "out.ZLO",
         false},
        {"--sent-cols over the box",
         {"--sent-cols=100", "-o", "out.ZLO"},
         2,
         "--sent-cols takes a whole number 1-99: 100",
         "out.ZLO",
         false},
        {"--digits-only with a value",
         {"--digits-only=1", "-o", "out.ZLO"},
         2,
         "takes no value",
         "out.ZLO",
         false},
        {"--sent-fixed longer than the window takes",
         {"--sent-fixed", "ＡＢＣＤＥＦＧＨＩＪＫ", "-o", "out.ZLO"},
         2,
         "--sent-fixed takes at most 20 bytes in Shift-JIS",
         "out.ZLO",
         false},
        {"--no-search with --in",
         {"--in", "rmks1", "--no-search", "-o", "out.ZLO"},
         2,
         "--no-search cannot",
         "out.ZLO",
         false},
        {"flag with a value",
         {"--force=yes", "-o", "out.ZLO"},
         2,
         "takes no value",
         "out.ZLO",
         false},
        {"text Shift-JIS lacks",
         {"--memo", "\xF0\x9F\x98\x80", "-o", "out.ZLO", "--to", "4"},
         2,
         "--memo \xF0\x9F\x98\x80 cannot be written exactly in Shift-JIS",
         "out.ZLO",
         false},
        {"contest with a backslash",
         {"--contest", "A\\B", "-o", "out.ZLO", "--to", "4"},
         2,
         "single-byte \\",
         "out.ZLO",
         false},
        {"call longer than the window takes",
         {"--call", "JA1ABC/PORTAB", "-o", "out.ZLO"},
         2,
         "--call takes at most 12 bytes",
         "out.ZLO",
         false},
        {"memo longer than the window takes",
         {"--memo", "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲ", "-o", "out.ZLO"},
         2,
         "--memo takes at most 35 bytes",
         "out.ZLO",
         false},
        {"settings file missing",
         {"--settings", "none.ini", "-o", "out.ZLO"},
         2,
         "cannot read the settings file",
         "out.ZLO",
         false},
        {"settings file a folder",
         {"--settings", "{root}", "-o", "out.ZLO"},
         2,
         "(not a regular file)\n",
         "out.ZLO",
         false},
        {"settings file over 1 MiB",
         {"--settings", "{root}/huge.ini", "-o", "out.ZLO"},
         2,
         "huge.ini (1073741824 bytes; a settings file holds at most 1048576 bytes)\n",
         "out.ZLO",
         false},
        {"settings without a power",
         {"--settings", "{root}/nopower.ini", "-o", "out.ZLO"},
         2,
         "vardin-convert: no power code (Pwr) is chosen: choose P, L, M or H\n",
         "out.ZLO",
         false},
        {"settings without a power in Japanese",
         {"--settings", "{root}/nopower.ini", "-o", "out.ZLO"},
         2,
         "vardin-convert: Pwr が選択されていません",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"settings with TX# 20",
         {"--settings", "{root}/tx.ini", "-o", "out.ZLO"},
         2,
         "the transmitter number (TX#) must be a number 0-15",
         "out.ZLO",
         false},
        // A list is refused as the conversion is, before a record is read.
        {"--list with settings with TX# 77",
         {"--settings", "{root}/tx77.ini", "--list"},
         2,
         "vardin-convert: the transmitter number (TX#) must be a number 0-15\n",
         "out.ZLO",
         false},
        {"settings file missing in Japanese",
         {"--settings", "none.ini", "-o", "out.ZLO"},
         2,
         "設定ファイルを読めません: {db}/none.ini (見つかりません)\n",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"settings with a mark and a byte that is not UTF-8",
         {"--settings", "{root}/mark.ini", "-o", "out.ZLO"},
         2,
         "mark.ini (line 3 holds a byte that is not UTF-8)\n",
         "out.ZLO",
         false},
        {"settings with a mark and a byte that is not UTF-8 in Japanese",
         {"--settings", "{root}/mark.ini", "-o", "out.ZLO"},
         2,
         "mark.ini (3 行目にUTF-8でないバイトがあります)\n",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"settings neither UTF-8 nor Shift-JIS",
         {"--settings", "{root}/neither.ini", "-o", "out.ZLO"},
         2,
         "neither.ini (line 3 is neither UTF-8 nor Shift-JIS)\n",
         "out.ZLO",
         false},
        // 3: the database.
        {"missing folder",
         {"--hamlog", "{root}/none", "-o", "out.ZLO"},
         3,
         "none (not found)",
         "out.ZLO",
         false},
        {"missing folder in Japanese",
         {"--hamlog", "{root}/none", "-o", "out.ZLO"},
         3,
         "none（見つかりません）",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"folder without a database",
         {"--hamlog", "{root}", "-o", "out.ZLO"},
         3,
         "/Hamlog.hdb (not found)",
         "out.ZLO",
         false},
        // Its sets name nothing a conversion could read.
        {"--profiles in a folder without a database",
         {"--hamlog", "{root}", "--profiles"},
         3,
         "vardin-convert: cannot open the HAMLOG database {root}/Hamlog.hdb (not found)\n",
         "out.ZLO",
         false},
        {"file of another name",
         {"--hamlog", "{root}/notes.txt", "-o", "out.ZLO"},
         3,
         "named Hamlog.hdb",
         "out.ZLO",
         false},
        {"not a table",
         {"--hamlog", "{root}/broken/", "-o", "out.ZLO"},
         3,
         "broken/Hamlog.hdb (not a HAMLOG database)",
         "out.ZLO",
         false},
        // 4: the output; nothing of an old file is lost.
        {"existing file",
         {"-o", "old.ZLO", "--to", "4"},
         4,
         "already exists; --force replaces it",
         "old.ZLO",
         false},
        {"backup name",
         {"-o", "out.bak", "--to", "4"},
         4,
         "out.bak ends in .BAK and could not be told from a backup file",
         "out.bak",
         false},
        {"the database itself",
         {"-o", "Hamlog.hdb", "--force", "--to", "4"},
         4,
         "Hamlog.hdb is the HAMLOG database; give another name",
         "Hamlog.hdb",
         false},
        // The library finds the database whatever the case of its name.
        {"the database's name in upper case",
         {"-o", "HAMLOG.HDB", "--to", "4"},
         4,
         "is the HAMLOG database; give another name",
         "HAMLOG.HDB",
         false},
        {"the database's name in lower case",
         {"-o", "{db}/hamlog.hdb", "--to", "4"},
         4,
         "is the HAMLOG database; give another name",
         "hamlog.hdb",
         false},
        // The folder the database really lies in counts, a link leading there.
        {"the database's name where its link leads",
         {"--hamlog", "{root}/lnk", "-o", "{root}/real/HAMLOG.HDB", "--to", "4"},
         4,
         "real/HAMLOG.HDB is the HAMLOG database; give another name",
         "{root}/real/HAMLOG.HDB",
         false},
        {"the database's name in lower case where its link leads",
         {"--hamlog", "{root}/lnk/Hamlog.hdb", "-o", "{root}/real/hamlog.hdb", "--to", "4"},
         4,
         "real/hamlog.hdb is the HAMLOG database; give another name",
         "{root}/real/hamlog.hdb",
         false},
        // Files that are not logs: the settings, a set, another HAMLOG
        // folder's database.
        {"the settings file",
         {"-o", "{root}/VARDIN.ini", "--force", "--to", "4"},
         4,
         "VARDIN.ini is VARDIN's settings file; give another name",
         "{root}/VARDIN.ini",
         false},
        {"a settings set",
         {"-o", "{root}/VARDIN.allja.ini", "--force", "--to", "4"},
         4,
         "VARDIN.allja.ini is a VARDIN settings set; give another name",
         "{root}/VARDIN.allja.ini",
         false},
        {"the database's name in another HAMLOG folder",
         {"-o", "{root}/real/HAMLOG.HDB", "--to", "4"},
         4,
         "real/HAMLOG.HDB has a HAMLOG database's name (in any case) in a folder that holds a "
         "HAMLOG database; give another name",
         "{root}/real/HAMLOG.HDB",
         false},
        {"folder that is not there",
         {"-o", "{root}/none/out.ZLO", "--to", "4"},
         4,
         // The one line that says why, with no bare status before it.
         "out.ZLO (folder not found)\n",
         "{root}/none/out.ZLO",
         false},
        {"name too long in Japanese",
         {"-o", std::string(300, 'x') + ".ZLO", "--to", "4"},
         4,
         ".ZLO を作成できません（名前が長すぎます）\n",
         "out.ZLO",
         false,
         "ja_JP.UTF-8"},
        {"name Shift-JIS lacks",
         {"-o", "\xF0\x9F\x98\x80.ZLO", "--to", "4"},
         4,
         "cannot be written exactly in Shift-JIS",
         "\xF0\x9F\x98\x80.ZLO",
         false},
    };
    // Each case goes through the same steps: expand the placeholders, note the state of the output
    // file, run the program, compare, and remove what was written. The state has to be noted
    // before the run, since afterwards an old file could not be told from a new one.
    for (const Case& c : cases) {
        // Adds the case's name to any failure below; without it, a failed check in the loop would
        // not show which row it belongs to.
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(Expand(argument));
        }
        // A name that starts with a placeholder is already a full path once expanded; any other is
        // taken inside the HAMLOG folder. For "-" this gives a file called "-" in that folder,
        // which shows that -o - did not create one.
        const std::string output =
            Expand(c.output[0] == '{' ? std::string(c.output) : database + "/" + c.output);
        const bool existed = fs::exists(output);
        // Keeps the old contents, not just the fact that the file was there, so that a refused run
        // can be shown to have left old.ZLO, the settings files or the database as they were.
        const std::string before = existed ? ReadBytes(output) : "";

        // The HAMLOG folder is passed as the place to run in: relative names such as out.ZLO and
        // ../tx.ini count from it, and the cases without --hamlog find their database there.
        const Outcome outcome = RunProgram(arguments, database, c.language);

        // Prints standard error when the code differs, as that is where the program gives its
        // reason.
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        // Code 5 also counts as a failure here: "nothing converted" is expected on standard error,
        // although the program ran to its end.
        const std::string& said = c.code == 0 ? outcome.out : outcome.err;
        // The expected text is expanded as well, because some messages quote a path, such as
        // {db}/none.ini. It need only occur somewhere in the output, so rows can give just the
        // piece that matters.
        EXPECT_NE(said.find(Expand(c.said)), std::string::npos) << said;
        // A failed run says so in one line that names its cause.
        if (c.code == 1 || c.code == 3 || c.code == 4) {
            // Counts line ends, so a second line, or a message without its final newline, fails
            // the case. Codes 2 and 5 are not held to this.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        // A successful run must leave standard error empty; even the notes on time zones and on
        // the call sign belong on standard output.
        if (c.code == 0) {
            EXPECT_EQ(outcome.err, "");
        }
        // An empty text is found in any output, so the search above proves nothing for the --quiet
        // case. This check is what shows that the program printed nothing.
        if (c.said.empty()) {
            EXPECT_EQ(outcome.out, "");
        }
        // For a file that was there before, "written" means that its bytes changed; for a new one,
        // that it now exists. The date error cases expect true: the run fails, yet the file with
        // the records before the bad one stays.
        const bool written = existed ? ReadBytes(output) != before : fs::exists(output);
        EXPECT_EQ(written, c.written);
        // These three are the outputs that rows expect to be written. Left in place, they would
        // make the next case with the same name fail with "already exists". fs::remove only
        // returns false when there is no such file, so cases that wrote nothing need no special
        // handling.
        fs::remove(database + "/out.ZLO");
        fs::remove(database + "/out.zlox");
        fs::remove(root / "out.ZLO");
    }
}

// A settings text ends at a NUL byte: nothing after it reaches the header.
TEST_F(Arguments, SettingsTextEndsAtANulByte) {
    using namespace std::string_literals;
    // The s suffix makes a std::string that keeps its full length, the NUL and XYZ included. As a
    // plain literal turned into a string, the text would end at the NUL and the file would never
    // hold the bytes under test.
    WriteBytes(root / "nul.ini", "[zLog]\r\nMyCall=JA1ZZZ\0XYZ\r\n"s);
    const Outcome outcome =
        RunProgram({"--settings", root / "nul.ini", "-o", "out.ZLO", "--to", "4"}, database);
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    const std::string header = ReadBytes(database + "/out.ZLO").substr(0, 256);
    EXPECT_EQ(ZloText(header, 8), "JA1ZZZ");
    // Looks at the raw field as well as the decoded text: six letters and six NUL bytes fill the
    // 12 bytes from offset 9 to 20. If XYZ had been copied behind the text, the decoded value
    // could still be right, but this comparison would fail.
    EXPECT_EQ(header.substr(9, 12), std::string("JA1ZZZ") + std::string(6, '\0'));
}

// A FIFO or a device as the settings file is refused at once: never opened
// for reading, so the program cannot wait for a writer that never comes.
TEST_F(Arguments, SettingsFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = root / "settings.fifo";
    // Nobody opens the writing end, so a plain open for reading would block for good, which is the
    // hang this test is meant to catch.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The two go wrong in different ways if opened: the FIFO blocks, while /dev/zero gives bytes
    // without end.
    for (const std::string& settings : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(settings);
        int pipe[2];
        // Close-on-exec keeps the started program from inheriting both ends of the pipe under
        // their own numbers.
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        // Starts the program with its standard error on the pipe and returns while it runs, so the
        // loop below can watch it against a deadline. The test's own copy of the writing end has
        // to be closed straight afterwards: while it is open, the pipe never reports its end and
        // the loop would wait for the full minute.
        ProgramRun run({"--settings", settings, "-o", "out.ZLO"}, database, "C", pipe[1]);
        ::close(pipe[1]);
        // Standard error ends when the program does. The test opens no end
        // of the FIFO before then, so a program blocked on it would stay
        // blocked: the deadline only turns that hang into a failure here.
        std::string said;
        for (;;) {
            pollfd ready{pipe[0], POLLIN, 0};
            // The result is 1 when there is data and also when the writing end has been closed, 0
            // after 60 seconds of silence. The limit applies to each wait, not to the whole run.
            ASSERT_EQ(::poll(&ready, 1, 60'000), 1) << "still waiting: " << said;
            char buffer[512];
            const ssize_t count = ::read(pipe[0], buffer, sizeof buffer);
            // Zero is the end of the pipe, the normal way out. A read error leaves the loop too,
            // and the comparison of the text then shows what is lacking.
            if (count <= 0) {
                break;
            }
            said.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(pipe[0]);

        EXPECT_EQ(run.Wait().code, 2);
        // Compares the whole of standard error, not a piece of it, so any further line from the
        // program fails the test.
        EXPECT_EQ(said, "vardin-convert: cannot read the settings file " + settings +
                            " (not a regular file)\n");
        EXPECT_FALSE(fs::exists(database + "/out.ZLO"));
    }
    // No reader is left on the FIFO: opening its writing end finds none.
    errno = 0;
    // With O_NONBLOCK, opening a FIFO for writing fails with ENXIO when no process has it open for
    // reading, instead of waiting for one. A program left behind and still holding the reading end
    // would make this open succeed.
    EXPECT_EQ(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENXIO);
}

// --help and --version are the text a script asked for: when standard output
// cannot take it, the program fails and says so.
TEST_F(Arguments, HelpThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // On Linux, /dev/full accepts being opened but fails every write with ENOSPC, so a full
        // disk can be tested without filling one.
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        // The -1 stands where the test above passes its pipe, so standard error is collected in
        // the outcome here; only standard output goes to the full device.
        const Outcome outcome = ProgramRun({option}, database, "C", -1, full).Wait();
        ::close(full);
        // The same code as for an output file that cannot be written, so a script that captures
        // the text sees the failure even if it ignores the message.
        EXPECT_EQ(outcome.code, 4);
        // The words after the last colon are the system's own text for ENOSPC, which depends on
        // the language; the run uses "C", so they are in English.
        EXPECT_EQ(outcome.err,
                  "vardin-convert: cannot write to standard output: No space left on device\n");
    }
}

}  // namespace
}  // namespace vardin::testing
