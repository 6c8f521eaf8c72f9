// The per-user list of HAMLOG folders used, newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "places/recent_folders.h"
#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

// Adds folders through RememberFolder and checks the list by ReadRecentFolders and by the file on
// disk. The places passed in decide which file is used, so two sets of places keep separate lists.
// The second test makes the folder unwritable and expects a refused change to leave the old list
// whole.
TEST(RecentFolders, NewestFirstEachOnceAtMostEightUnderTheConfigFolder) {
    TempFolder home;
    const UserPlaces places{home.path().string(), "", ""};
    EXPECT_EQ(RecentFoldersFile(places), home / ".config/vardin/hamlog-folders");
    EXPECT_TRUE(ReadRecentFolders(places).empty());
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(RememberFolder(places, "/h/" + std::to_string(i)));
    }
    // After ten folders the list holds 10 down to 3. Remembering 5 again moves it to the front
    // without dropping another.
    ASSERT_TRUE(RememberFolder(places, "/h/5"));
    EXPECT_EQ(ReadRecentFolders(places), (std::vector<Utf8String>{"/h/5", "/h/10", "/h/9", "/h/8",
                                                                  "/h/7", "/h/6", "/h/4", "/h/3"}));
    // Exactly one entry, so saving leaves no helper file beside the list.
    EXPECT_EQ(Entries(home.path() / ".config/vardin"), std::set<std::string>{"hamlog-folders"});
    // A folder no line can hold is not remembered.
    EXPECT_FALSE(RememberFolder(places, "/h/a\nb"));
    EXPECT_FALSE(RememberFolder(places, "relative"));

    // $XDG_CONFIG_HOME, when set, is where the list lives.
    const UserPlaces xdg{home.path().string(), home / "xdg", ""};
    EXPECT_TRUE(ReadRecentFolders(xdg).empty());
    ASSERT_TRUE(RememberFolder(xdg, "/x"));
    EXPECT_EQ(ReadBytes(home / "xdg/vardin/hamlog-folders"), "/x\n");
    EXPECT_EQ(ReadRecentFolders(places).front(), "/h/5");
}

TEST(RecentFolders, AListThatCannotBeWrittenStaysAsItWas) {
    TempFolder home;
    const UserPlaces places{home.path().string(), "", ""};
    ASSERT_TRUE(RememberFolder(places, "/old"));
    // Where permissions do not bind, the write below would succeed and prove nothing, so the test
    // is skipped.
    if (!home.MakeUnwritable(home.path() / ".config/vardin")) {
        GTEST_SKIP() << "this file system cannot make a folder unwritable";
    }
    EXPECT_FALSE(RememberFolder(places, "/new"));
    home.MakeWritable(home.path() / ".config/vardin");
    EXPECT_EQ(ReadRecentFolders(places), std::vector<Utf8String>{"/old"});
    EXPECT_EQ(Entries(home.path() / ".config/vardin"), std::set<std::string>{"hamlog-folders"});
}

}  // namespace
}  // namespace vardin::testing
