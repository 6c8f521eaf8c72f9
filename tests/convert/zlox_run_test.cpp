// The extended log file written by a whole run and read back as zLog reads it,
// and the pacing of what a long run shows while it works.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <map>

#include "conversion_fakes.h"
#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "convert/run_pacer.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/zlox_reader.h"
#include "zlo_files.h"

namespace vardin {
namespace {

using testing::FakeConversionWindow;
using testing::FakeHamlogLibrary;
using testing::Journal;
using testing::Qso;
using testing::ReadZloRecords;
using testing::ReadZlox;
using testing::TempFolder;
using testing::ZloxFile;

// The sample database converted once with the given output name.
void ConvertSample(const std::string& output) {
    Journal journal;
    FakeConversionWindow window(journal);
    window.settings = testing::DesignSettings();
    window.settings.RecordStart = "1";
    window.settings.RecordEnd = "9999";
    window.settings.MyCall = "JA1XYZ";
    window.settings.ContestName = "ALLJA";
    window.settings.Memo = "memo";
    window.settings.DatabasePath = VARDIN_SAMPLE_FOLDER "/Hamlog.hdb";
    window.dialogAnswer = output;
    Hamlog50Library library;
    RunConversion(window, library);
}

TEST(ZloxRun, SampleDatabaseIsTheZloConversionWithCurrentModesAndFrequencies) {
    std::string error;
    const auto sample = hamlog_writer::ParseQsoText(testing::ReadBytes(VARDIN_SAMPLE_TEXT), error);
    ASSERT_TRUE(sample) << error;
    TempFolder folder;
    ConvertSample(folder / "TEST.ZLO");
    ConvertSample(folder / "TEST.ZLOX");

    const std::vector<std::string> zlo = ReadZloRecords(folder / "TEST.ZLO");
    const ZloxFile zlox = ReadZlox(folder / "TEST.ZLOX");
    ASSERT_EQ(zlo.size(), sample->size() + 1);
    ASSERT_EQ(zlox.qsos.size(), sample->size());
    EXPECT_TRUE(zlox.magic);
    EXPECT_EQ(zlox.count, static_cast<std::int32_t>(sample->size()));
    EXPECT_EQ(zlox.tailBytes, 0u);
    // Apart from the magic and the count, the header is the .ZLO one.
    EXPECT_EQ(zlox.header.substr(8, 248), zlo[0].substr(8, 248));
    EXPECT_EQ(zlox.header.find_first_not_of('\0', 256), std::string::npos);

    const std::map<std::string, int> modes = {{"CW", 0},   {"SSB", 1}, {"FM", 2}, {"AM", 3},
                                              {"RTTY", 4}, {"FT4", 5}, {"FT8", 6}};
    for (std::size_t i = 0; i < sample->size(); ++i) {
        const hamlog_writer::Qso& qso = (*sample)[i];
        SCOPED_TRACE(qso.call + " " + qso.freq + " " + qso.mode);
        std::string zloBytes = zlo[i + 1];
        std::string zloxBytes = zlox.qsos[i].first256;
        EXPECT_EQ(zlox.qsos[i].mode, modes.at(qso.mode));
        zloBytes[zlo::kMode] = zloxBytes[zlo::kMode] = 0;
        // Each run starts its QSO IDs afresh.
        zloBytes.replace(zlo::kQsoId, 4, 4, '\0');
        zloxBytes.replace(zlo::kQsoId, 4, 4, '\0');
        EXPECT_EQ(zloxBytes, zloBytes);
        // The sample's frequencies are plain MHz numbers.
        char khz[32];
        std::snprintf(khz, sizeof khz, "%.1f", std::stod(qso.freq) * 1000);
        EXPECT_EQ(zlox.qsos[i].freq, khz);
        EXPECT_TRUE(zlox.qsos[i].restZero);
    }
}

// Lets no file of this process grow beyond `bytes` until destroyed: a write
// past it fails instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST(ZloxRun, RunStoppedEarlyCountsTheRecordsItWrote) {
    TempFolder folder;
    const std::string output = folder / "TEST.ZLOX";
    Journal journal;
    FakeConversionWindow window(journal);
    window.settings = testing::DesignSettings();
    window.settings.RecordStart = "1";
    window.settings.RecordEnd = "100";
    window.settings.DatabasePath = "/opt/vardin/Hamlog.hdb";
    window.dialogAnswer = output;
    FakeHamlogLibrary library(journal);

    // The disk takes the header and four records, then no more.
    library.records.assign(6, Qso("JA1AAA"));
    {
        const FileSizeLimit limit(5 * 384);
        RunConversion(window, library);
    }
    EXPECT_EQ(window.status, "ファイル書き込みエラー");
    ZloxFile zlox = ReadZlox(output);
    EXPECT_TRUE(zlox.magic);
    EXPECT_EQ(zlox.qsos.size(), 4u);
    EXPECT_EQ(zlox.count, 4);

    // A record that cannot be converted ends the run after two.
    library.records = {Qso("JA1AAA"), Qso("JA1BBB"), Qso("JA1BAD"), Qso("JA1CCC")};
    library.records[2]->Date = "07/13/01";
    EXPECT_THROW(RunConversion(window, library), DateError);
    zlox = ReadZlox(output);
    EXPECT_EQ(zlox.qsos.size(), 2u);
    EXPECT_EQ(zlox.count, 2);
}

TEST(RunPacer, ProgressAfterHalfASecondAtMostTenTimesASecondEventsEvery50Ms) {
    using std::chrono::milliseconds;
    Journal journal;
    FakeConversionWindow window(journal);
    const RunPacer::Clock::time_point start{};
    RunPacer pacer(1000000, start);
    const auto at = [&](int ms, std::int64_t number) {
        journal.clear();
        pacer.Step(window, number, start + milliseconds(ms));
        return journal;
    };
    const Journal nothing;
    const Journal events = {"events"};
    const auto progress = [](const char* text) { return Journal{text, "events"}; };

    EXPECT_EQ(at(0, 1), nothing);
    EXPECT_EQ(at(49, 2), nothing);
    EXPECT_EQ(at(50, 3), events);
    EXPECT_EQ(at(99, 4), nothing);
    EXPECT_EQ(at(130, 5), events);
    EXPECT_EQ(at(499, 6), events);
    EXPECT_EQ(at(500, 12345), progress("status 処理中 12345 / 1000000"));
    EXPECT_EQ(at(560, 20000), events);
    EXPECT_EQ(at(599, 30000), nothing);
    EXPECT_EQ(at(600, 40000), progress("status 処理中 40000 / 1000000"));
    // Events the run processed after a record written count as processed.
    pacer.EventsProcessed(start + milliseconds(640));
    EXPECT_EQ(at(660, 50000), nothing);
    EXPECT_EQ(at(700, 60000), progress("status 処理中 60000 / 1000000"));
}

}  // namespace
}  // namespace vardin
