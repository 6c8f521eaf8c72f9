// A contest-sized log through the text formats: every QSO of a 5,000-QSO
// HAMLOG table comes out once, on a line of its own, in the table's order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/temp_folder.h"

namespace vardin {
namespace {

using testing::FakeConversionWindow;
using testing::Journal;
using testing::ReadBytes;
using testing::TempFolder;
using namespace std::chrono;

constexpr int kQsos = 5000;

// A different call for every QSO: JA1AAA, JA1AAB, ... and on through the areas.
std::string CallOf(int i) {
    std::string call = "JA" + std::to_string(i / (26 * 26 * 26) % 10);
    for (int place : {26 * 26, 26, 1}) {
        call += static_cast<char>('A' + i / place % 26);
    }
    return call;
}

// HAMLOG text lines: a QSO a minute from 21:00 JST, on the bands and modes a
// domestic contest sees, some marked in UTC.
std::string TableText() {
    static const char* const kFrequencies[] = {"3.535", "7.012", "14.05", "21.05",
                                               "28.05", "50.1",  "144.1", "434.5",
                                               "1295",  "2427",  "5760",  "10240"};
    static const char* const kModes[] = {"CW", "SSB", "FT4", "FM"};
    std::string text;
    for (int i = 0; i < kQsos; ++i) {
        // Minutes from midnight of 25 April on the calendar the record is in.
        const bool utc = i % 7 == 3;
        const int minute = 21 * 60 + i - (utc ? 9 * 60 : 0);
        char date[16];
        char time[8];
        std::snprintf(date, sizeof date, "2026/04/%02d", 25 + minute / 1440);
        std::snprintf(time, sizeof time, "%02d:%02d%c", minute % 1440 / 60, minute % 60,
                      utc ? 'U' : 'J');
        text += CallOf(i) + "\t" + date + "\t" + time + "\t\t599\t599\t" + kFrequencies[i % 12] +
                "\t" + kModes[i % 4] + "\t\t\t13M\t10M\n";
    }
    return text;
}

std::vector<std::string> LinesHolding(const std::string& text, const std::string& mark) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.ends_with('\r')) << line;
        if (line.find(mark) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(LongTextLog, CabrilloAndAdifHoldEveryQsoOneALine) {
    TempFolder folder;
    std::string error;
    const auto parsed = hamlog_writer::ParseQsoText(TableText(), error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), static_cast<std::size_t>(kQsos));
    ASSERT_TRUE(hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));

    Journal journal;
    FakeConversionWindow window{journal};
    window.settings = testing::RemarksNumberSettings(folder / "Hamlog.hdb");
    window.now = sys_days{2026y / May / 1};

    const struct {
        const char* name;
        const char* mark;  // on each QSO's line and on no other
        std::string callBefore;
        std::string callAfter;
    } formats[] = {
        {"log.cbr", "QSO:", "599 10M    ", " "},
        {"log.adi", "<EOR>", "<CALL:6>", " "},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        window.dialogAnswer = folder / format.name;
        Hamlog50Library library;
        const RunResult result = RunConversion(window, library);
        ASSERT_EQ(result.outcome, RunOutcome::Converted);
        EXPECT_EQ(window.status, std::to_string(kQsos) + "件書き出し");
        const std::vector<std::string> lines =
            LinesHolding(ReadBytes(folder / format.name), format.mark);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kQsos));
        for (int i = 0; i < kQsos; ++i) {
            const std::string call = format.callBefore + CallOf(i) + format.callAfter;
            ASSERT_NE(lines[i].find(call), std::string::npos) << i << ": " << lines[i];
        }
    }
}

}  // namespace
}  // namespace vardin
