// --zlog through the built vardin-convert: the bands above 10 GHz and DV as
// the chosen zLog reads them, and without it a stop before anything is
// written where the two zLogs would be given different codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/zlo_record.h"
#include "program.h"
#include "support/qsos.h"
#include "support/zlo_fields.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

class ZlogVersionTest : public ::testing::Test {
protected:
    void Write(const std::vector<hamlog_writer::Qso>& qsos) {
        fs::create_directories(hamlog);
        WriteBytes(hamlog + "/Hamlog.hdb", hamlog_writer::BuildHdb(qsos));
    }
    Outcome Convert(std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"--hamlog", hamlog, "-o", output, "--power", "H"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunProgram(arguments, root.path());
    }

    TempFolder root;
    const std::string hamlog = root / "HAMLOG";
    const std::string output = root / "out.ZLOX";
};

TEST_F(ZlogVersionTest, ZlogGivesTheBandsAndDvOrTheRunStopsBeforeWriting) {
    Write({TableQso("JA1AAA", 2024, 6, 15, 21, 0, "24G", "SSB", "1"),
           TableQso("JA1BBB", 2024, 6, 15, 21, 1, "7", "DV", "2"),
           TableQso("JA1CCC", 2024, 6, 15, 21, 2, "7", "CW", "3")});
    const struct {
        std::vector<std::string> zlog;
        std::vector<int> bands;
        std::vector<int> modes;
    } cases[] = {
        {{"--zlog", "3"}, {17, 2, 2}, {1, 8, 0}},
        {{"--zlog=2"}, {15, 2, 2}, {1, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zlog.back());
        fs::remove(output);
        const Outcome outcome = Convert(c.zlog);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        const ZloxFile file = ReadZlox(output);
        ASSERT_EQ(file.qsos.size(), c.bands.size());
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            EXPECT_EQ(ZloByte(file.qsos[i].first256, zlo::kBand), c.bands[i]) << i;
            EXPECT_EQ(file.qsos[i].mode, c.modes[i]) << i;
        }
    }

    // Unset (no settings file names it): exit 2, --zlog named with the
    // records, nothing written.
    fs::remove(output);
    const Outcome unset = Convert({});
    EXPECT_EQ(unset.code, 2);
    EXPECT_NE(unset.err.find("--zlog 2 or --zlog 3"), std::string::npos) << unset.err;
    EXPECT_NE(unset.err.find("(record numbers 1, 2)"), std::string::npos) << unset.err;
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(root.Entries(), (std::set<std::string>{"HAMLOG"}));
}

TEST_F(ZlogVersionTest, UnsetWritesWhatBothZlogsReadAlike) {
    // 10 GHz, 12 GHz and FT8: the same codes for zLog 2 and zLog 3.
    Write({TableQso("JA1AAA", 2024, 6, 15, 21, 0, "10.1G", "CW", "1"),
           TableQso("JA1BBB", 2024, 6, 15, 21, 1, "12G", "FT8", "2")});
    const Outcome outcome = Convert({});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const ZloxFile file = ReadZlox(output);
    ASSERT_EQ(file.qsos.size(), 2u);
    EXPECT_EQ(ZloByte(file.qsos[1].first256, zlo::kBand), 15);
    // 12 GHz is in no band of zLog 3's plan: the note says where each shows it.
    EXPECT_NE(outcome.out.find("1 QSO has a frequency that names no band (record number 2); "
                               "zLog 2 counts it in its 10 GHz & up band, zLog 3 in its 10.1 "
                               "GHz band"),
              std::string::npos)
        << outcome.out;
}

TEST_F(ZlogVersionTest, FormatChoosesTheListsFormatAndMustAgreeWithTheName) {
    Write({TableQso("JA1AAA", 2024, 6, 15, 21, 0, "7", "FT8", "1")});
    const Outcome zlo = RunProgram({"--hamlog", hamlog, "--list", "--format", "zlo"}, root.path());
    ASSERT_EQ(zlo.code, 0) << zlo.err;
    EXPECT_NE(zlo.out.find("\tFT4\t"), std::string::npos) << zlo.out;  // a .ZLO's "other"
    const Outcome zlox =
        RunProgram({"--hamlog", hamlog, "--list", "--format", "ZLOX"}, root.path());
    ASSERT_EQ(zlox.code, 0) << zlox.err;
    EXPECT_NE(zlox.out.find("\tFT8\t"), std::string::npos) << zlox.out;

    const Outcome disagreeing = RunProgram({"--hamlog", hamlog, "-o", root / "out.ZLO", "--power",
                                            "H", "--format", "zlox", "--zlog", "2"},
                                           root.path());
    EXPECT_EQ(disagreeing.code, 2);
    EXPECT_NE(disagreeing.err.find("--format zlox needs an output whose name ends in .ZLOX"),
              std::string::npos)
        << disagreeing.err;
    EXPECT_FALSE(fs::exists(root / "out.ZLO"));
}

}  // namespace
}  // namespace vardin::testing
