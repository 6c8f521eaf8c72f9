// The preview of a text format against the file a run with the same settings
// writes: its pieces one after the other are that file, and each QSO's piece
// is that QSO's line, the e-log's Multi and Pts those of the whole log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
#include "convert/preview.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/jarl_examples.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

namespace fs = std::filesystem;
using testing::FakeConversionWindow;
using testing::Journal;
using testing::ReadBytes;
using testing::TempFolder;
using namespace std::chrono;

// JARL's ALL JA example (a duplicate in its third QSO, a multiplier again on
// another band in its sixth) and, last, a call that widens the e-log's call
// column for every line before it.
const std::string kQsos = std::string(testing::kAllJaExample) +
                          "JA1FFF/1/QRPP\t2026/04/26\t20:59J\t\t599\t599\t7.02\tCW\t\t\t13M\t10M\n";

std::vector<std::string> Fields(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> fields;
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    return fields;
}

TEST(TextPreview, PiecesAreTheFileTheRunWritesQsoByQso) {
    TempFolder folder;
    std::string error;
    const auto parsed = hamlog_writer::ParseQsoText(kQsos, error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_TRUE(hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));
    for (const char* file : {"ALLJA.contest", "jarl-areas.tsv"}) {
        fs::copy_file(fs::path(VARDIN_CONTEST_DATA) / file, folder / file);
    }
    Journal journal;
    FakeConversionWindow window{journal};
    ConversionSettings& s = window.settings;
    s = testing::RemarksNumberSettings(folder / "Hamlog.hdb");
    s.ContestRules = "ALLJA";
    s.ContestCategory = "XAM";
    s.Summary.Address = Utf8ToSjisLossy("東京都豊島区");
    s.Summary.Name = Utf8ToSjisLossy("豊島 一郎");
    s.Summary.Email = "7k6abc@example.jp";
    s.Summary.Power = "50";
    s.Summary.Signature = Utf8ToSjisLossy("豊島 一郎");
    window.now = sys_days{2026y / April / 27} + hours{1};

    // The e-log's Multi and Pts of each QSO.
    std::vector<std::string> scored(std::begin(testing::kAllJaScored),
                                    std::end(testing::kAllJaScored));
    scored.push_back("- 1");
    const struct {
        const char* file;
        std::size_t callField;  // where a QSO's line holds the call worked
    } cases[] = {{"log.txt", 4}, {"log.cbr", 8}, {"log.adi", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const LogFormatFacts& format = LogFormatNamed(c.file);
        window.dialogAnswer = folder / c.file;
        Hamlog50Library library;
        ASSERT_EQ(RunConversion(window, library).outcome, RunOutcome::Converted);
        const std::string written = ReadBytes(folder / c.file);

        PreviewProgress progress;
        const std::optional<Preview> preview =
            BuildPreview(s, library, progress, nullptr, &format, window.now);
        ASSERT_TRUE(preview);
        ASSERT_TRUE(preview->file);
        EXPECT_FALSE(preview->fileRefusal);
        const TextPieces& file = *preview->file;
        EXPECT_EQ(file.Whole(), written);
        ASSERT_EQ(file.qsos.Count(), 8u);
        ASSERT_EQ(preview->qsos.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const std::string_view line = file.qsos[i];
            // One whole line, the one of the preview's row.
            ASSERT_TRUE(line.ends_with("\r\n"));
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
            const std::vector<std::string> fields = Fields(line);
            ASSERT_GT(fields.size(), c.callField);
            const std::string call(preview->Texts(preview->qsos[i]).call);
            EXPECT_EQ(fields[c.callField], format.option == "adif"
                                               ? "<CALL:" + std::to_string(call.size()) + ">" + call
                                               : call);
            if (format.option == "jarl") {
                ASSERT_GE(fields.size(), 2u);
                EXPECT_EQ(fields[fields.size() - 2] + " " + fields.back(), scored[i]);
            }
        }
        // The e-log's column heading ends its head: the QSO lines start at
        // the same column whatever their own widths.
        if (format.option == "jarl") {
            EXPECT_TRUE(file.head.ends_with(
                "DATE(JST)  TIME  BAND MODE CALLSIGN      SENTNo   RCVDNo    Multi PTS\r\n"));
            EXPECT_TRUE(file.qsos[0].starts_with("2026-04-25 21:01 7    CW   JA1AAA        599"))
                << file.qsos[0];
            EXPECT_EQ(file.tail, "</LOGSHEET>\r\n");
        }
    }
}

// Where the run would write no file, the preview has no lines and says why,
// in the order the run refuses.
TEST(TextPreview, NoLinesWhereTheRunWritesNoFile) {
    TempFolder folder;
    std::string error;
    const auto parsed = hamlog_writer::ParseQsoText(testing::kAllJaExample, error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_TRUE(hamlog_writer::WriteFile(folder / "Hamlog.hdb", hamlog_writer::BuildHdb(*parsed)));
    const struct {
        const char* name;
        const char* format;
        std::function<void(ConversionSettings&)> set;
        std::optional<MessageKind> refusal;  // nullopt: no QSO kept
    } cases[] = {
        {"no summary", "log.txt", [](ConversionSettings&) {}, MessageKind::SummaryValueMissing},
        {"power", "log.cbr", [](ConversionSettings& s) { s.Power = 7; },
         MessageKind::PowerNotChosen},
        {"no QSO", "log.adi", [](ConversionSettings& s) { s.RecordStart = s.RecordEnd = "99"; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings s = testing::DesignSettings();
        s.RecordStart = "1";
        s.RecordEnd = "9999";
        s.SearchSel = 2;
        s.MyCall = "7K6ABC";
        s.DatabasePath = folder / "Hamlog.hdb";
        c.set(s);
        Hamlog50Library library;
        PreviewProgress progress;
        const std::optional<Preview> preview =
            BuildPreview(s, library, progress, nullptr, &LogFormatNamed(c.format));
        ASSERT_TRUE(preview);
        EXPECT_FALSE(preview->file);
        EXPECT_EQ(preview->fileRefusal ? std::optional(preview->fileRefusal->kind) : std::nullopt,
                  c.refusal);
    }
}

}  // namespace
}  // namespace vardin
