// Cabrillo and ADIF files a whole run writes from one HAMLOG table: the date
// that moves when a time before 09:00 in Japan becomes UTC, Japan time on
// request for Cabrillo, and the designators of modes and bands other
// loggers read (FT4, D-STAR, 430 MHz, 10 GHz).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/temp_folder.h"

namespace vardin {
namespace {

namespace fs = std::filesystem;
using testing::FakeConversionWindow;
using testing::Journal;
using testing::ReadBytes;
using testing::TempFolder;
using namespace std::chrono;

// Received number in Rmks1, sent one in Rmks2.
constexpr const char* kQsos =
    // 08:59 and 09:00 in Japan: the day before and the same day in UTC.
    "JA1AAA\t2026/04/26\t08:59J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M\n"
    "JA3BBB\t2026/04/26\t09:00J\t\t59\t59\t21.38\tSSB\t\t\t25H\t10M\n"
    // Logged in UTC already; a call longer than zLog keeps, written whole.
    "JA6DDD\t2026/04/25\t23:30U\t\t599\t599\t14.074\tFT4\t\t\t40P\t10M\n"
    "JA1EEE\t2026/04/26\t12:00J\t\t59\t59\t434.5\tDV\t\t\t12M\t10M\n"
    "JA1FFF/1/QRPP\t2026/04/26\t13:00J\t\t59\t59\t10240\tFM\t\t\t110101P\t100116P\n";

// std::getline splits at LF alone, so a file with CRLF endings leaves a CR on each line. It is
// checked and then dropped here, which lets the tests compare plain text and still prove the line
// endings.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.ends_with('\r')) << line;
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Each test gets a fresh folder with a HAMLOG table built from kQsos. Written converts that table
// through Hamlog50Library, so the database reader and the text output are tested together and the
// window alone is a fake.
class CabrilloAdifRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, and it returns before
        // `*parsed` is used below.
        const auto parsed = hamlog_writer::ParseQsoText(kQsos, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(
            hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));
        ConversionSettings& s = window.settings;
        s = testing::RemarksNumberSettings(folder / "Hamlog.hdb");
        s.Summary.Power = "50";
        // 01:00 UTC on 27 April 2026, which the ADIF test expects back as the CREATED_TIMESTAMP
        // 20260427 010000.
        window.now = sys_days{2026y / April / 27} + hours{1};
    }
    // The extension in `name` picks the format: .cbr gives Cabrillo, .adi gives ADIF. The status
    // must count five QSOs in either, as many as kQsos holds.
    std::vector<std::string> Written(const std::string& name) {
        window.dialogAnswer = folder / name;
        Hamlog50Library library;
        const RunResult result = RunConversion(window, library);
        EXPECT_EQ(result.outcome, RunOutcome::Converted);
        // Nothing of zLog's: neither its completing nor a call or number cut.
        EXPECT_EQ(window.status, "5件書き出し");
        for (const Message& note : result.notes) {
            EXPECT_NE(note.kind, MessageKind::CutCalls);
            EXPECT_NE(note.kind, MessageKind::CutFixedSent);
        }
        return Lines(ReadBytes(folder / name));
    }

    TempFolder folder;
    // Declared before the window, which keeps a reference to it.
    Journal journal;
    FakeConversionWindow window{journal};
};

// The two runs may differ only in the SOAPBOX line and in date and time. JA6DDD, logged as 23:30
// UTC on 25 April, shows the other direction: in Japan time it becomes 08:30 on 26 April, while
// 08:59 in Japan becomes 23:59 UTC the day before.
TEST_F(CabrilloAdifRun, CabrilloInUtcAndInJapanTime) {
    const struct {
        bool japan;
        const char* soapbox;
        std::vector<std::string> qsos;
    } cases[] = {
        {false,
         "SOAPBOX: times are UTC",
         {"QSO:  7012 CW 2026-04-25 2359 7K6ABC        599 10M    JA1AAA        599 13M    0",
          "QSO: 21380 PH 2026-04-26 0000 7K6ABC         59 10M    JA3BBB         59 25H    0",
          "QSO: 14074 DG 2026-04-25 2330 7K6ABC        599 10M    JA6DDD        599 40P    0",
          "QSO:   432 DV 2026-04-26 0300 7K6ABC         59 10M    JA1EEE         59 12M    0",
          "QSO:   10G FM 2026-04-26 0400 7K6ABC         59 100116P JA1FFF/1/QRPP  59 110101P 0"}},
        {true,
         "SOAPBOX: times are JST (JARL domestic upload)",
         {"QSO:  7012 CW 2026-04-26 0859 7K6ABC        599 10M    JA1AAA        599 13M    0",
          "QSO: 21380 PH 2026-04-26 0900 7K6ABC         59 10M    JA3BBB         59 25H    0",
          "QSO: 14074 DG 2026-04-26 0830 7K6ABC        599 10M    JA6DDD        599 40P    0",
          "QSO:   432 DV 2026-04-26 1200 7K6ABC         59 10M    JA1EEE         59 12M    0",
          "QSO:   10G FM 2026-04-26 1300 7K6ABC         59 100116P JA1FFF/1/QRPP  59 110101P 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soapbox);
        window.settings.CabrilloJst = c.japan;
        const std::vector<std::string> lines = Written(c.japan ? "jst.cbr" : "utc.cbr");
        // Nine is the least the indexes below need: START-OF-LOG, CALLSIGN, SOAPBOX, five QSO
        // lines and END-OF-LOG. Header lines between CALLSIGN and SOAPBOX may vary, so the tail is
        // counted from the end.
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines.front(), "START-OF-LOG: 3.0");
        EXPECT_EQ(lines[1], "CALLSIGN: 7K6ABC");
        EXPECT_EQ(lines.back(), "END-OF-LOG:");
        EXPECT_EQ(lines[lines.size() - 7], c.soapbox);
        // From six before the end to one before it is five lines, the QSOs without END-OF-LOG.
        EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end() - 1), c.qsos);
    }
}

TEST_F(CabrilloAdifRun, AdifRecordsOneALineInUtc) {
    const std::vector<std::string> lines = Written("log.adi");
    // Three header lines up to <EOH>, then one line for each of the five QSOs.
    ASSERT_EQ(lines.size(), 3u + 5u);
    EXPECT_EQ(lines[0], "VARDIN ADIF export (times in UTC)");
    EXPECT_EQ(lines[1],
              "<ADIF_VER:5>3.1.4 <PROGRAMID:6>VARDIN <CREATED_TIMESTAMP:15>20260427 010000");
    EXPECT_EQ(lines[2], "<EOH>");
    const std::string common = "<STATION_CALLSIGN:6>7K6ABC <TX_PWR:2>50 <EOR>";
    // 08:59 in Japan less nine hours is 23:59 on 25 April. The number after each tag counts its
    // value, so 7.012 has length 5, and the sent number 10M comes from Rmks2.
    EXPECT_EQ(lines[3],
              "<CALL:6>JA1AAA <QSO_DATE:8>20260425 <TIME_ON:4>2359 <BAND:3>40m <FREQ:5>7.012 "
              "<MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:3>10M <SRX_STRING:3>13M " +
                  common);
    EXPECT_EQ(lines[4],
              "<CALL:6>JA3BBB <QSO_DATE:8>20260426 <TIME_ON:4>0000 <BAND:3>15m <FREQ:5>21.38 "
              "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <STX_STRING:3>10M <SRX_STRING:3>25H " +
                  common);
    // ADIF has FT4 as a submode of MFSK, so the mode logged moves into SUBMODE.
    EXPECT_NE(lines[5].find("<TIME_ON:4>2330 <BAND:3>20m <FREQ:6>14.074 <MODE:4>MFSK "
                            "<SUBMODE:3>FT4 "),
              std::string::npos)
        << lines[5];
    EXPECT_NE(lines[6].find("<BAND:4>70cm <FREQ:5>434.5 <MODE:12>DIGITALVOICE <SUBMODE:5>DSTAR "),
              std::string::npos)
        << lines[6];
    EXPECT_NE(lines[7].find("<BAND:3>3cm <FREQ:5>10240 <MODE:2>FM "), std::string::npos)
        << lines[7];
    EXPECT_NE(lines[7].find("<STX_STRING:7>100116P <SRX_STRING:7>110101P "), std::string::npos)
        << lines[7];
}

}  // namespace
}  // namespace vardin
