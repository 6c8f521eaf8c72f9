#include "convert/log_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "formats/zlo_record.h"
#include "support/temp_folder.h"

namespace vardin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Names = std::set<std::string>;

class FakeWriterWindow : public WriterWindow {
public:
    SjisString output;
    std::int32_t windowLeft = 100;
    std::int32_t windowTop = 50;
    std::int32_t buttonLeft = 416;
    std::int32_t buttonTop = 319;
    std::int32_t screenWidth = 1920;
    std::int32_t screenHeight = 1050;
    bool answerOk = true;
    std::vector<std::pair<std::int32_t, std::int32_t>> questions;

    SjisString OutputFilename() const override { return output; }
    std::int32_t WindowLeft() const override { return windowLeft; }
    std::int32_t WindowTop() const override { return windowTop; }
    std::int32_t ConvertButtonLeft() const override { return buttonLeft; }
    std::int32_t ConvertButtonTop() const override { return buttonTop; }
    std::int32_t ScreenWidth() const override { return screenWidth; }
    std::int32_t ScreenHeight() const override { return screenHeight; }
    bool ConfirmOverwrite(std::int32_t x, std::int32_t y) override {
        questions.emplace_back(x, y);
        return answerOk;
    }
};

std::string RecordOf(char fill) {
    return std::string(kZloRecordSize, fill);
}

std::int32_t Write(FakeWriterWindow& window, const std::string& record, std::int32_t count) {
    return WriteLogRecord(window, reinterpret_cast<const std::uint8_t*>(record.data()),
                          static_cast<std::int32_t>(record.size()), count);
}

class LogWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeWriterWindow window;
};

TEST_F(LogWriterTest, FirstRecordCreatesTheFileAndLaterOnesAppend) {
    window.output = folder / "2007_ALLJA.ZLO";
    EXPECT_EQ(Write(window, RecordOf('H'), 0), 256);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(folder.Entries(), Names{"2007_ALLJA.ZLO"});
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H'));

    EXPECT_EQ(Write(window, RecordOf('1'), 1), 256);
    EXPECT_EQ(Write(window, RecordOf('2'), 2), 256);
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H') + RecordOf('1') + RecordOf('2'));
    EXPECT_TRUE(window.questions.empty());
}

TEST_F(LogWriterTest, LaterRecordIsAddedAfterWhateverTheFileHolds) {
    window.output = folder / "log.ZLO";
    WriteBytes(window.output, "abc");
    EXPECT_EQ(Write(window, RecordOf('Q'), 7), 256);
    EXPECT_EQ(ReadBytes(window.output), "abc" + RecordOf('Q'));
    EXPECT_TRUE(window.questions.empty());
}

TEST_F(LogWriterTest, DeclinedOverwriteChangesNothing) {
    window.output = folder / "log.ZLO";
    WriteBytes(window.output, "old log");
    WriteBytes(folder / "log.BAK", "older backup");
    window.answerOk = false;

    EXPECT_EQ(Write(window, RecordOf('H'), 0), -99);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], std::make_pair(256, 169));
    EXPECT_EQ(ReadBytes(window.output), "old log");
    EXPECT_EQ(ReadBytes(folder / "log.BAK"), "older backup");
    EXPECT_EQ(folder.Entries(), (Names{"log.ZLO", "log.BAK"}));
}

TEST_F(LogWriterTest, ConfirmedOverwriteKeepsTheOldFileAsBackupReplacingTheOldBackup) {
    window.output = folder / "log.ZLO";
    WriteBytes(window.output, "old log");
    WriteBytes(folder / "log.BAK", "older backup");

    EXPECT_EQ(Write(window, RecordOf('H'), 0), 256);
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H'));
    EXPECT_EQ(ReadBytes(folder / "log.BAK"), "old log");
    EXPECT_EQ(folder.Entries(), (Names{"log.ZLO", "log.BAK"}));
}

TEST_F(LogWriterTest, BackupThatCannotBeMadeStillReplacesTheConfirmedFile) {
    // A folder of the backup name can be neither deleted nor renamed over.
    window.output = folder / "log.ZLO";
    WriteBytes(window.output, "old log");
    testing::fs::create_directory(folder.path() / "log.BAK");
    WriteBytes(folder / "log.BAK/inside", "kept");

    EXPECT_EQ(Write(window, RecordOf('H'), 0), 256);
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H'));
    EXPECT_EQ(ReadBytes(folder / "log.BAK/inside"), "kept");
}

// Moves the process's working folder for the length of a test.
class WorkingFolder {
public:
    explicit WorkingFolder(const testing::fs::path& path) : previous_(testing::fs::current_path()) {
        testing::fs::current_path(path);
    }
    ~WorkingFolder() { testing::fs::current_path(previous_); }

private:
    testing::fs::path previous_;
};

TEST_F(LogWriterTest, BackupNameAndPlace) {
    // The working folder is elsewhere: the backup must still land beside the
    // output file.
    TempFolder elsewhere;
    const WorkingFolder moved(elsewhere.path());

    struct Case {
        std::string name;      // code page 932, as the window holds it
        std::string diskName;  // UTF-8, as the file system spells it
        std::string diskBackup;
    };
    const Case cases[] = {
        {"2007_ALLJA.ZLO", "2007_ALLJA.ZLO", "2007_ALLJA.BAK"},
        {"A.B.ZLO", "A.B.ZLO", "A.B.BAK"},
        {"TEST", "TEST", "TEST.BAK"},
        {"x.zlo", "x.zlo", "x.BAK"},
        // 表: its second byte is "\", which must not split the name.
        {"\x95\x5C.ZLO", "表.ZLO", "表.BAK"},
        // "\" separates as on Windows: the base name is what follows it.
        {"a\\b.ZLO", "a\\b.ZLO", "b.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diskName);
        TempFolder local;
        window.output = local / c.name;
        WriteBytes(local / c.diskName, "old");
        EXPECT_EQ(Write(window, RecordOf('H'), 0), 256);
        EXPECT_EQ(local.Entries(), (Names{c.diskName, c.diskBackup}));
        EXPECT_EQ(ReadBytes(local / c.diskBackup), "old");
        EXPECT_EQ(ReadBytes(local / c.diskName), RecordOf('H'));
    }
    EXPECT_TRUE(elsewhere.Entries().empty());
}

TEST_F(LogWriterTest, NoFileToAppendToGivesFailureAndCreatesNothing) {
    window.output = folder / "log.ZLO";
    EXPECT_EQ(Write(window, RecordOf('Q'), 3), -1);
    EXPECT_TRUE(folder.Entries().empty());

    // Gone between two records.
    EXPECT_EQ(Write(window, RecordOf('H'), 0), 256);
    testing::fs::remove(window.output);
    EXPECT_EQ(Write(window, RecordOf('Q'), 1), -1);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(LogWriterTest, PathThatIsNoFileGivesFailure) {
    // A folder of the output name is no file: no question, nothing written.
    testing::fs::create_directory(folder.path() / "log.ZLO");
    window.output = folder / "log.ZLO";
    EXPECT_EQ(Write(window, RecordOf('H'), 0), -1);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(testing::fs::is_empty(folder.path() / "log.ZLO"));

    // Missing folder; a name that is no code page 932 text (a lone lead byte).
    for (const std::string& path : {folder / "missing/log.ZLO", folder / "log\x81"}) {
        window.output = path;
        EXPECT_EQ(Write(window, RecordOf('H'), 0), -1);
    }
    EXPECT_EQ(folder.Entries(), Names{"log.ZLO"});
}

TEST_F(LogWriterTest, UnwritableFolderGivesFailure) {
    window.output = folder / "log.ZLO";
    if (!folder.MakeImmutable(folder.path())) {
        GTEST_SKIP() << "the file system does not support the immutable flag";
    }
    EXPECT_EQ(Write(window, RecordOf('H'), 0), -1);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(LogWriterTest, UnwritableFileGivesFailureAndKeepsItsRecords) {
    window.output = folder / "log.ZLO";
    ASSERT_EQ(Write(window, RecordOf('H'), 0), 256);
    if (!folder.MakeImmutable(window.output)) {
        GTEST_SKIP() << "the file system does not support the immutable flag";
    }
    EXPECT_EQ(Write(window, RecordOf('Q'), 1), -1);
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H'));
}

struct PositionCase {
    std::int32_t windowLeft, windowTop, buttonLeft, buttonTop, screenWidth, screenHeight;
    std::int32_t x, y;
};

TEST(QuestionPosition, FollowsTheButtonAndStaysOnTheScreen) {
    const PositionCase cases[] = {
        {100, 50, 416, 319, 1920, 1050, 256, 169},
        // Computed 9 becomes 20; 10 and 19 stay.
        {-147, -110, 416, 319, 1920, 1050, 20, 20},
        {-146, -109, 416, 319, 1920, 1050, 10, 10},
        {-137, -100, 416, 319, 1920, 1050, 19, 19},
        // Right or bottom edge: screen minus 200.
        {1800, 900, 416, 319, 1920, 1050, 1720, 850},
        // A screen so small the upper bound is below 10: the upper bound wins.
        {100, 50, 416, 319, 150, 160, -50, -40},
        {-147, -110, 416, 319, 205, 205, 5, 5},
        // Far-off values do not wrap around.
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 1920, 1050, 1720, 20},
    };
    for (const PositionCase& c : cases) {
        FakeWriterWindow window;
        window.windowLeft = c.windowLeft;
        window.windowTop = c.windowTop;
        window.buttonLeft = c.buttonLeft;
        window.buttonTop = c.buttonTop;
        window.screenWidth = c.screenWidth;
        window.screenHeight = c.screenHeight;
        const QuestionPosition at = OverwriteQuestionPosition(window);
        EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(c.x, c.y))
            << "window " << c.windowLeft << "," << c.windowTop << " screen " << c.screenWidth << "x"
            << c.screenHeight;
    }
}

}  // namespace
}  // namespace vardin
