/*
 * Checks how one HAMLOG record becomes a zLog QSO: its date and time, call, reports, mode, band,
 * memo, contest numbers and transmitter, and what is refused or noted on the way. Most tests take
 * the fields of Qso(), change a few, send them through ConvertRecord and the default format's
 * encoder, and read the finished bytes back at fixed offsets with DateTimeOf, TextAt and Uint16At.
 * Others look at the ConvertedQso itself or at ApplyNumberRule alone. The band comes from a
 * callback, so BandRecorder can show which frequency text was asked for and whether the lookup was
 * reached at all.
 */
#include "convert/convert_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "conversion_fakes.h"
#include "convert/log_format.h"

namespace vardin {
namespace {

using testing::DesignSettings;

// The band lookup: records every frequency asked for and answers `band`.
class BandRecorder {
public:
    // Texts in the order asked for; if this is still empty after a conversion, the lookup was not
    // reached.
    std::vector<std::string> freqs;
    // The callback reads this at each call, so a test may change it even after Lookup().
    std::int32_t band = 2;

    // The callback holds `this`, not a copy, so the recorder must live as long as the callback is
    // used. BandRecorder().Lookup() as an argument keeps to that: the temporary lives until the
    // end of the full expression, when the conversion is over.
    BandLookup Lookup() {
        return [this](const SjisString& freq) {
            freqs.push_back(freq);
            return band;
        };
    }
};

// A QSO that converts without error, for tests to change one field at a time. The values are
// positional, so their order must follow the struct's members. The two reports differ (599 and
// 579) so that a swap would show.
HamlogRecordFields Qso() {
    return {"JA1ABC",  "07/01/02", "12:34J",
            "13M",     "599",      "579",
            "7",       "CW",       "1001 \xBA\xDD\xC3\xBD\xC4",
            "rig 100W"};
}

// The first eight bytes are a double with its lowest byte first. Starting at byte 7 and shifting
// down to byte 0 rebuilds the bits by value, so the result does not depend on the byte order of
// the machine running the test.
double DateTimeOf(const ZloRecord& record) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = bits << 8 | record[static_cast<std::size_t>(i)];
    }
    return std::bit_cast<double>(bits);
}

// A text is one length byte followed by its characters, so the offset given is that of the length.
// What lies past the length is not returned; tests that care about leftovers look at the raw
// bytes.
SjisString TextAt(const ZloRecord& record, std::size_t lengthOffset) {
    const auto* first = reinterpret_cast<const char*>(record.data() + lengthOffset + 1);
    return SjisString(first, record[lengthOffset]);
}

// Low byte first. The result is never negative: a stored -1 reads back as 0xFFFF.
std::int32_t Uint16At(const ZloRecord& record, std::size_t offset) {
    return record[offset] | record[offset + 1] << 8;
}

// The .ZLO record the product writes for the converted QSO: the first of its
// run, so its QSO ID is 0.
ZloRecord ConvertToZlo(const HamlogRecordFields& fields, const RecordRules& rules,
                       std::int32_t serial, const BandLookup& band) {
    // The 1 is the record's number in its source, which an error would name; it is fixed here
    // because tests of that number call ConvertRecord directly.
    const ConvertedQso qso = ConvertRecord(fields, rules, 1, serial, band);
    // The bytes live in the format: it must outlive their copy.
    const std::unique_ptr<LogFormat> format = LogFormatFor(DefaultLogFormat());
    const std::span<const std::uint8_t> bytes = format->Encode(qso);
    // Zeroed first, so bytes the encoder does not supply read as 0. The copy has no bounds check:
    // the encoded span must not be longer than a ZloRecord.
    ZloRecord record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}
ZloRecord ConvertToZlo(const HamlogRecordFields& fields, const ConversionSettings& settings,
                       std::int32_t serial, const BandLookup& band) {
    // Builds the rules anew for each call. A test that must share one RecordRules between records,
    // as a run does, uses the overload above.
    return ConvertToZlo(fields, RecordRules(settings), serial, band);
}

// Dates with two or four digit years, and times with a zone mark, trailing text or nothing at all.
// An empty time gives midnight, not an error.
TEST(ConvertRecord, DatesAndTimes) {
    struct Case {
        const char* date;
        const char* time;
        double expected;
    };
    // Whole days since 1899-12-30, with the time of day as the fraction: 2007-01-02 is day 39084,
    // and 12:34 is 12 * 60 + 34 = 754 of 1440 minutes.
    const double kJan2 = 39084.0;
    // Two-digit years turn over between 49 and 50: "49/12/31" is day 54788, in 2049, while
    // "50/01/01" is day 18264, in 1950. The two leap years check that 29 February is counted, 2000
    // before 1 March and 2008 on the day itself.
    const Case cases[] = {
        {"07/01/02", "12:34", kJan2 + 754.0 / 1440},
        {"2007/01/02", "12:34", kJan2 + 754.0 / 1440},
        {"07/01/02", "12:34J and more", kJan2 + 754.0 / 1440},
        {"07/01/02  ", "12:34U", kJan2 + 754.0 / 1440},
        {"49/12/31", "00:00", 54788},
        {"50/01/01", "00:00", 18264},
        {"00/03/01", "", 36586},
        {"08/02/29", "23:59", 39507 + 1439.0 / 1440},
        {"07/01/02", "9:30", kJan2 + 9.0 / 24},  // minute read from "0" alone
    };
    for (const Case& c : cases) {
        BandRecorder bands;
        HamlogRecordFields fields = Qso();
        fields.Date = c.date;
        fields.Time = c.time;
        const ZloRecord record = ConvertToZlo(fields, DesignSettings(), 1, bands.Lookup());
        EXPECT_DOUBLE_EQ(DateTimeOf(record), c.expected) << c.date << " " << c.time;
    }
}

TEST(ConvertRecord, DateIsJudgedBeforeTimeAndNeitherReachesTheBandCheck) {
    struct Case {
        const char* date;
        const char* time;
        bool dateError;
    };
    // "07/13/01" with "25:99" is wrong in both, and must give the date's error. "07/1/2" fails
    // although its numbers are possible, so month and day need two digits. 29 February fails in
    // 2007 but passes in 2008 in the test above.
    const Case cases[] = {
        {"", "12:34", true},           {"07/02/29", "12:34", true},  {"07/13/01", "12:34", true},
        {"07/00/10", "12:34", true},   {"07/1/2", "12:34", true},    {"07/13/01", "25:99", true},
        {"0000/01/01", "12:34", true}, {"07/01/02", "24:00", false}, {"07/01/02", "23:60", false},
        {"07/01/02", "-1:00", false},
    };
    for (const Case& c : cases) {
        BandRecorder bands;
        HamlogRecordFields fields = Qso();
        fields.Date = c.date;
        fields.Time = c.time;
        if (c.dateError) {
            EXPECT_THROW(ConvertToZlo(fields, DesignSettings(), 1, bands.Lookup()), DateError)
                << c.date << " " << c.time;
        } else {
            EXPECT_THROW(ConvertToZlo(fields, DesignSettings(), 1, bands.Lookup()), TimeError)
                << c.date << " " << c.time;
        }
        // The band is looked up after date and time have passed, so a refused record must leave no
        // trace in the recorder.
        EXPECT_TRUE(bands.freqs.empty());
    }
    // The message kind belongs to the exception type, so default-built ones are enough to check
    // it.
    EXPECT_EQ(DateError().message().kind, MessageKind::BadDate);
    EXPECT_EQ(TimeError().message().kind, MessageKind::BadTime);
}

// What the later layers read of a QSO besides its fields: the record it came
// from, its zone and what the conversion noted; an error names its record.
TEST(ConvertRecord, TheValueNamesItsRecordZoneAndNotes) {
    struct Case {
        const char* call;
        const char* time;
        const char* freq;
        std::int32_t band;
        QsoZone zone;
        bool bandless;
        bool longCall;
    };
    // Twelve bytes of call fit and thirteen are noted as long; trailing blanks do not count. The
    // last two rows get the same band, 15, yet differ in `bandless`, so that flag cannot be worked
    // out from the band code alone.
    const Case cases[] = {
        {"JA1ABC  ", "12:34J", "7", 2, QsoZone::Japan, false, false},
        {"JA1ABCDEFGHI", "12:34U ", "7", 2, QsoZone::Utc, false, false},
        {"JA1ABCDEFGHIJ", "12:34", "7", 2, QsoZone::Unmarked, false, true},
        {"JA1ABC", "12:34J", "1234G", 15, QsoZone::Japan, true, false},
        {"JA1ABC", "12:34J", "10500", 15, QsoZone::Japan, false, false},
    };
    const ConversionSettings settings = DesignSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        HamlogRecordFields fields = Qso();
        fields.Call = c.call;
        fields.Time = c.time;
        fields.Freq = c.freq;
        // Number 41 and serial 3 are far apart on purpose of the checks below: if one were stored
        // in place of the other, both comparisons would fail.
        const ConvertedQso qso = ConvertRecord(fields, RecordRules(settings), 41, 3,
                                               [&c](const SjisString&) { return c.band; });
        EXPECT_EQ(qso.number, 41);
        EXPECT_EQ(qso.serial, 3);
        EXPECT_EQ(qso.zone, c.zone);
        EXPECT_EQ(qso.bandless, c.bandless);
        EXPECT_EQ(qso.longCall, c.longCall);
        // Days times 1440 plus the minute of the day, 56281714 here. The J and U rows give the
        // same value, so the zone mark is kept beside the time and not applied to it.
        EXPECT_EQ(qso.Minute(), 39084 * 1440 + 754);
    }
    HamlogRecordFields fields = Qso();
    // One bad date and one bad time, since each raises its own error type; both must carry the
    // record's number.
    for (const auto& [date, time] : {std::pair{"07/02/30", "12:34"}, {"07/01/02", "12:60"}}) {
        fields.Date = date;
        fields.Time = time;
        // Caught by hand, because EXPECT_THROW would not give access to the error's record number.
        // The ADD_FAILURE is reached when nothing was thrown.
        try {
            ConvertRecord(fields, RecordRules(settings), 41, 3, BandRecorder().Lookup());
            ADD_FAILURE() << date << " " << time << " converted";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.record(), 41) << date << " " << time;
        }
    }
}

TEST(ConvertRecord, FillsEveryFieldOfTheDesignSettings) {
    BandRecorder bands;
    // 0x102 & 0xFF is 2, the value expected in byte 93.
    bands.band = 0x102;  // only the low 8 bits are kept
    HamlogRecordFields fields = Qso();
    fields.Freq = "7  ";
    ConversionSettings settings = DesignSettings();
    // The memo's last character ends in byte 5C, an ASCII backslash when read alone. Trailing
    // blanks go, leading ones stay.
    settings.Memo = "  QRP\x83\x5C  ";
    const ZloRecord record = ConvertToZlo(fields, settings, 70000, bands.Lookup());

    EXPECT_EQ(TextAt(record, 8), "JA1ABC");
    EXPECT_EQ(Uint16At(record, 84), 599);
    EXPECT_EQ(Uint16At(record, 86), 579);
    EXPECT_EQ(TextAt(record, 52), "1001");
    // No field of Qso() holds "31M": with these settings the sent number is a fixed text, while
    // the received one is cut from Rmks1.
    EXPECT_EQ(TextAt(record, 21), "31M");
    EXPECT_EQ(record[92], 0);
    // The trailing blanks of "7  " are gone before the lookup sees it, and it is asked once.
    ASSERT_EQ(bands.freqs, std::vector<std::string>{"7"});
    EXPECT_EQ(record[93], 2);
    EXPECT_EQ(record[94], 2);
    EXPECT_EQ(record[243], 0);
    // 70000 is 0x11170, so the two bytes hold 0x1170, or 4464. The dropped 1 must not spill into
    // byte 90, which is checked next.
    EXPECT_EQ(Uint16At(record, 88), 70000 & 0xFFFF);
    EXPECT_EQ(record[90], 0);
    EXPECT_EQ(record[91], 0);
    EXPECT_EQ(TextAt(record, 175), "  QRP\x83\x5C");
}

// Each case changes fresh fields and settings and then checks the record's bytes. The lambdas
// capture nothing, which is what lets them convert to the plain function pointers of Case.
TEST(ConvertRecord, CallReportsPowerTxAndMemo) {
    struct Case {
        const char* name;
        void (*change)(HamlogRecordFields&, ConversionSettings&);
        void (*check)(const ZloRecord&);
    };
    // Numbers are read from the front up to the first byte that is no digit: "5NN" is 5 and an
    // empty text 0. A -1 fills its field with ones, 0xFFFF in a report and 255 in the one-byte
    // power and transmitter.
    const Case cases[] = {
        {"call trailing blanks", [](auto& f, auto&) { f.Call = "JA1  "; },
         [](const ZloRecord& r) { EXPECT_EQ(TextAt(r, 8), "JA1"); }},
        {"call of 18 bytes", [](auto& f, auto&) { f.Call = "JA1ABCDEFGHIJKLMNO"; },
         [](const ZloRecord& r) {
             // The call's length is at byte 8 and its text at 9 to 20, twelve bytes. A thirteenth,
             // "J" here, would land on byte 21 and destroy the length of the sent number.
             EXPECT_EQ(TextAt(r, 8), "JA1ABCDEFGHI");
             EXPECT_EQ(r[21], 3);  // the sent number's own length byte
         }},
        {"call cut before a double-byte character",
         [](auto& f, auto&) { f.Call = "JA1ABC/ABCD\x83\x5C"; },
         [](const ZloRecord& r) { EXPECT_EQ(TextAt(r, 8), "JA1ABC/ABCD"); }},
        {"call leading blank, lower case", [](auto& f, auto&) { f.Call = " ja1abc"; },
         [](const ZloRecord& r) { EXPECT_EQ(TextAt(r, 8), " ja1abc"); }},
        {"empty call", [](auto& f, auto&) { f.Call = ""; },
         [](const ZloRecord& r) { EXPECT_EQ(r[8], 0); }},
        {"report with letters", [](auto& f, auto&) { f.ReportA = "5NN"; },
         [](const ZloRecord& r) { EXPECT_EQ(Uint16At(r, 84), 5); }},
        {"empty report", [](auto& f, auto&) { f.ReportB = ""; },
         [](const ZloRecord& r) { EXPECT_EQ(Uint16At(r, 86), 0); }},
        {"negative report", [](auto& f, auto&) { f.ReportA = "-1"; },
         [](const ZloRecord& r) { EXPECT_EQ(Uint16At(r, 84), 0xFFFF); }},
        {"no power selected", [](auto&, auto& s) { s.Power = -1; },
         [](const ZloRecord& r) { EXPECT_EQ(r[94], 255); }},
        {"tx -1", [](auto&, auto& s) { s.TxNumber = "-1"; },
         [](const ZloRecord& r) { EXPECT_EQ(r[243], 255); }},
        {"tx empty", [](auto&, auto& s) { s.TxNumber = ""; },
         [](const ZloRecord& r) { EXPECT_EQ(r[243], 0); }},
        {"tx 12", [](auto&, auto& s) { s.TxNumber = "12"; },
         [](const ZloRecord& r) { EXPECT_EQ(r[243], 12); }},
        {"memo of blanks", [](auto&, auto& s) { s.Memo = "   "; },
         [](const ZloRecord& r) { EXPECT_EQ(r[175], 0); }},
        {"memo of 70 bytes",
         [](auto&, auto& s) { s.Memo = SjisString(63, 'M') + "\x83\x5C" + "12345"; },
         [](const ZloRecord& r) {
             // The memo's text holds 64 bytes, 176 to 239. After 63 letters one byte is left, too
             // little for the double-byte character, so the text ends at 63.
             EXPECT_EQ(TextAt(r, 175), SjisString(63, 'M'));  // "ソ" would split
             // Byte 239 is the unused 64th; the rest up to 255 shows that the cut memo did not run
             // on into what follows.
             for (std::size_t i = 239; i < 256; ++i)
                 EXPECT_EQ(r[i], 0) << i;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandRecorder bands;
        HamlogRecordFields fields = Qso();
        ConversionSettings settings = DesignSettings();
        c.change(fields, settings);
        c.check(ConvertToZlo(fields, settings, 1, bands.Lookup()));
    }
}

TEST(ConvertRecord, ModeTableOfBothFormats) {
    struct Case {
        const char* text;
        int zlo;
        int zlox;
    };
    // Upper and lower case match alike and trailing blanks or tabs are ignored, but a leading
    // blank makes " CW" unknown, and the whole word must match, so "CW2" is not CW. Unknown modes
    // get 5 in .ZLO and 7 in .ZLOX; FT8 has a code of its own in .ZLOX alone.
    const Case cases[] = {
        {"CW", 0, 0},   {"cw", 0, 0},  {"ssb  ", 1, 1}, {"FM", 2, 2},     {"am", 3, 3},
        {"rtty", 4, 4}, {"FT4", 5, 5}, {"ft8", 5, 6},   {"FT8 \t", 5, 6}, {"USB", 5, 7},
        {"", 5, 7},     {" CW", 5, 7}, {"CW2", 5, 7},   {"FT", 5, 7},     {"JT65", 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BandRecorder bands;
        HamlogRecordFields fields = Qso();
        fields.Mode = c.text;
        // Checked twice for .ZLO: as the byte in a finished record and in the format's own mode
        // table.
        EXPECT_EQ(ConvertToZlo(fields, DesignSettings(), 1, bands.Lookup())[92], c.zlo);
        EXPECT_EQ(LogFormatNamed("a.ZLO").modes.Code(c.text), c.zlo);
        EXPECT_EQ(LogFormatNamed("a.ZLOX").modes.Code(c.text), c.zlox);
    }
}

TEST(NumberRule, CutsTrimsAndKeepsDigits) {
    struct Case {
        const char* source;
        const char* top;
        const char* cols;
        bool digitsOnly;
        const char* expected;
    };
    // `top` counts columns, which are bytes, from 1; 0 and -3 act as 1. `cols` reads as a number
    // from its front, so "12abc" is 12, and empty, 0 or negative gives nothing. Digits-only stops
    // at the first other byte, so "12A4" gives "12". For "東京1001", top 3 and cols 3 take 8B 9E 31,
    // "京1". The literals are split because a hex escape would otherwise swallow the digits after
    // it.
    const Case cases[] = {
        {"123 ABC", "1", "4", false, "123"},
        {"12A4", "1", "4", false, "12A4"},
        {"12A4", "1", "4", true, "12"},
        {"A123", "1", "4", true, ""},
        {"1001 xyz", "0", "4", false, "1001"},
        {"1001 xyz", "-3", "4", false, "1001"},
        {"1001", "5", "2", false, ""},
        {"1001", "1", "0", false, ""},
        {"1001", "1", "", false, ""},
        {"1001", "1", "-2", false, ""},
        {"1001", "2", "99", false, "001"},
        {"  59  ", "1", "4", false, "  59"},
        {"\x82\x50\x82\x51", "1", "4", true, ""},  // full-width digits are not digits
        {"1001   ", "1", "12abc", false, "1001"},
        // "東京1001": a cut never ends on a lead byte, and a top on a trail
        // byte starts at the next character; its last column stays.
        // 東 93 8C, 京 8B 9E (both trail bytes also lead bytes).
        {"\x93\x8C\x8B\x9E"
         "1001",
         "1", "3", false, "\x93\x8C"},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "1", "4", false, "\x93\x8C\x8B\x9E"},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "2", "2", false, ""},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "2", "3", false, "\x8B\x9E"},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "2", "7", false,
         "\x8B\x9E"
         "1001"},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "2", "30", true, ""},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "4", "5", false, "1001"},
        {"\x93\x8C\x8B\x9E"
         "1001",
         "3", "3", false,
         "\x8B\x9E"
         "1"},
        // "ア" 83 41: its trail byte is an "A", never read as one.
        {"\x83\x41"
         "1001",
         "2", "5", false, "1001"},
        {"\x83\x41"
         "1001",
         "2", "1", false, ""},
        {"12\x93\x8C", "1", "3", false, "12"},
        {"12\x93", "1", "3", false, "12\x93"},  // a lone lead byte of the text itself
    };
    for (const Case& c : cases) {
        // As trail bytes here can look like lead bytes or letters, the rule has to know where
        // characters begin from the text's start; looking at the byte under `top` would misjudge
        // it.
        EXPECT_EQ(ApplyNumberRule({c.source, c.top, c.cols, c.digitsOnly}), c.expected)
            << '"' << c.source << "\" top " << c.top << " cols " << c.cols;
    }
}

TEST(NumberRule, SourcesForReceivedAndSentNumbers) {
    BandRecorder bands;
    HamlogRecordFields fields = Qso();
    fields.Rmks2 = "2002 X";
    fields.Code = "13M";
    ConversionSettings settings = DesignSettings();

    // Selector 0 takes Rmks1 and 1 takes Rmks2 for both numbers. For 2 they part: the received
    // number comes from Code, the sent one from the settings' own text.
    settings.RecvStrSel = 1;
    settings.SendStrSel = 0;
    ZloRecord record = ConvertToZlo(fields, settings, 1, bands.Lookup());
    EXPECT_EQ(TextAt(record, 52), "2002");
    EXPECT_EQ(TextAt(record, 21), "100");

    settings.RecvStrSel = 2;
    settings.SendStrSel = 2;
    settings.SendCols = "2";
    record = ConvertToZlo(fields, settings, 1, bands.Lookup());
    EXPECT_EQ(TextAt(record, 52), "13M");
    EXPECT_EQ(TextAt(record, 21), "31");

    // A cols above 30 stays inside the field, cut at a character boundary.
    settings.RecvStrSel = 0;
    settings.RecvCols = "40";
    settings.SendStrSel = 1;
    settings.SendCols = "40";
    // 29 + 2 + 1 bytes: the double-byte character would take bytes 30 and 31, so a field of 30
    // keeps 29.
    fields.Rmks1 = SjisString(29, '1') + "\x83\x5C" + "9";
    fields.Rmks2 = SjisString(35, '2');
    record = ConvertToZlo(fields, settings, 1, bands.Lookup());
    EXPECT_EQ(TextAt(record, 52), SjisString(29, '1'));
    EXPECT_EQ(record[83], 0);
    EXPECT_EQ(TextAt(record, 21), SjisString(30, '2'));
    // A full sent number takes bytes 22 to 51. One byte more would overwrite this length of the
    // received number.
    EXPECT_EQ(record[52], 29);
}

// Each QSO's transmitter as the series rule cuts it from its remarks, or the
// run's number with a note where the cut is no transmitter number; zLog's
// record carries the same number.
TEST(SeriesRule, CutsEachQsosTransmitterOrKeepsTheRunsNumber) {
    const struct {
        const char* rmks2;
        std::int32_t transmitter;
        bool bad;
    } cases[] = {
        {"10M 1", 1, false},    {"10M TX1", 1, false}, {"10M TX#1", 1, false},
        {"10M tx#1", 1, false}, {"10M  1 ", 1, false}, {"10M 15", 15, false},
        {"10M 00", 0, false},   {"10M A", 3, true},    {"10M 16", 3, true},
        {"10M", 3, true},       {"10M TX#", 3, true},  {"10M TX 1", 3, true},
        {"10M -1", 3, true},
    };
    // The run's number is 3, which no readable row gives, so a fallback cannot pass for a cut.
    ConversionSettings settings = DesignSettings();
    settings.TxNumber = "3";
    settings.SeriesStrSel = 1;
    // Columns 5 to 8 of Rmks2. "10M TX#1" gives "TX#1", so 1; "10M  1 " gives " 1 ", also 1. A
    // blank between TX and the number is refused, and so is 16, as 15 is the highest accepted.
    settings.SeriesTop = "5";
    settings.SeriesCols = "4";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rmks2);
        HamlogRecordFields fields = Qso();
        fields.Rmks2 = c.rmks2;
        const RecordRules rules(settings);
        const ConvertedQso qso = ConvertRecord(fields, rules, 1, 1, BandRecorder().Lookup());
        EXPECT_EQ(qso.txNumber, c.transmitter);
        EXPECT_EQ(qso.badSeries, c.bad);
        EXPECT_EQ(ConvertToZlo(fields, rules, 1, BandRecorder().Lookup())[243], c.transmitter);
    }
    // No series rule: every QSO on the run's number, whatever its remarks.
    settings.SeriesStrSel = 2;
    HamlogRecordFields fields = Qso();
    fields.Rmks2 = "10M A";
    const ConvertedQso qso =
        ConvertRecord(fields, RecordRules(settings), 1, 1, BandRecorder().Lookup());
    EXPECT_EQ(qso.txNumber, 3);
    EXPECT_FALSE(qso.badSeries);
}

// A run reads every record into the same context block and the same fields,
// and converts it with the same rules into the same record, so each of these
// is shared here too: a long record's bytes must not show through the short
// one after it.
TEST(ConvertRecord, NothingSurvivesFromTheRecordBefore) {
    BandRecorder bands;
    ConversionSettings settings = DesignSettings();
    settings.RecvCols = "40";  // Rmks1 whole
    settings.SendStrSel = 1;   // Rmks2 whole
    settings.SendCols = "30";
    const RecordRules rules(settings);
    HamlogContext block;
    HamlogRecordFields fields;
    ZloRecord record{};

    // Longer than the record's fields, so each of its three texts fills its place to the last byte
    // and any leftover would show.
    HamlogRecordFields longOne = Qso();
    longOne.Call = "JA1ABCDEFGHIJKL";
    longOne.Rmks1 = SjisString(40, '9');
    longOne.Rmks2 = SjisString(40, '8');
    FillRecordFields(block.bytes.data(), longOne);
    ReadRecordFieldsInto(block.bytes.data(), fields);
    record = ConvertToZlo(fields, rules, 1, bands.Lookup());
    ASSERT_EQ(TextAt(record, 8), "JA1ABCDEFGHI");  // the long texts did fill the record

    HamlogRecordFields shortOne = Qso();
    shortOne.Call = "J";
    shortOne.Rmks1 = "7";
    shortOne.Rmks2 = "6";
    FillRecordFields(block.bytes.data(), shortOne);
    // Reads into the same `fields` as before, so every member must be replaced, not added to.
    ReadRecordFieldsInto(block.bytes.data(), fields);
    record = ConvertToZlo(fields, rules, 2, bands.Lookup());

    EXPECT_EQ(TextAt(record, 8), "J");
    EXPECT_EQ(TextAt(record, 52), "7");
    EXPECT_EQ(TextAt(record, 21), "6");
    // The text bytes after the one character now stored, as half-open ranges: the call's "J" is at
    // byte 9, so 10 to 20 must be zero. TextAt would not see leftovers there, since it stops at
    // the length.
    for (const auto& [from, to] :
         {std::pair<std::size_t, std::size_t>{10, 21}, {23, 52}, {54, 84}}) {
        for (std::size_t i = from; i < to; ++i) {
            EXPECT_EQ(record[i], 0) << i;
        }
    }
}

}  // namespace
}  // namespace vardin
