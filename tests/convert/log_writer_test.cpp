#include "convert/log_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <optional>

#include <fstream>

#include <utility>
#include <vector>

#include "formats/zlo_record.h"
#include "messages/japanese.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"

namespace vardin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Names = std::set<std::string>;

// The output path and the user's answer to the overwrite question; keeps
// what the writer asked and reported.
class FakeWriter : public OverwriteQuestion {
public:
    SjisString output;
    bool answerOk = true;
    int questions = 0;
    // The failures the writer explained, as the error box would show them.
    std::vector<Utf8String> errorBoxes;
    // What the bytes go through.
    FileWrites* writes = &SystemFileWrites();

    bool ConfirmOverwrite() override {
        ++questions;
        return answerOk;
    }
};

std::string RecordOf(char fill) {
    return std::string(256, fill);
}

std::int32_t Write(FakeWriter& writer, const std::string& record, std::int32_t count) {
    std::optional<Message> failure;
    LogFilePath path(writer.output);
    const std::int32_t result = WriteLogRecord(
        path, writer, reinterpret_cast<const std::uint8_t*>(record.data()),
        static_cast<std::int32_t>(record.size()), count, &failure, std::nullopt, *writer.writes);
    if (failure) {
        writer.errorBoxes.push_back(Japanese(*failure));
    }
    return result;
}

class LogWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeWriter writer;
};

TEST_F(LogWriterTest, FirstRecordCreatesTheFileAndLaterOnesAppend) {
    writer.output = folder / "2007_ALLJA.ZLO";
    EXPECT_EQ(Write(writer, RecordOf('H'), 0), 256);
    EXPECT_EQ(writer.questions, 0);
    EXPECT_EQ(folder.Entries(), Names{"2007_ALLJA.ZLO"});
    EXPECT_EQ(ReadBytes(writer.output), RecordOf('H'));

    EXPECT_EQ(Write(writer, RecordOf('1'), 1), 256);
    EXPECT_EQ(Write(writer, RecordOf('2'), 2), 256);
    EXPECT_EQ(ReadBytes(writer.output), RecordOf('H') + RecordOf('1') + RecordOf('2'));
    EXPECT_EQ(writer.questions, 0);
}

TEST_F(LogWriterTest, LaterRecordIsAddedAfterWhateverTheFileHolds) {
    writer.output = folder / "log.ZLO";
    WriteBytes(writer.output, "abc");
    EXPECT_EQ(Write(writer, RecordOf('Q'), 7), 256);
    EXPECT_EQ(ReadBytes(writer.output), "abc" + RecordOf('Q'));
    EXPECT_EQ(writer.questions, 0);
}

TEST_F(LogWriterTest, ConfirmedOverwriteKeepsTheOldFileAsBackupReplacingTheOldBackup) {
    writer.output = folder / "log.ZLO";
    WriteBytes(writer.output, "old log");
    WriteBytes(folder / "log.BAK", "older backup");

    EXPECT_EQ(Write(writer, RecordOf('H'), 0), 256);
    EXPECT_EQ(writer.questions, 1);
    EXPECT_EQ(ReadBytes(writer.output), RecordOf('H'));
    EXPECT_EQ(ReadBytes(folder / "log.BAK"), "old log");
    EXPECT_EQ(folder.Entries(), (Names{"log.ZLO", "log.BAK"}));
}

// Every way the count-0 call can fail once the user has said OK: the result
// is -1 and the old output and old backup are exactly as they were.
TEST_F(LogWriterTest, FailedReplacementLeavesTheOldFileAndBackupAsTheyWere) {
    enum class Block { BackupIsFolder, ImmutableBackup, ImmutableOutput, ReadOnlyFolder, BakName };
    struct Case {
        const char* what;
        Block block;
        const char* box;  // how the error box begins, after the path; nullptr: no box
    };
    const Case cases[] = {
        {"old backup is a folder", Block::BackupIsFolder, "古いバックアップファイル "},
        {"old backup is immutable", Block::ImmutableBackup, "古いバックアップファイル "},
        {"output is immutable", Block::ImmutableOutput, " をバックアップファイル "},
        {"folder is read-only", Block::ReadOnlyFolder, "古いバックアップファイル "},
        {"output is named .BAK", Block::BakName, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder local;
        FakeWriter target;
        target.output = local / (c.block == Block::BakName ? "log.bak" : "log.ZLO");
        const std::string backup = local / "log.BAK";
        WriteBytes(target.output, "old log");
        // A normal user may rename and remove a read-only file in a folder
        // of their own: only the immutable flag blocks those two.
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
                blocked = local.MakeImmutable(target.output);
                break;
            case Block::ReadOnlyFolder:
                WriteBytes(backup, "older backup");
                blocked = local.MakeUnwritable(local.path());
                break;
            case Block::BakName:
                break;
        }
        if (!blocked) {
            testing::SkipRow(c.what, "setting the immutable flag needs root (CAP_LINUX_IMMUTABLE)");
            continue;
        }
        const auto entriesBefore = local.Entries();
        const std::string backupBefore =
            c.block == Block::BackupIsFolder ? ReadBytes(backup + "/inside") : ReadBytes(backup);

        EXPECT_EQ(Write(target, RecordOf('H'), 0), -1);
        EXPECT_EQ(local.Entries(), entriesBefore);
        EXPECT_EQ(ReadBytes(target.output), "old log");
        EXPECT_EQ(
            c.block == Block::BackupIsFolder ? ReadBytes(backup + "/inside") : ReadBytes(backup),
            backupBefore);
        if (c.box == nullptr) {
            EXPECT_TRUE(target.errorBoxes.empty());
            EXPECT_EQ(target.questions, 0);
        } else {
            ASSERT_EQ(target.errorBoxes.size(), 1u);
            const std::string& box = target.errorBoxes[0];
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
    testing::FailingWrites fullDisk(64 * 1024 + 100);  // room ends inside a record
    writer.writes = &fullDisk;
    writer.output = folder / "log.ZLO";
    ASSERT_EQ(Write(writer, RecordOf('H'), 0), 256);
    std::int32_t count = 0;
    std::int32_t result = 256;
    while (result == 256 && count < 100000) {
        result = Write(writer, RecordOf('Q'), ++count);
    }
    EXPECT_EQ(result, -1);
    const std::string bytes = ReadBytes(writer.output);
    EXPECT_EQ(bytes.size() % 256, 0u);
    EXPECT_EQ(bytes.size(), 256u * static_cast<std::size_t>(count));
}

// An old file replaced on a disk too full for the new one: the new file goes
// and the old output and backup come back.
TEST_F(LogWriterTest, FullDiskAtTheHeaderPutsTheOldFilesBack) {
    writer.output = folder / "log.ZLO";
    WriteBytes(writer.output, "old log");
    WriteBytes(folder / "log.BAK", "older backup");
    testing::FailingWrites fullDisk(100);  // the header does not fit
    writer.writes = &fullDisk;
    EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
    EXPECT_EQ(folder.Entries(), (Names{"log.ZLO", "log.BAK"}));
    EXPECT_EQ(ReadBytes(writer.output), "old log");
    EXPECT_EQ(ReadBytes(folder / "log.BAK"), "older backup");
}

// The file-size limit: without care the signal it raises would end the
// program in the middle of a record.
TEST_F(LogWriterTest, FileSizeLimitGivesFailureNotASignal) {
    writer.output = folder / "log.ZLO";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 256 + 100;  // room for the header and part of one record
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::int32_t header = Write(writer, RecordOf('H'), 0);
    const std::int32_t first = Write(writer, RecordOf('Q'), 1);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);

    EXPECT_EQ(header, 256);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(ReadBytes(writer.output), RecordOf('H'));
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
        // Beside allja.ZLO's allja.BAK, a .ZLOX log keeps a backup of its own.
        {"allja.ZLOX", "allja.ZLOX", "allja.ZLOX.BAK"},
        {"allja.zlox", "allja.zlox", "allja.zlox.BAK"},
        // 表: its second byte is "\", which must not split the name.
        {"\x95\x5C.ZLO", "表.ZLO", "表.BAK"},
        // "\" separates folders too: the base name is what follows it.
        {"a\\b.ZLO", "a\\b.ZLO", "b.BAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diskName);
        TempFolder local;
        writer.output = local / c.name;
        WriteBytes(local / c.diskName, "old");
        EXPECT_EQ(Write(writer, RecordOf('H'), 0), 256);
        EXPECT_EQ(local.Entries(), (Names{c.diskName, c.diskBackup}));
        EXPECT_EQ(ReadBytes(local / c.diskBackup), "old");
        EXPECT_EQ(ReadBytes(local / c.diskName), RecordOf('H'));
    }
    EXPECT_TRUE(elsewhere.Entries().empty());
}

// A .ZLO and a .ZLOX log of one name, each replaced: neither discards the
// other's backup.
TEST_F(LogWriterTest, EachFormatKeepsABackupOfItsOwn) {
    WriteBytes(folder / "allja.ZLO", "old zlo");
    WriteBytes(folder / "allja.ZLOX", "old zlox");
    for (const char* name : {"allja.ZLO", "allja.ZLOX"}) {
        writer.output = folder / name;
        EXPECT_EQ(Write(writer, RecordOf('H'), 0), 256);
    }
    EXPECT_EQ(folder.Entries(), (Names{"allja.ZLO", "allja.ZLOX", "allja.BAK", "allja.ZLOX.BAK"}));
    EXPECT_EQ(ReadBytes(folder / "allja.BAK"), "old zlo");
    EXPECT_EQ(ReadBytes(folder / "allja.ZLOX.BAK"), "old zlox");
}

TEST_F(LogWriterTest, NoFileToAppendToGivesFailureAndCreatesNothing) {
    writer.output = folder / "log.ZLO";
    EXPECT_EQ(Write(writer, RecordOf('Q'), 3), -1);
    EXPECT_TRUE(folder.Entries().empty());

    // Gone between two records.
    EXPECT_EQ(Write(writer, RecordOf('H'), 0), 256);
    testing::fs::remove(writer.output);
    EXPECT_EQ(Write(writer, RecordOf('Q'), 1), -1);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(LogWriterTest, PathThatIsNoFileGivesFailure) {
    // A folder of the output name is no file: no question, nothing written.
    testing::fs::create_directory(folder.path() / "log.ZLO");
    writer.output = folder / "log.ZLO";
    EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
    EXPECT_EQ(writer.questions, 0);
    EXPECT_TRUE(testing::fs::is_empty(folder.path() / "log.ZLO"));

    // Missing folder; a name that is no code page 932 text (a lone lead byte).
    for (const std::string& path : {folder / "missing/log.ZLO", folder / "log\x81"}) {
        writer.output = path;
        EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
    }
    EXPECT_EQ(folder.Entries(), Names{"log.ZLO"});
}

TEST_F(LogWriterTest, UnwritableFolderGivesFailure) {
    writer.output = folder / "log.ZLO";
    ASSERT_TRUE(folder.MakeUnwritable(folder.path()));
    EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(LogWriterTest, UnwritableFileGivesFailureAndKeepsItsRecords) {
    writer.output = folder / "log.ZLO";
    ASSERT_EQ(Write(writer, RecordOf('H'), 0), 256);
    ASSERT_TRUE(folder.MakeUnwritable(writer.output));
    EXPECT_EQ(Write(writer, RecordOf('Q'), 1), -1);
    EXPECT_EQ(ReadBytes(writer.output), RecordOf('H'));
}

// A new output that cannot be created: the error box names it and says why.
TEST_F(LogWriterTest, NewFileThatCannotBeCreatedIsExplained) {
    const testing::fs::path root = folder.path();
    testing::FailingWrites disk;
    const struct Case {
        const char* name;
        std::string output;
        // Makes the output impossible; false skips the row.
        std::function<bool()> block;
        Utf8String reason;
        const char* skipped;
    } cases[] = {
        {"missing folder", root / "missing/log.ZLO", [] { return true; },
         "フォルダーが見つかりません", ""},
        {"folder of that name", root / "dir.ZLO",
         [&] { return testing::fs::create_directory(root / "dir.ZLO"); },
         "同じ名前のフォルダーがあります", ""},
        {"dangling link", root / "link.ZLO",
         [&] { return ::symlink("nowhere", (root / "link.ZLO").c_str()) == 0; },
         "同じ名前の、通常のファイルではないもの（リンク、FIFO など）があります", ""},
        {"FIFO", root / "fifo.ZLO",
         [&] { return ::mkfifo((root / "fifo.ZLO").c_str(), 0600) == 0; },
         "同じ名前の、通常のファイルではないもの（リンク、FIFO など）があります", ""},
        {"folder without write permission", root / "locked/log.ZLO",
         [&] {
             testing::fs::create_directory(root / "locked");
             return folder.MakeUnwritable(root / "locked");
         },
         "変更が許可されていません", "neither permissions nor the immutable flag hold here"},
        {"disk already full", root / "full.ZLO",
         [&] {
             disk.SetRoom(0);
             writer.writes = &disk;
             return true;
         },
         "ディスクに空きがありません", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writer.writes = &SystemFileWrites();
        if (!c.block()) {
            ASSERT_NE(std::string(c.skipped), "") << "could not set the row up";
            std::printf("row skipped (%s): %s\n", c.name, c.skipped);
            continue;
        }
        writer.output = c.output;
        writer.errorBoxes.clear();
        EXPECT_EQ(Write(writer, RecordOf('H'), 0), -1);
        EXPECT_EQ(writer.errorBoxes,
                  std::vector<Utf8String>{c.output + " を作成できません（" + c.reason + "）"});
        EXPECT_FALSE(testing::fs::is_regular_file(c.output));
    }
}

}  // namespace
}  // namespace vardin
