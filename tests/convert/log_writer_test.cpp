#include "convert/log_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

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
    std::vector<Utf8String> errorBoxes;
    void ShowErrorBox(const Utf8String& text) override { errorBoxes.push_back(text); }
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

// Every way the count-0 call can fail once the user has said OK: the result
// is -1 and the old output and old backup are exactly as they were.
TEST_F(LogWriterTest, FailedReplacementLeavesTheOldFileAndBackupAsTheyWere) {
    enum class Block { BackupIsFolder, ImmutableBackup, ImmutableOutput, ImmutableFolder, BakName };
    struct Case {
        const char* what;
        Block block;
        const char* box;  // how the error box begins, after the path; nullptr: no box
    };
    const Case cases[] = {
        {"old backup is a folder", Block::BackupIsFolder, "古いバックアップファイル "},
        {"old backup is immutable", Block::ImmutableBackup, "古いバックアップファイル "},
        {"output is immutable", Block::ImmutableOutput, " をバックアップファイル "},
        {"folder is immutable", Block::ImmutableFolder, "古いバックアップファイル "},
        {"output is named .BAK", Block::BakName, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder local;
        FakeWriterWindow writer;
        writer.output = local / (c.block == Block::BakName ? "log.bak" : "log.ZLO");
        const std::string backup = local / "log.BAK";
        WriteBytes(writer.output, "old log");
        bool blocked = true;
        switch (c.block) {
            case Block::BackupIsFolder:
                testing::fs::create_directory(backup);
                WriteBytes(backup + "/inside", "kept");
                break;
            case Block::ImmutableBackup:
                WriteBytes(backup, "older backup");
                blocked = local.MakeImmutable(backup);
                break;
            case Block::ImmutableOutput:
                WriteBytes(backup, "older backup");
                blocked = local.MakeImmutable(writer.output);
                break;
            case Block::ImmutableFolder:
                WriteBytes(backup, "older backup");
                blocked = local.MakeImmutable(local.path());
                break;
            case Block::BakName:
                break;
        }
        if (!blocked) {
            GTEST_SKIP() << "the file system does not support the immutable flag";
        }
        const auto entriesBefore = local.Entries();
        const std::string backupBefore =
            c.block == Block::BackupIsFolder ? ReadBytes(backup + "/inside") : ReadBytes(backup);

        EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
        EXPECT_EQ(local.Entries(), entriesBefore);
        EXPECT_EQ(ReadBytes(writer.output), "old log");
        EXPECT_EQ(
            c.block == Block::BackupIsFolder ? ReadBytes(backup + "/inside") : ReadBytes(backup),
            backupBefore);
        if (c.box == nullptr) {
            EXPECT_TRUE(writer.errorBoxes.empty());
            EXPECT_TRUE(writer.questions.empty());
        } else {
            ASSERT_EQ(writer.errorBoxes.size(), 1u);
            const std::string& box = writer.errorBoxes[0];
            EXPECT_NE(box.find(c.box), std::string::npos) << box;
            // The box names the file it is about and the reason, in brackets.
            EXPECT_NE(box.find("log."), std::string::npos) << box;
            EXPECT_NE(box.find("（"), std::string::npos) << box;
        }
    }
}

// A full disk: records go in whole until one does not fit, which gives -1 and
// leaves no piece of itself behind.
TEST_F(LogWriterTest, FullDiskKeepsWholeRecordsOnly) {
    const testing::fs::path small = folder.path() / "small";
    if (!folder.MountTmpfs(small, 64 * 1024)) {
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    }
    window.output = (small / "log.ZLO").string();
    ASSERT_EQ(Write(window, RecordOf('H'), 0), 256);
    std::int32_t count = 0;
    std::int32_t result = 256;
    while (result == 256 && count < 100000) {
        result = Write(window, RecordOf('Q'), ++count);
    }
    EXPECT_EQ(result, -1);
    const std::string bytes = ReadBytes(window.output);
    EXPECT_EQ(bytes.size() % 256, 0u);
    EXPECT_EQ(bytes.size(), 256u * static_cast<std::size_t>(count));
}

// An old file replaced on a disk too full for the new one: the new file goes
// and the old output and backup come back.
TEST_F(LogWriterTest, FullDiskAtTheHeaderPutsTheOldFilesBack) {
    const testing::fs::path small = folder.path() / "small";
    if (!folder.MountTmpfs(small, 64 * 1024)) {
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    }
    window.output = (small / "log.ZLO").string();
    WriteBytes(window.output, "old log");
    WriteBytes((small / "log.BAK").string(), "older backup");
    // Fill what is left.
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    EXPECT_EQ(Write(window, RecordOf('H'), 0), -1);
    EXPECT_EQ(testing::Entries(small), (Names{"log.ZLO", "log.BAK", "filler"}));
    EXPECT_EQ(ReadBytes(window.output), "old log");
    EXPECT_EQ(ReadBytes((small / "log.BAK").string()), "older backup");
}

// The file-size limit: without care the signal it raises would end the
// program in the middle of a record.
TEST_F(LogWriterTest, FileSizeLimitGivesFailureNotASignal) {
    window.output = folder / "log.ZLO";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 256 + 100;  // room for the header and part of one record
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::int32_t header = Write(window, RecordOf('H'), 0);
    const std::int32_t first = Write(window, RecordOf('Q'), 1);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);

    EXPECT_EQ(header, 256);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(ReadBytes(window.output), RecordOf('H'));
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
