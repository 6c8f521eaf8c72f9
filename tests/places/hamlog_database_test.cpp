// The HAMLOG database's name in any case, and what counts as a folder that
// holds one.
#include "places/hamlog_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

TEST(HamlogDatabase, AFolderHoldsOneOnlyWithARegularFileOfTheNameInAnyCase) {
    const struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool holds;
    } cases[] = {
        {"Hamlog.hdb", [](const fs::path& f) { WriteBytes(f / "Hamlog.hdb", "x"); }, true},
        {"upper case", [](const fs::path& f) { WriteBytes(f / "HAMLOG.HDB", "x"); }, true},
        {"link to a file",
         [](const fs::path& f) {
             // The link's target is the bare name "real", which the system resolves against the
             // folder holding the link, so it reaches the file written just before it.
             WriteBytes(f / "real", "x");
             fs::create_symlink("real", f / "hamlog.hdb");
         },
         true},
        {"link to nowhere", [](const fs::path& f) { fs::create_symlink("none", f / "Hamlog.hdb"); },
         false},
        {"folder of that name", [](const fs::path& f) { fs::create_directory(f / "Hamlog.hdb"); },
         false},
        {"another name", [](const fs::path& f) { WriteBytes(f / "Hamlog.hdb.old", "x"); }, false},
        {"nothing", [](const fs::path&) {}, false},
    };
    // Each case builds in a fresh folder, so a file left by one case cannot make the next one hold
    // a database.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        c.make(folder.path());
        EXPECT_EQ(HoldsHamlogDatabase(folder.path()), c.holds);
    }
    // A path that does not exist must give a plain false; an exception here would fail the test.
    EXPECT_FALSE(HoldsHamlogDatabase("/nowhere/at/all"));
    EXPECT_TRUE(IsDatabaseName("hAmLoG.HdB"));
    // The whole name has to match: one extra character after the right name is enough to refuse
    // it.
    EXPECT_FALSE(IsDatabaseName("Hamlog.hdb2"));
    // The folder part stays as it is, while the file name becomes HAMLOG in capitals without its
    // extension, whatever case the database's name has.
    EXPECT_EQ(HamlogBasePath("/home/u/HAMLOG/Hamlog.hdb"), "/home/u/HAMLOG/HAMLOG");
}

}  // namespace
}  // namespace vardin::testing
