// HAMLOG tables written with the writer, read back through the five functions.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "hdb_fixture.h"
#include "text/codepage.h"

namespace vardin::testing {
namespace {

using hamlog_writer::BuildHdb;
using hamlog_writer::HdbField;
using hamlog_writer::HdbOptions;
using hamlog_writer::HdbWriter;
using hamlog_writer::Qso;
using hamlog_writer::StandardFields;

// The literals below are typed in UTF-8, while tables and fields read back hold Shift-JIS. A kanji
// counts as two bytes and a half-width katakana as one, which matters wherever a width is
// compared. value() throws when the conversion gave nothing, so a literal that cannot be converted
// ends the test instead of yielding a wrong expectation.
SjisString Sjis(std::string_view utf8) {
    return Utf8ToSjis(utf8).value();
}

// Fills up to the stored width in bytes, not characters: "1103 ｺﾝﾃｽﾄ" is 10 bytes, so a width of
// 54 adds 44 blanks. The text must not be longer than the width, because the subtraction is
// unsigned and would wrap to a huge count.
SjisString Pad(const SjisString& text, std::size_t width) {
    return text + SjisString(width - text.size(), ' ');
}

// A record with text in every field the reader returns. The call is longer than the six bytes of
// CALLS, so part of it has to come from IGN, and the time is left in JST, which reads back with a
// "J".
Qso PortableCwQso() {
    Qso qso;
    qso.call = "JA1ABC/1";
    qso.year = 2024, qso.month = 6, qso.day = 15, qso.hour = 21, qso.minute = 5;
    qso.code = "1103";
    qso.his = "599";
    qso.my = "579";
    qso.freq = "7.018";
    qso.mode = "CW";
    qso.name = Sjis("高橋");
    qso.qth = Sjis("神奈川県川崎市");
    qso.rmk1 = Sjis("1103 ｺﾝﾃｽﾄ");
    qso.rmk2 = Sjis("移動運用 高尾山");
    return qso;
}

// Leaves code, names and remarks empty, so those fields read back as blanks alone. Many tests take
// it as a neutral base and put raw bytes over single fields; its call "W1AW" also serves as a
// marker for whose fields are in the block.
Qso UtcSsbQso() {
    Qso qso;
    qso.call = "W1AW";
    qso.year = 1999, qso.month = 12, qso.day = 31, qso.hour = 23, qso.minute = 59;
    qso.utc = true;
    qso.his = "59";
    qso.my = "55";
    qso.freq = "14.2";
    qso.mode = "SSB";
    return qso;
}

// The year 2007 and midnight check that small numbers keep their leading zeros: "07/01/02" and
// "00:00J".
Qso LongCallQso() {
    Qso qso;
    qso.call = "JD1BMM/JD1MINAMITORI";  // 20 bytes: all of CALLS and IGN
    qso.year = 2007, qso.month = 1, qso.day = 2, qso.hour = 0, qso.minute = 0;
    qso.freq = "1200";
    qso.mode = "FM";
    return qso;
}

// The fields with trailing blanks removed, to compare files whose widths differ.
HamlogRecordFields Trimmed(HamlogRecordFields fields) {
    // The parameter is a copy, so trimming through these pointers leaves the caller's record as it
    // was read. A field added to the struct has to be added here too, or its padding will make
    // equal records compare unequal.
    for (SjisString* text :
         {&fields.Call, &fields.Date, &fields.Time, &fields.Code, &fields.ReportA, &fields.ReportB,
          &fields.Freq, &fields.Mode, &fields.Rmks1, &fields.Rmks2}) {
        *text = TrimRight(*text);
    }
    return fields;
}

// Fixes the exact bytes a read delivers for three differing records: a full one, one with empty
// fields and one whose call fills its room. Later tests trim the padding before comparing, so this
// is where the blanks themselves are checked.
TEST(HamlogReader, ReadsEveryFieldAsStored) {
    HdbFolder folder;
    WriteHamlog(folder, {PortableCwQso(), UtcSsbQso(), LongCallQso()});
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(db.Count(), 3);

    // Texts come as stored, blanks and all; the call is CALLS and IGN joined.
    const HamlogRecordFields first = {"JA1ABC/1",
                                      "24/06/15",
                                      "21:05J",
                                      "1103  ",
                                      "599",
                                      "579",
                                      "7.018  ",
                                      "CW  ",
                                      Pad(Sjis("1103 ｺﾝﾃｽﾄ"), 54),
                                      Pad(Sjis("移動運用 高尾山"), 54)};
    // Read gives an optional, and an empty one never equals a record, so a refused read fails here
    // as well as a wrong field.
    EXPECT_EQ(db.Read(1), first);
    const HamlogRecordFields second = {
        "W1AW", "99/12/31",          "23:59U",           "      ", "59 ", "55 ", "14.2   ",
        "SSB ", SjisString(54, ' '), SjisString(54, ' ')};
    EXPECT_EQ(db.Read(2), second);
    const auto third = db.Read(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Call, "JD1BMM/JD1MINAMITORI");
    EXPECT_EQ(third->Date, "07/01/02");
    EXPECT_EQ(third->Time, "00:00J");

    // Reading again, out of order, gives the same fields: nothing is left over
    // from the record read before.
    EXPECT_EQ(db.Read(1), first);
    // Record 2 has blanks where record 1 has code and remarks, so any text left over from record 1
    // would show up here.
    EXPECT_EQ(db.Read(2), second);
}

// The standard fields with one width changed. The other fields keep their widths but those behind
// it move, and the record length changes with it. A name that is not in the list changes nothing,
// and the caller would then test the standard layout unawares.
std::vector<HdbField> FieldsWith(std::string_view name, std::uint8_t width) {
    std::vector<HdbField> fields = StandardFields();
    for (HdbField& field : fields) {
        if (field.name == name) {
            field.width = width;
        }
    }
    return fields;
}

// Writes the same calls under five layouts and expects one reading of each, except that a country
// prefix can stand in front of the call only when FLAG says so. Without that information the
// prefix follows the call: "KH6/JE3HHT/P" reads as "JE3HHT/KH6/P".
TEST(HamlogReader, BuildsTheCallSignFromCallsIgnAndFlag) {
    struct Layout {
        const char* what;
        HdbOptions options;
        std::optional<std::string> flagBytes;  // raw FLAG over the writer's
        bool prefixInFront;                    // false: FLAG cannot say so
    };
    std::vector<Layout> layouts(5);
    layouts[0] = {"HAMLOG's 6/14", {}, std::nullopt, true};
    layouts[1] = {"HAMLOG's 8/12", {}, std::nullopt, true};
    layouts[1].options.fields = FieldsWith("CALLS", 8);
    // Field 1 is IGN. Widening CALLS by two and narrowing IGN by two keeps their sum at 20 bytes,
    // so the fields behind them stay where they were and only the split of the call moves.
    layouts[1].options.fields[1].width = 12;
    layouts[2] = {"cut and carried on", {}, std::nullopt, true};
    layouts[2].options.callForm = hamlog_writer::CallForm::kCutAndCarryOn;
    // A blank is 0x20, which has neither the 0x08 nor the 0x02 bit that together put a prefix in
    // front. A FLAG field filled with blanks must therefore read like one that says nothing.
    layouts[3] = {"FLAG of blanks", {}, "  ", false};
    layouts[4] = {"no FLAG field", {}, std::nullopt, false};
    std::erase_if(layouts[4].options.fields, [](const HdbField& f) { return f.name == "FLAG"; });

    struct Form {
        std::string call;
        std::string withoutFlag;  // read when FLAG does not put the prefix in front
    };
    const Form forms[] = {
        {"JA1ABC", "JA1ABC"},
        {"JA1ABC/1", "JA1ABC/1"},
        {"JA1ABC/P", "JA1ABC/P"},
        {"7K1ABC/QRP", "7K1ABC/QRP"},
        {"JA1ABC/1/QRP", "JA1ABC/1/QRP"},
        {"W1AW/7", "W1AW/7"},
        {"JE3HHT/KH6", "JE3HHT/KH6"},
        {"KH6/JE3HHT", "JE3HHT/KH6"},
        {"KH6/JE3HHT/P", "JE3HHT/KH6/P"},
        {"KH6/W1AW", "W1AW/KH6"},
        {"8J1ITU50/2", "8J1ITU50/2"},    // longer than CALLS at 6
        {"8N1EXPO70/1", "8N1EXPO70/1"},  // longer than CALLS at 8
    };
    for (const Layout& layout : layouts) {
        std::vector<Qso> qsos;
        for (const Form& form : forms) {
            Qso qso = UtcSsbQso();
            qso.call = form.call;
            // Raw bytes given for a field replace what the writer would derive from the call,
            // which is how the blank FLAG gets into the table.
            if (layout.flagBytes) {
                qso.otherFields = {{"FLAG", *layout.flagBytes}};
            }
            qsos.push_back(qso);
        }
        HdbFolder folder;
        WriteHamlog(folder, qsos, layout.options);
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok()) << layout.what;
        for (std::size_t i = 0; i < std::size(forms); ++i) {
            const auto fields = db.Read(static_cast<std::int32_t>(i + 1));
            ASSERT_TRUE(fields) << layout.what;
            // For calls without a prefix both columns hold the same text, so only the three KH6/
            // forms tell the layouts apart.
            EXPECT_EQ(fields->Call, layout.prefixInFront ? forms[i].call : forms[i].withoutFlag)
                << layout.what;
        }
    }
}

// Bypasses the writer's own splitting of the call and sets CALLS, IGN and FLAG byte by byte, to
// pin down how the reader joins them: padding, a "/" already stored, flag bits that disagree, and
// stray text in the middle of IGN.
TEST(HamlogReader, ReadsCallFieldsAsAnyWriterLeftThem) {
    struct Case {
        const char* what;
        std::string calls;
        std::string ign;
        std::string flag;
        std::string want;
    };
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    const auto nuls = [](std::size_t n) { return std::string(n, '\0'); };
    // Built by count, since a "\0\0" literal converted to std::string would end at its first NUL
    // and come out empty.
    const std::string none(2, '\0');
    // The prefix goes in front only when FLAG's first byte has both 0x08 and 0x02, as 0x0A does;
    // 0x09 and 0x02 leave KH6 behind the call. IGN is 14 bytes: text at its start carries the call
    // on, text at its end is the designator, and anything between is dropped. So "JA1ABC" with "D
    // X  Y      1" gives "JA1ABCD/1". A "/" already stored beside the designator is not doubled.
    const Case cases[] = {
        {"designator written with its /", "JA1ABC", blanks(10) + "/QRP", none, "JA1ABC/QRP"},
        {"prefix written with its /", "JE3HHT", blanks(10) + "/KH6", "\x0A\x00", "KH6/JE3HHT"},
        {"NUL padding", "W1AW" + nuls(2), nuls(13) + "7", "\x08\x00", "W1AW/7"},
        {"foreign, designator behind", "JE3HHT", blanks(11) + "KH6", "\x09\x00", "JE3HHT/KH6"},
        {"in front without foreign", "JE3HHT", blanks(11) + "KH6", "\x02\x00", "JE3HHT/KH6"},
        {"prefix ending in /", "JE3HHT", blanks(10) + "KH6/", "\x0A\x00", "KH6/JE3HHT"},
        {"older long call", "JD1BMM", "/JD1MINAMITORI", blanks(2), "JD1BMM/JD1MINAMITORI"},
        {"text between", "JA1ABC", "D  X  Y      1", none, "JA1ABCD/1"},
        {"blank CALLS padding", "W1AW  ", "X" + blanks(12) + "7", none, "W1AWX/7"},
        {"nothing", blanks(6), blanks(14), blanks(2), ""},
    };
    std::vector<Qso> qsos;
    for (const Case& c : cases) {
        Qso qso = UtcSsbQso();
        qso.otherFields = {{"CALLS", c.calls}, {"IGN", c.ign}, {"FLAG", c.flag}};
        qsos.push_back(qso);
    }
    HdbFolder folder;
    WriteHamlog(folder, qsos);
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto fields = db.Read(static_cast<std::int32_t>(i + 1));
        ASSERT_TRUE(fields) << cases[i].what;
        EXPECT_EQ(fields->Call, cases[i].want) << cases[i].what;
    }

    // Wider fields than the block's room for Call: cut to it, Code untouched.
    HdbOptions wide;
    // CALLS and IGN now take 30 bytes, while Call has room for 20. The joined call is 4 + 17 + 2 =
    // 23 bytes, so the last three, "N/P", are lost. Checking Code as well shows that the excess
    // did not run on into the fields behind Call.
    wide.fields = FieldsWith("CALLS", 10);
    wide.fields[1].width = 20;
    Qso qso = UtcSsbQso();
    qso.code = "1103";
    qso.otherFields = {
        {"CALLS", "JA1ABCDEFG"}, {"IGN", "HIJKLMN" + blanks(8) + "KH6/P"}, {"FLAG", "\x0A\x00"}};
    HdbFolder wideFolder;
    WriteHamlog(wideFolder, {qso}, wide);
    OpenDatabase wideDb(wideFolder.base());
    ASSERT_TRUE(wideDb.ok());
    const auto read = wideDb.Read(1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Call, "KH6/JA1ABCDEFGHIJKLM");  // of "KH6/JA1ABCDEFGHIJKLMN/P"
    EXPECT_EQ(TrimRight(read->Code), "1103");
}

// The reader prints the stored numbers without judging whether they form a real date. The century
// byte does not appear in the result, so 0x14 0x07 (20, 7) and 0x13 0x63 (19, 99) give the years
// "07" and "99".
TEST(HamlogReader, DatesAndTimesAreWrittenOutAsTheirNumbers) {
    struct Case {
        std::string date;  // raw DATE bytes: century, year, month, day
        std::string time;  // raw TIME bytes: hour, minute (+0x80 for UTC)
        std::string wantDate;
        std::string wantTime;
    };
    // The top bit of the minute byte marks UTC and the rest is the minute: 0xBB is 0x80 + 59,
    // giving "59" and "U". In the last two rows 0xFF and 0x7F both leave 127, which becomes 99,
    // with "U" and "J" by the top bit. Texts containing 0x00 are given with a length, or they
    // would end at that byte.
    const Case cases[] = {
        {"\x14\x07\x01\x02", "\x0C\x22", "07/01/02", "12:34J"},
        {"\x13\x63\x0C\x1F", std::string("\x17\xBB"), "99/12/31", "23:59U"},
        {std::string("\x14\x00\x00\x00", 4), std::string("\x00\x80", 2), "00/00/00", "00:00U"},
        // Impossible but two-digit numbers stay as they are.
        {"\x14\x07\x0D\x01", "\x18\x3C", "07/13/01", "24:60J"},
        // A byte above 99 cannot be written in two digits: the date is left
        // empty and an hour or minute becomes 99, both as invalid as before.
        {std::string("\x14\x96\x01\x01"), "\xC8\xFF", "", "99:99U"},
        {std::string("\x14\x07\x64\x01"), "\x63\x7F", "", "99:99J"},
    };
    std::vector<Qso> qsos;
    for (const Case& c : cases) {
        Qso qso = UtcSsbQso();
        qso.otherFields = {{"DATE", c.date}, {"TIME", c.time}};
        qsos.push_back(qso);
    }
    HdbFolder folder;
    WriteHamlog(folder, qsos);
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto fields = db.Read(static_cast<std::int32_t>(i + 1));
        ASSERT_TRUE(fields) << i;
        EXPECT_EQ(fields->Date, cases[i].wantDate) << i;
        EXPECT_EQ(fields->Time, cases[i].wantTime) << i;
    }
}

// Each way a record can be refused has its own result code, and a refusal must neither change the
// fields in the block nor spoil the reads that follow.
TEST(HamlogReader, TellsDeletedDamagedAndMissingRecordsApart) {
    // Four records; the case damages or cuts the table, then reads `record`.
    const std::vector<Qso> four = {PortableCwQso(), UtcSsbQso(), LongCallQso(), UtcSsbQso()};
    const HdbWriter writer;
    const std::size_t length = writer.RecordLength();
    // Records are numbered from 1 and start right after the header. The offset is that of the
    // deletion flag, the first byte of a record, so writing one byte there is enough to spoil its
    // state.
    auto recordAt = [&](std::size_t n) { return writer.HeaderLength() + (n - 1) * length; };
    std::vector<Qso> withDeleted = four;
    withDeleted[2].deleted = true;
    auto flagged = [&](char flag) {
        std::string bytes = BuildHdb(four);
        bytes[recordAt(3)] = flag;
        return bytes;
    };
    std::string allFF = BuildHdb(four);
    allFF.replace(recordAt(3), length, std::string(length, '\xFF'));
    HdbOptions declaresMore;
    declaresMore.declaredCount = 9;

    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t record;
        std::int32_t want;
    };
    // Three codes tell absent records apart. One that begins in the file but is not all there is
    // CUT; one within the declared count that the file does not reach is NOT_IN_FILE; a number
    // outside the count and the file is MISSING. With 9 declared and 4 written, records 5 and 9
    // are NOT_IN_FILE and record 10 is MISSING. The extreme numbers catch overflow when a position
    // is worked out from n.
    const Case cases[] = {
        {"deleted", BuildHdb(withDeleted), 3, HAMLOG50_RECORD_DELETED},
        {"0xFF throughout", allFF, 3, HAMLOG50_RECORD_UNREADABLE},
        {"flag 0x00", flagged('\0'), 3, HAMLOG50_RECORD_UNREADABLE},
        {"flag 'X'", flagged('X'), 3, HAMLOG50_RECORD_UNREADABLE},
        {"cut mid-record", BuildHdb(four).substr(0, recordAt(3) + length / 2), 3,
         HAMLOG50_RECORD_CUT},
        {"cut mid-record, the next", BuildHdb(four).substr(0, recordAt(3) + length / 2), 4,
         HAMLOG50_RECORD_NOT_IN_FILE},
        {"declared count above the file", BuildHdb(four, declaresMore), 5,
         HAMLOG50_RECORD_NOT_IN_FILE},
        {"declared count above the file, its last", BuildHdb(four, declaresMore), 9,
         HAMLOG50_RECORD_NOT_IN_FILE},
        {"declared count above the file, past it", BuildHdb(four, declaresMore), 10,
         HAMLOG50_RECORD_MISSING},
        {"number 0", BuildHdb(four), 0, HAMLOG50_RECORD_MISSING},
        {"number -1", BuildHdb(four), -1, HAMLOG50_RECORD_MISSING},
        {"lowest number", BuildHdb(four), INT32_MIN, HAMLOG50_RECORD_MISSING},
        {"highest number", BuildHdb(four), INT32_MAX, HAMLOG50_RECORD_MISSING},
    };
    for (const Case& c : cases) {
        HdbFolder folder;
        folder.Write("Hamlog.hdb", c.bytes);
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok()) << c.what;
        // Puts record 2 in the block first, so that "W1AW" found there after the refused read
        // proves the block was left alone.
        ASSERT_TRUE(db.Read(2)) << c.what;
        EXPECT_EQ(db.ReadResult(c.record), c.want) << c.what;
        // A refused record leaves the fields of the one read before.
        EXPECT_EQ(ReadRecordFields(db.context().bytes.data()).Call, "W1AW") << c.what;
        // A good read straight after the refusal shows that the database is still usable.
        EXPECT_EQ(db.Read(1)->Call, "JA1ABC/1") << c.what;
    }
}

// The count is settled at the open, so a file that shrinks afterwards still has the old count.
// Reads past the new end must be reported, not answered with stale or partial bytes.
TEST(HamlogReader, RecordsGoneAfterTheOpenAreMissing) {
    // More records than one read of the file takes in, so the end is read
    // after the file has shrunk.
    constexpr std::uint32_t kCount = 3000;
    HdbFolder folder;
    const std::string file = folder / "Hamlog.hdb";
    ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(file, kCount));
    const HdbWriter writer;
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(db.Count(), static_cast<std::int32_t>(kCount));
    ASSERT_TRUE(db.Read(1));
    // Keeps 2500 whole records and 7 bytes of the next. Record 2500 is therefore still readable,
    // and 2501, though partly there, answers MISSING, not CUT, because it was whole when the table
    // was opened.
    const std::size_t cutAt = writer.HeaderLength() + 2500 * writer.RecordLength() + 7;
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(cutAt)), 0);
    EXPECT_EQ(db.ReadResult(2500), HAMLOG50_OK);
    EXPECT_EQ(db.ReadResult(2501), HAMLOG50_RECORD_MISSING);
    EXPECT_EQ(db.ReadResult(2999), HAMLOG50_RECORD_MISSING);
    EXPECT_EQ(db.ReadResult(2), HAMLOG50_OK);
}

// A block passes from not open to open and back. Reading or closing in the not-open state gives
// NOT_OPEN, both on a fresh block and after a close, so a second close is reported and does no
// harm; null pointers are told apart as BAD_ARGUMENT.
TEST(HamlogReader, TellsABlockWithNothingOpen) {
    HamlogContext context;
    EXPECT_EQ(THW_readv(context.data(), 1, context.data()), HAMLOG50_NOT_OPEN);
    EXPECT_EQ(HamlogClose(context.data(), 0), HAMLOG50_NOT_OPEN);
    EXPECT_EQ(THW_readv(nullptr, 1, nullptr), HAMLOG50_BAD_ARGUMENT);
    EXPECT_EQ(HamlogOpen(0, nullptr, "/tmp/HAMLOG", 1), HAMLOG50_BAD_ARGUMENT);
    EXPECT_EQ(HamlogOpen(0, context.data(), nullptr, 1), HAMLOG50_BAD_ARGUMENT);

    HdbFolder folder;
    WriteHamlog(folder, {UtcSsbQso()});
    ASSERT_EQ(HamlogOpen(0, context.data(), folder.base().c_str(), 1), HAMLOG50_OK);
    EXPECT_EQ(HamlogClose(context.data(), 0), HAMLOG50_OK);
    EXPECT_EQ(THW_readv(context.data(), 1, context.data()), HAMLOG50_NOT_OPEN);
    EXPECT_EQ(HamlogClose(context.data(), 0), HAMLOG50_NOT_OPEN);
}

// The count is the smaller of what the header declares and what fits whole in the file. Each case
// also asks for the record just after the count, whose code says which of the two limits applied.
TEST(HamlogReader, CountsOnlyWholeRecordsNeverMoreThanDeclared) {
    const std::vector<Qso> three = {PortableCwQso(), UtcSsbQso(), LongCallQso()};
    const HdbWriter writer;
    // The offset just behind the third record. The writer puts a one-byte end mark there, so
    // keeping recordsEnd + 1 bytes keeps the whole file, and the reader must not take that mark
    // for the start of a fourth record.
    const std::size_t recordsEnd = writer.HeaderLength() + 3 * writer.RecordLength();
    struct Case {
        const char* what;
        std::optional<std::uint32_t> declared;
        std::size_t keepBytes;  // of the file as written (records and end mark)
        std::int32_t want;
        std::int32_t afterCount;  // what the record after the count answers
    };
    // Dropping 10 bytes leaves two whole records and a partial third that is still declared, hence
    // CUT. With 2 declared and 3 written, record 3 is whole but lies after the count, hence
    // PAST_COUNT. A declared 0xFFFFFFFF does not fit a signed 32-bit count, so taking it over
    // unchecked would give a negative number.
    const Case cases[] = {
        {"as written, with end mark", std::nullopt, recordsEnd + 1, 3, HAMLOG50_RECORD_MISSING},
        {"without end mark", std::nullopt, recordsEnd, 3, HAMLOG50_RECORD_MISSING},
        {"last record cut short", std::nullopt, recordsEnd - 10, 2, HAMLOG50_RECORD_CUT},
        {"last record only its flag byte", std::nullopt, recordsEnd - writer.RecordLength() + 1, 2,
         HAMLOG50_RECORD_CUT},
        {"only the header", std::nullopt, writer.HeaderLength(), 0, HAMLOG50_RECORD_NOT_IN_FILE},
        {"header declares more", 1000, recordsEnd + 1, 3, HAMLOG50_RECORD_NOT_IN_FILE},
        {"header declares more, no end mark", 1000, recordsEnd, 3, HAMLOG50_RECORD_NOT_IN_FILE},
        {"header declares 4 billion", 0xFFFFFFFF, recordsEnd + 1, 3, HAMLOG50_RECORD_NOT_IN_FILE},
        {"header declares fewer", 2, recordsEnd + 1, 2, HAMLOG50_RECORD_PAST_COUNT},
        {"header declares none", 0, recordsEnd + 1, 0, HAMLOG50_RECORD_PAST_COUNT},
    };
    for (const Case& c : cases) {
        HdbOptions options;
        options.declaredCount = c.declared;
        HdbFolder folder;
        folder.Write("Hamlog.hdb", BuildHdb(three, options).substr(0, c.keepBytes));
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok()) << c.what;
        EXPECT_EQ(db.Count(), c.want) << c.what;
        for (std::int32_t n = 1; n <= c.want; ++n) {
            EXPECT_TRUE(db.Read(n)) << c.what << " record " << n;
        }
        EXPECT_EQ(db.ReadResult(c.want + 1), c.afterCount) << c.what;
    }
}

// Tables as HAMLOG leaves them on a user's disk: the other first byte, and
// the newest records after the count while HAMLOG still has the table open
// (the count is written on closing it).
TEST(HamlogReader, ReadsTablesAsHamlogLeavesThem) {
    const std::vector<Qso> five = {PortableCwQso(), UtcSsbQso(), LongCallQso(), UtcSsbQso(),
                                   PortableCwQso()};
    HdbOptions declaresThree;
    declaresThree.declaredCount = 3;
    std::vector<Qso> fourthDeleted = five;
    fourthDeleted[3].deleted = true;
    const HdbWriter writer;
    // Record 5 begins after four whole records. The cut file below keeps nine bytes of it, and the
    // damaged one gets 0x00 as its deletion flag.
    const std::size_t fifthAt = writer.HeaderLength() + 4 * writer.RecordLength();
    std::string fifthCut = BuildHdb(five, declaresThree).substr(0, fifthAt + 9);
    std::string fifthDamaged = BuildHdb(five, declaresThree);
    fifthDamaged[fifthAt] = '\0';
    HdbOptions marked1a;
    marked1a.firstByte = 0x1A;
    marked1a.declaredCount = 3;

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::int32_t> after;  // THW_readv of records 4, 5 and 6
    };
    // Past the count, a partial record is MISSING and not CUT: the header does not promise it, so
    // nothing declared has been lost. A deleted or unreadable record there keeps its own code, and
    // a deleted one does not stop the record behind it from being recognised.
    const Case cases[] = {
        {"first byte 0x03, 3 of 5 declared",
         BuildHdb(five, declaresThree),
         {HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_MISSING}},
        {"first byte 0x1A, 3 of 5 declared",
         BuildHdb(five, marked1a),
         {HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_MISSING}},
        {"a deleted one among them",
         BuildHdb(fourthDeleted, declaresThree),
         {HAMLOG50_RECORD_DELETED, HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_MISSING}},
        {"the last one cut short",
         fifthCut,
         {HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_MISSING, HAMLOG50_RECORD_MISSING}},
        {"the last one no record",
         fifthDamaged,
         {HAMLOG50_RECORD_PAST_COUNT, HAMLOG50_RECORD_UNREADABLE, HAMLOG50_RECORD_MISSING}},
    };
    for (const Case& c : cases) {
        HdbFolder folder;
        folder.Write("Hamlog.hdb", c.bytes);
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok()) << c.what;
        EXPECT_EQ(db.Count(), 3) << c.what;
        ASSERT_TRUE(db.Read(3)) << c.what;
        // Told, never read: the fields stay those of record 3.
        for (std::int32_t n = 4; n <= 6; ++n) {
            // The list starts with record 4, hence the shift by four.
            EXPECT_EQ(db.ReadResult(n), c.after[static_cast<std::size_t>(n - 4)])
                << c.what << " record " << n;
        }
        EXPECT_EQ(ReadRecordFields(db.context().bytes.data()).Call, "JD1BMM/JD1MINAMITORI")
            << c.what;
    }
}

// Writes the same two records under seven layouts and expects the same texts from all of them.
// Fields must be found through their descriptors, for a reader relying on fixed offsets, order or
// widths would fail on at least one.
TEST(HamlogReader, FindsFieldsByNameWhateverTheLayout) {
    std::vector<HdbField> reversed = StandardFields();
    std::reverse(reversed.begin(), reversed.end());
    std::vector<HdbField> extra = StandardFields();
    // Goes in between DATE and TIME, so every field from TIME on moves 17 bytes further into the
    // record.
    extra.insert(extra.begin() + 3, HdbField{"EXTRA", 17});
    extra.push_back(HdbField{"ZZ", 9});
    std::vector<HdbField> widened = StandardFields();
    for (HdbField& field : widened) {
        if (field.name == "HIS" || field.name == "MY")
            field.width = 12;
        if (field.name == "FREQ" || field.name == "MODE")
            field.width = 16;
        if (field.name == "NAME")
            field.width = 64;
        if (field.name == "QTH")
            field.width = 128;
        if (field.name == "RMK1" || field.name == "RMK2")
            field.width = 254;
    }
    std::vector<HdbField> lowerCase = StandardFields();
    for (HdbField& field : lowerCase) {
        for (char& c : field.name)
            c = static_cast<char>(std::tolower(c));
    }
    // Only the fields the library reads; GL, QSL, FLAG, NAME and QTH are not needed.
    std::vector<HdbField> minimal;
    // Doing without FLAG does not change the expected call here, since "JA1ABC/1" and "W1AW" have
    // no prefix that would need to go in front.
    for (const HdbField& field : StandardFields()) {
        if (field.name != "GL" && field.name != "QSL" && field.name != "FLAG" &&
            field.name != "NAME" && field.name != "QTH") {
            minimal.push_back(field);
        }
    }
    struct Case {
        const char* what;
        std::vector<HdbField> fields;
        bool padWithNul;
    };
    const Case cases[] = {
        {"HAMLOG's own", StandardFields(), false}, {"reversed", reversed, false},
        {"unknown fields", extra, false},          {"widened", widened, false},
        {"lower-case names", lowerCase, false},    {"only the fields read", minimal, false},
        {"NUL padding", StandardFields(), true},
    };
    Qso filled = PortableCwQso();
    // Data bytes that mean something elsewhere in a dBASE file: 0x0D ends the descriptors, 0x1A
    // ends the file and "*" marks a deleted record. Inside a field they must be skipped like any
    // other text.
    filled.otherFields = {{"EXTRA", "\x0D\x1A*garbage\xFF"}, {"ZZ", "zzzzzzzzz"}};
    std::vector<HamlogRecordFields> expected;
    {
        // The standard layout is read first to give the expected texts. Both sides are trimmed
        // because a widened field returns more blanks than the original.
        HdbFolder folder;
        WriteHamlog(folder, {filled, UtcSsbQso()});
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok());
        expected = {Trimmed(*db.Read(1)), Trimmed(*db.Read(2))};
    }
    for (const Case& c : cases) {
        HdbOptions options;
        options.fields = c.fields;
        options.padWithNul = c.padWithNul;
        HdbFolder folder;
        WriteHamlog(folder, {filled, UtcSsbQso()}, options);
        OpenDatabase db(folder.base());
        ASSERT_TRUE(db.ok()) << c.what;
        ASSERT_EQ(db.Count(), 2) << c.what;
        for (std::int32_t n = 1; n <= 2; ++n) {
            const auto fields = db.Read(n);
            ASSERT_TRUE(fields) << c.what;
            EXPECT_EQ(Trimmed(*fields), expected[static_cast<std::size_t>(n - 1)]) << c.what;
        }
    }
}

// The block has a fixed room for each text. One that fits comes whole however wide its field is,
// and one that does not is cut without splitting a two-byte character.
TEST(HamlogReader, WideFieldsComeWholeOrCutToTheirRoomInTheBlock) {
    std::vector<HdbField> fields = StandardFields();
    for (HdbField& field : fields) {
        if (field.name == "RMK1")
            field.width = 254;
        if (field.name == "CODE")
            field.width = 30;  // more than the 19 bytes Code has
    }
    HdbOptions options;
    options.fields = fields;
    Qso qso = PortableCwQso();
    qso.rmk1 = SjisString(250, 'R') + Sjis("ｺﾝ") + "\x82\xA0";  // 254 bytes, ends in "あ"
    // 18 digits, a two-byte character and "0" make 21 bytes for a room of 19. A plain cut at 19
    // would keep the first byte of "あ" alone, so the text has to end at 18.
    qso.code = SjisString(18, '1') + Sjis("あ") + "0";          // "あ" straddles byte 19
    HdbFolder folder;
    WriteHamlog(folder, {qso}, options);
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    const auto read = db.Read(1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Rmks1, qso.rmk1);
    EXPECT_EQ(read->Code, SjisString(18, '1'));  // no lone lead byte at the end
    EXPECT_EQ(read->ReportA, "599");             // the next field is untouched
}

TEST(HamlogReader, ReadsAnyDbaseWritersLayout) {
    // Another writer: dBASE III with memo flag, field displacements filled in,
    // two padding bytes after the descriptors' end mark counted in the header.
    const HdbWriter writer;
    std::string bytes = BuildHdb({PortableCwQso(), UtcSsbQso()});
    bytes[0] = static_cast<char>(0x83);
    // Starts at 1 because byte 0 of a record is the deletion flag. CALLS thus gets 1, and IGN gets
    // 7 after the six bytes of CALLS. The value goes in low byte first at offset 12 of each
    // 32-byte descriptor, behind the 32-byte file header.
    std::size_t displacement = 1;
    const auto standard = StandardFields();
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const std::size_t at = 32 + 32 * i + 12;
        bytes[at] = static_cast<char>(displacement & 0xFF);
        bytes[at + 1] = static_cast<char>(displacement >> 8);
        displacement += standard[i].width;
    }
    // The records now begin two bytes after the descriptors' end mark. The reader has to take
    // their start from the length in header bytes 8 and 9; computing it from the number of fields
    // would shift every field by two.
    const std::size_t headerLength = writer.HeaderLength() + 2;
    bytes.insert(writer.HeaderLength(), std::string("\0\0", 2));
    bytes[8] = static_cast<char>(headerLength & 0xFF);
    bytes[9] = static_cast<char>(headerLength >> 8);
    HdbFolder folder;
    folder.Write("Hamlog.hdb", bytes);
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(db.Count(), 2);
    // RMK2 is the last field of the record, so an error in any offset before it would show in this
    // text.
    EXPECT_EQ(db.Read(1)->Rmks2, Pad(Sjis("移動運用 高尾山"), 54));
    EXPECT_EQ(db.Read(2)->Time, "23:59U");
}

TEST(HamlogReader, ReadsLargeFilesInAnyOrder) {
    // Far more records than one read of the file takes in at once.
    constexpr std::uint32_t kCount = 5000;
    HdbFolder folder;
    ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder / "Hamlog.hdb", kCount));
    OpenDatabase db(folder.base());
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(db.Count(), static_cast<std::int32_t>(kCount));
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < kCount; ++i)
        order.push_back(i);
    // The comparison uses the value before the decrement, so the body runs from kCount - 1 down to
    // 0 and the unsigned index stops the loop before it wraps.
    for (std::uint32_t i = kCount; i-- > 0;)
        order.push_back(i);
    // Six more reads, at indexes 0, 243, 486 and so on up to 1215, since 997 * 7919 leaves 243
    // when divided by 5000. They skip over records where the two passes before went one by one.
    for (std::uint32_t i = 0; i < kCount; i += 997)
        order.push_back((i * 7919) % kCount);
    for (const std::uint32_t i : order) {
        const auto fields = db.Read(static_cast<std::int32_t>(i + 1));
        ASSERT_TRUE(fields) << i;
        // Indexes count from 0 and records from 1. The expected call is generated again from the
        // index, so a read that delivers a neighbouring record is noticed.
        ASSERT_EQ(fields->Call, hamlog_writer::SyntheticQso(i).call) << i;
    }
}

// The base path gives the name without its extension and in capitals, yet the file may be spelled
// otherwise on a file system that respects case. The folders in the path must be converted from
// code page 932 before the file can be found.
TEST(HamlogReader, FindsTheFileWhateverTheCaseOfItsName) {
    for (const char* name : {"Hamlog.hdb", "hamlog.HDB", "HAMLOG.HDB"}) {
        HdbFolder folder;
        folder.Write(name, BuildHdb({PortableCwQso()}));
        OpenDatabase db(folder.base());
        EXPECT_TRUE(db.ok()) << name;
        EXPECT_EQ(db.Count(), 1) << name;
    }
    // A folder named in Japanese: the base path comes in code page 932.
    TempFolder outer;
    // The folder is created under its UTF-8 name, while the path handed to the library below
    // spells the same name in Shift-JIS.
    const std::string inner = outer / "ログ";
    ASSERT_EQ(mkdir(inner.c_str(), 0755), 0);
    ASSERT_TRUE(hamlog_writer::WriteFile(inner + "/hamlog.hdb", BuildHdb({UtcSsbQso()})));
    OpenDatabase db(outer / (Sjis("ログ") + "/HAMLOG"));
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.Read(1)->Call, "W1AW");

    // 0xFA5C and 0xED40 both read as U+7E8A; only the spelling that converts
    // back to its own bytes names the folder.
    const std::string twin = outer / "纊";
    ASSERT_EQ(mkdir(twin.c_str(), 0755), 0);
    ASSERT_TRUE(hamlog_writer::WriteFile(twin + "/hamlog.hdb", BuildHdb({UtcSsbQso()})));
    // The second byte, 0x5C, is also the ASCII backslash. It has to be taken as half of the
    // character here and not as a path separator.
    EXPECT_TRUE(OpenDatabase(outer / "\xFA\x5C/HAMLOG").ok());
    HamlogContext context;
    EXPECT_EQ(HamlogOpen(0, context.data(), (outer / "\xED\x40/HAMLOG").c_str(), 1),
              HAMLOG50_NOT_FOUND);
}

// Counts the entries Linux lists for this process's open files. The total includes "." and ".."
// and the descriptor used for the listing itself, so it means something only when compared with
// another call.
std::size_t OpenFileCount() {
    std::size_t count = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (fds != nullptr && readdir(fds) != nullptr)
        ++count;
    if (fds != nullptr)
        closedir(fds);
    return count;
}

// A refused open must say why and must not keep the file open. The count of open files before and
// after covers the refusals as well as the ordinary opens at the end.
TEST(HamlogReader, RefusesWhatIsNotAHamlogTableAndLeavesNothingOpen) {
    const HdbWriter writer;
    const std::string good = BuildHdb({PortableCwQso()});
    // Overwrites bytes in place and keeps the file's length, so a case differs from the good table
    // only in the bytes it names. Offsets 8 and 10 hold the header length and the record length,
    // low byte first.
    auto patched = [&](std::size_t at, std::string_view with) {
        std::string bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    HdbOptions noCalls;
    noCalls.fields = StandardFields();
    noCalls.fields.erase(noCalls.fields.begin());
    HdbOptions narrowDate;
    narrowDate.fields = StandardFields();
    // Field 2 is DATE, which needs four bytes for century, year, month and day.
    narrowDate.fields[2].width = 3;
    // MODE's descriptor says 1 byte where the record gives it 4: every field
    // after it would be read 3 bytes early.
    std::string modeNarrowed = good;
    // 32 bytes of file header, eleven descriptors of 32 bytes before MODE's, and the width at byte
    // 16 within it: offset 400.
    modeNarrowed[32 + 32 * 11 + 16] = 1;
    const std::size_t endMark = writer.HeaderLength() - 1;
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t want = HAMLOG50_NOT_A_TABLE;
    };
    // The lengths are chosen around the real ones. 0x0020 is 32, the bare file header; 0x012C is
    // 300, in the middle of the descriptors. 0xD0 and 0xD2 are one byte below and one above the
    // true record length of 209, because the widths plus the flag byte must match it exactly. Rows
    // without a code of their own expect NOT_A_TABLE.
    const Case cases[] = {
        {"empty file", ""},
        {"text", "QSO list\nJA1ABC 2024/06/15\n"},
        {"header only partly there", good.substr(0, 20)},
        {"descriptors cut off", good.substr(0, 300)},
        {"not dBASE III", patched(0, "\x30")},
        {"a table without CALLS", BuildHdb({PortableCwQso()}, noCalls)},
        {"DATE too narrow", BuildHdb({PortableCwQso()}, narrowDate)},
        {"descriptors without end mark", patched(endMark, "\x20")},
        {"header length inside the file header", patched(8, std::string("\x20\x00", 2))},
        {"header length cuts the descriptors", patched(8, std::string("\x2C\x01", 2))},
        {"header length beyond the file", patched(8, "\xFF\xFF")},
        {"record length 0", patched(10, std::string("\x00\x00", 2))},
        {"fields overrun the record", patched(10, std::string("\xD0\x00", 2)),
         HAMLOG50_LAYOUT_MISMATCH},
        {"fields 3 bytes short of the record", modeNarrowed, HAMLOG50_LAYOUT_MISMATCH},
        {"record longer than its fields", patched(10, std::string("\xD2\x00", 2)),
         HAMLOG50_LAYOUT_MISMATCH},
    };
    const std::size_t openBefore = OpenFileCount();
    for (const Case& c : cases) {
        HdbFolder folder;
        folder.Write("Hamlog.hdb", c.bytes);
        HamlogContext context;
        EXPECT_EQ(HamlogOpen(0, context.data(), folder.base().c_str(), 1), c.want) << c.what;
    }
    {
        HdbFolder folder;
        HamlogContext context;
        EXPECT_EQ(HamlogOpen(0, context.data(), folder.base().c_str(), 1), HAMLOG50_NOT_FOUND)
            << "no file";
        ASSERT_EQ(mkdir((folder / "Hamlog.hdb").c_str(), 0755), 0);
        EXPECT_EQ(HamlogOpen(0, context.data(), folder.base().c_str(), 1),
                  HAMLOG50_NOT_REGULAR_FILE)
            << "a folder";
        // Opening a FIFO for reading normally waits for a writer. A library that opened one like
        // an ordinary file could hang here instead of returning a code.
        ASSERT_EQ(mkfifo((folder / "hamlog.hdb").c_str(), 0644), 0);
        EXPECT_EQ(HamlogOpen(0, context.data(), folder.base().c_str(), 1),
                  HAMLOG50_NOT_REGULAR_FILE)
            << "a FIFO";
        const std::string badBase = folder / "\x81";  // lone lead byte
        EXPECT_EQ(HamlogOpen(0, context.data(), badBase.c_str(), 1), HAMLOG50_NOT_FOUND)
            << "bad code page 932";
        // The base path ends in a slash, so it has no file name to look for.
        EXPECT_EQ(HamlogOpen(0, context.data(), (folder.path().string() + "/").c_str(), 1),
                  HAMLOG50_NOT_FOUND);
    }
    {
        HdbFolder folder;
        folder.Write("Hamlog.hdb", good);
        for (int i = 0; i < 3; ++i) {
            OpenDatabase db(folder.base());
            EXPECT_TRUE(db.ok());
        }
    }
    // A descriptor left behind by any case above would make this count larger than the one taken
    // at the start.
    EXPECT_EQ(OpenFileCount(), openBefore);
}

// A file no one may read. Root reads every file all the same, so as root the
// case is tried as another user.
TEST(HamlogReader, TellsAFileItMayNotReadFromOneThatIsMissing) {
    HdbFolder folder;
    folder.Write("Hamlog.hdb", BuildHdb({PortableCwQso()}));
    // Lets the other user enter the folder, so that the refusal comes from the file's own
    // permissions and not from the folder around it.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder / "Hamlog.hdb").c_str(), 0), 0);
    // The user is changed in a child process because a process that has given up root this way
    // cannot take it back, and the remaining tests run in the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            // Status 90 reports that the user could not be changed, so the comparison in the
            // parent fails instead of passing by accident.
            _exit(90);
        }
        HamlogContext context;
        // Hands the library's result to the parent as the exit status. _exit skips destructors and
        // buffered output, so the child does not remove the folder the parent still owns or print
        // the test's output twice.
        _exit(HamlogOpen(0, context.data(), folder.base().c_str(), 1));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), HAMLOG50_NOT_READABLE);
}

// What is open belongs to the block and not to the library as a whole. Reads alternate between the
// two databases, and record 2 exists only in the second, so shared state would give a wrong call,
// count or answer.
TEST(HamlogReader, TwoBlocksHoldTwoIndependentDatabases) {
    HdbFolder first;
    HdbFolder second;
    WriteHamlog(first, {PortableCwQso()});
    WriteHamlog(second, {UtcSsbQso(), LongCallQso()});
    OpenDatabase a(first.base());
    OpenDatabase b(second.base());
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Read(2)->Call, "JD1BMM/JD1MINAMITORI");
    EXPECT_EQ(a.Read(1)->Call, "JA1ABC/1");
    EXPECT_FALSE(a.Read(2));
}

// Reads the sample table from end to end and checks totals, so that the call, remarks and
// frequency rules tested one by one above are also tried together on one set of records.
TEST(HamlogReader, ReadsTheSampleDatabase) {
    OpenDatabase db(std::string(VARDIN_SAMPLE_FOLDER) + "/HAMLOG");
    ASSERT_TRUE(db.ok());
    ASSERT_EQ(db.Count(), 50);
    const SjisString contest = Sjis("ｺﾝﾃｽﾄ");
    int contestQsos = 0;
    std::set<std::int32_t> bands;
    std::set<std::string> designated;
    for (std::int32_t n = 1; n <= db.Count(); ++n) {
        const auto fields = db.Read(n);
        ASSERT_TRUE(fields) << n;
        if (fields->Call.find('/') != std::string::npos) {
            designated.insert(fields->Call);
        }
        // The comparison adds 1 for a record whose first remark contains the contest text and 0
        // otherwise.
        contestQsos += fields->Rmks1.find(contest) != SjisString::npos;
        // Freq comes padded with blanks to its field width, so it is trimmed before the band is
        // looked up.
        bands.insert(FreqPCheck(TrimRight(fields->Freq).c_str()));
    }
    EXPECT_EQ(contestQsos, 48);
    // The set holds each call once, however many records carry it. "KH6/W1AW", "JD1/JA1JJJ" and
    // "JR6/JA3CDC/P" come out with the prefix in front only if FLAG is read along with CALLS and
    // IGN.
    EXPECT_EQ(designated, (std::set<std::string>{"JA1ABC/1", "JH2PQR/2", "JQ1III/1", "JR1PPP/1",
                                                 "JH6BCB/6", "JR1QRP/1/QRP", "JD1/JA1JJJ",
                                                 "7N4KKK/1", "JR6/JA3CDC/P", "KH6/W1AW"}));
    // Code 15 is what FreqPCheck gives when it finds no band, so its absence means that each
    // frequency in the sample was recognised.
    EXPECT_EQ(bands, (std::set<std::int32_t>{0, 1, 2, 4, 6, 8, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace vardin::testing
