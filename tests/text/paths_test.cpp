/*
 * Pins down how FolderPart and SplitPath cut Shift-JIS paths with either kind of slash. Tables
 * pair a path with its expected parts, and a failing row prints its path. Both tables use kSo,
 * since a search by single bytes would cut a name at its second byte.
 */
#include "text/paths.h"

#include <gtest/gtest.h>

namespace vardin {
namespace {

const SjisString kSo = "\x83\x5C";  // "ソ", second byte 0x5C

TEST(FolderPart, KeepsRootsAndDropsOtherFinalSeparators) {
    struct Case {
        SjisString path;
        SjisString expected;
    };
    // A root keeps its separator, because "D:" and "D:\" name different folders. The row with "A"
    // and kSo before the file name would give "D:\A" and a lone lead byte if 0x5C counted there.
    const Case cases[] = {
        {"D:\\HAMLOG\\Hamlog.hdb", "D:\\HAMLOG"},
        {"D:\\Hamlog.hdb", "D:\\"},
        {"D:Hamlog.hdb", "D:"},
        {"\\Hamlog.hdb", "\\"},
        {"\\\\srv\\x", "\\\\srv"},
        {"Hamlog.hdb", ""},
        {"", ""},
        {"/home/ja1abc/vardin/Hamlog.hdb", "/home/ja1abc/vardin"},
        {"/Hamlog.hdb", "/"},
        {"/home/x//Hamlog.hdb", "/home/x//"},  // follows another separator: kept
        // A folder named with "ソ": its 0x5C is no separator.
        {"D:\\" + kSo + "\\Hamlog.hdb", "D:\\" + kSo},
        {"D:\\A" + kSo + "Hamlog.hdb", "D:\\"},
        {"/x/" + kSo + "/", "/x/" + kSo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderPart(c.path), c.expected) << c.path;
    }
}

TEST(SplitPath, SplitsDriveDirectoryNameAndExtension) {
    struct Case {
        SjisString path, drive, directory, baseName, extension;
    };
    // The four parts joined in order give the path back, so the directory keeps its final slash
    // and the extension its dot.
    const Case cases[] = {
        {"D:\\LOG\\2007_ALLJA.ZLO", "D:", "\\LOG\\", "2007_ALLJA", ".ZLO"},
        {"A.B.ZLO", "", "", "A.B", ".ZLO"},
        {"TEST", "", "", "TEST", ""},
        {"x.zlo", "", "", "x", ".zlo"},
        {"/home/u/log.d/file", "", "/home/u/log.d/", "file", ""},
        {"D:file.zlo", "D:", "", "file", ".zlo"},
        {"", "", "", "", ""},
        {"D:\\" + kSo + "\\" + kSo + ".ZLO", "D:", "\\" + kSo + "\\", kSo, ".ZLO"},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.baseName, c.baseName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(SplitPath, LooksAtTheFirst260BytesOnly) {
    const SjisString longName(300, 'a');
    const PathParts parts = SplitPath("/d/" + longName + ".ZLO");
    EXPECT_EQ(parts.directory, "/d/");
    // 260 bytes less the 3 of "/d/" leave 257, yet 255 are expected: the name has a limit of its
    // own.
    EXPECT_EQ(parts.baseName, SjisString(255, 'a'));
    EXPECT_EQ(parts.extension, "");  // the dot lies beyond byte 260
}

}  // namespace
}  // namespace vardin
