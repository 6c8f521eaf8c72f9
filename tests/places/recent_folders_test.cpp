// The per-user list of HAMLOG folders used, newest first.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "places/recent_folders.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

// Works in one temporary home throughout: first with the config folder left empty, so the list
// falls under .config, then with a config folder given, to show that the two lists are kept apart.
TEST(RecentFolders, NewestFirstEachOnceAtMostEightUnderTheConfigFolder) {
    TempFolder home;
    const UserPlaces places{home.path().string(), "", ""};
    EXPECT_EQ(RecentFoldersFile(places), home / ".config/vardin/hamlog-folders");
    EXPECT_TRUE(ReadRecentFolders(places).empty());
    // Ten folders go into eight places: after the loop the list runs from /h/10 down to /h/3, and
    // /h/1 and /h/2 have dropped off the end.
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(RememberFolder(places, "/h/" + std::to_string(i)), std::nullopt);
    }
    // /h/5 is already listed, so it moves to the front instead of being added again; the count
    // stays at eight and /h/3 keeps the last place.
    ASSERT_EQ(RememberFolder(places, "/h/5"), std::nullopt);
    EXPECT_EQ(ReadRecentFolders(places), (std::vector<Utf8String>{"/h/5", "/h/10", "/h/9", "/h/8",
                                                                  "/h/7", "/h/6", "/h/4", "/h/3"}));
    // Eleven writes leave just the list itself, with no working file beside it.
    EXPECT_EQ(Entries(home.path() / ".config/vardin"), std::set<std::string>{"hamlog-folders"});
    // A folder no line can hold is not remembered.
    const std::vector<Utf8String> before = ReadRecentFolders(places);
    // The list holds one folder a line, so this name would read back as two. Skipping it counts as
    // success, not as a failure to report.
    EXPECT_EQ(RememberFolder(places, "/h/a\nb"), std::nullopt);
    EXPECT_EQ(RememberFolder(places, "relative"), std::nullopt);
    EXPECT_EQ(ReadRecentFolders(places), before);

    // $XDG_CONFIG_HOME, when set, is where the list lives.
    const UserPlaces xdg{home.path().string(), home / "xdg", ""};
    // The list under the home folder already has entries, but it is not read in place of the
    // missing one.
    EXPECT_TRUE(ReadRecentFolders(xdg).empty());
    ASSERT_EQ(RememberFolder(xdg, "/x"), std::nullopt);
    EXPECT_EQ(ReadBytes(home / "xdg/vardin/hamlog-folders"), "/x\n");
    EXPECT_EQ(ReadRecentFolders(places).front(), "/h/5");
}

// A list that cannot be written as it stands is left as it was, as a
// read-only VARDIN.ini is, and the failure is said with the list's name.
TEST(RecentFolders, AListThatCannotBeWrittenStaysAsItWasAndIsSaid) {
    enum class Block { ReadOnlyFolder, ReadOnlyList, FullDisk };
    const struct Case {
        const char* what;
        Block block;
        int cause;  // 0: whichever the system gives
    } cases[] = {
        {"folder that takes no new file", Block::ReadOnlyFolder, 0},
        {"read-only list", Block::ReadOnlyList, 0},
        {"full disk", Block::FullDisk, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const UserPlaces places{home.path().string(), "", ""};
        const fs::path folder = home.path() / ".config/vardin";
        // Written before anything is blocked, so that there is a list to make read-only and old
        // content to find again.
        ASSERT_EQ(RememberFolder(places, "/old"), std::nullopt);
        FailingWrites disk;
        if (c.block == Block::FullDisk) {
            disk.SetRoom(2);
        } else if (!home.MakeUnwritable(
                       c.block == Block::ReadOnlyFolder ? folder : folder / "hamlog-folders")) {
            // Skipping returns from the whole test, so the cases after this one do not run either.
            GTEST_SKIP() << "this file system cannot make a file unwritable";
        }

        const std::optional<Message> failure = RememberFolder(places, "/new", disk);

        // Stops here on success, since the lines below dereference the optional.
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->kind, MessageKind::RecentFoldersNotWritten);
        EXPECT_EQ(failure->path, folder / "hamlog-folders");
        EXPECT_EQ(failure->cause.kind, CauseKind::Errno);
        if (c.cause != 0) {
            EXPECT_EQ(failure->cause.code, c.cause);
        }
        home.MakeWritable(folder);
        home.MakeWritable(folder / "hamlog-folders");
        EXPECT_EQ(ReadRecentFolders(places), std::vector<Utf8String>{"/old"});
        EXPECT_EQ(Entries(folder), std::set<std::string>{"hamlog-folders"});
    }
}

}  // namespace
}  // namespace vardin::testing
