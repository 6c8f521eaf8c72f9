// The Wine prefix search: a table of prefix layouts in a fake home.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "places/hamlog_folder.h"
#include "places/hamlog_search.h"
#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

// A file (and the folders to it) below `root`.
void File(const fs::path& root, const std::string& path) {
    // Folders that already exist are no error here, so several files of one layout can share a
    // path.
    fs::create_directories((root / path).parent_path());
    WriteBytes(root / path, "x");
}

// The target is stored as given. The layouts pass absolute paths, so a link works at any depth and
// can point into the other temp folder.
void Link(const fs::path& root, const std::string& path, const fs::path& target) {
    fs::create_directories((root / path).parent_path());
    fs::create_directory_symlink(target, root / path);
}

// One row of the table. `make` builds the tree and may also change the places handed to the
// search; `found` is compared as a vector, so its order counts as well as its contents.
struct Layout {
    const char* name;
    std::function<void(const fs::path& home, const fs::path& outside, UserPlaces&)> make;
    std::vector<std::string> found;  // relative to the home folder
};

// lexically_relative compares the text of the paths and resolves no links, so `home` must be
// spelled the way the search spells its results. That is why the callers pass a canonical path.
std::vector<std::string> Relative(const std::vector<Utf8String>& folders, const fs::path& home) {
    std::vector<std::string> relative;
    for (const Utf8String& folder : folders) {
        relative.push_back(fs::path(folder).lexically_relative(home).string());
    }
    return relative;
}

TEST(HamlogSearch, FindsHamlogInEveryKindOfPrefixAndPassesOverWhatItMust) {
    const std::vector<Layout> layouts = {
        {"~/.wine",
         [](auto& h, auto&, auto&) { File(h, ".wine/drive_c/HAMLOG/Hamlog.hdb"); },
         {".wine/drive_c/HAMLOG"}},
        {"$WINEPREFIX",
         [](auto& h, auto&, UserPlaces& p) {
             File(h, "games/ham/drive_c/Program Files/Hamlog/Hamlog.hdb");
             // The variable names the prefix itself, the folder above drive_c, not drive_c or the
             // program's folder.
             p.winePrefix = (h / "games/ham").string();
         },
         {"games/ham/drive_c/Program Files/Hamlog"}},
        {"wineprefixes",
         [](auto& h, auto&, auto&) {
             File(h, ".local/share/wineprefixes/ham/drive_c/HAMLOG5/Hamlog.hdb");
         },
         {".local/share/wineprefixes/ham/drive_c/HAMLOG5"}},
        {"Bottles",
         [](auto& h, auto&, auto&) {
             File(h, ".local/share/bottles/bottles/Ham/drive_c/Hamlog/Hamlog.hdb");
         },
         {".local/share/bottles/bottles/Ham/drive_c/Hamlog"}},
        {"Bottles (Flatpak)",
         [](auto& h, auto&, auto&) {
             File(h,
                  ".var/app/com.usebottles.bottles/data/bottles/bottles/Ham/drive_c/HAMLOG/"
                  "Hamlog.hdb");
         },
         {".var/app/com.usebottles.bottles/data/bottles/bottles/Ham/drive_c/HAMLOG"}},
        {"PlayOnLinux",
         [](auto& h, auto&, auto&) {
             File(h, ".PlayOnLinux/wineprefix/hamlog/drive_c/HAMLOG/Hamlog.hdb");
         },
         {".PlayOnLinux/wineprefix/hamlog/drive_c/HAMLOG"}},
        {"CrossOver",
         [](auto& h, auto&, auto&) { File(h, ".cxoffice/hamlog/drive_c/HAMLOG/Hamlog.hdb"); },
         {".cxoffice/hamlog/drive_c/HAMLOG"}},
        {"two prefixes, upper-case name, a folder named like the database",
         [](auto& h, auto&, auto&) {
             // The .wine folder is made first but expected second: the result follows the order of
             // the paths, ".cxoffice" before ".wine", not the order of creation. Other/ must be
             // missing from it, since its Hamlog.hdb is a folder.
             File(h, ".wine/drive_c/HAMLOG/HAMLOG.HDB");
             File(h, ".cxoffice/b/drive_c/Hamlog/hamlog.hdb");
             fs::create_directories(h / ".wine/drive_c/Other/Hamlog.hdb");
         },
         {".cxoffice/b/drive_c/Hamlog", ".wine/drive_c/HAMLOG"}},
        {"windows/ passed over, deeper than the search goes",
         [](auto& h, auto&, auto&) {
             // Both spellings of the folder are tried, with the database directly inside and one
             // level further down.
             File(h, ".wine/drive_c/windows/HAMLOG/Hamlog.hdb");
             File(h, ".wine/drive_c/Windows/Hamlog.hdb");
             // These two files fix the depth limit: 1/2/3/4/5 lies five folders below drive_c and
             // is reported, while 6, one level deeper, is not.
             File(h, ".wine/drive_c/1/2/3/4/5/Hamlog.hdb");
             File(h, ".wine/drive_c/1/2/3/4/5/6/Hamlog.hdb");
         },
         {".wine/drive_c/1/2/3/4/5"}},
        {"a link leaving the prefix, a link inside it, the same prefix twice",
         [](auto& h, const fs::path& outside, UserPlaces& p) {
             // The real folder is in the second temp folder, so the link leads out of the prefix
             // and its database must not be reported.
             File(outside, "Documents/HAMLOG/Hamlog.hdb");
             Link(h, ".wine/drive_c/users/me/Documents", outside / "Documents");
             File(h, ".wine/drive_c/a/b/HAMLOG/Hamlog.hdb");
             // This link stays inside the prefix but points at a folder the search also meets
             // directly, so a/b/HAMLOG must be listed once, under its real path.
             Link(h, ".wine/drive_c/HamlogLink", h / ".wine/drive_c/a/b/HAMLOG");
             // A prefix that is only a link to another: searched once.
             Link(h, ".local/share/wineprefixes/same", h / ".wine");
             // With this the same prefix is reachable by three ways: the default .wine, the link
             // among the wineprefixes, and $WINEPREFIX.
             p.winePrefix = (h / ".wine").string();
         },
         {".wine/drive_c/a/b/HAMLOG"}},
        {"no drive_c, an empty home",
         [](auto& h, auto&, auto&) { File(h, ".wine/Hamlog.hdb"); },
         {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempFolder home;
        TempFolder outside;
        // Not const, because a layout may set winePrefix; `make` therefore has to run before the
        // search.
        UserPlaces places{home.path().string(), "", ""};
        layout.make(home.path(), outside.path(), places);
        const FolderSearch search = FindHamlogFolders(places);
        // The temp folder's own path may pass through a link, so the expected paths are taken
        // relative to its canonical form.
        EXPECT_EQ(Relative(search.folders, fs::canonical(home.path())), layout.found);
        EXPECT_TRUE(search.cutIn.empty());
    }
}

// A search that reaches its bound says so, and a folder it found then is
// never "the only one": the folder past the bound may be the one meant. The
// product's bound reads the whole tree.
TEST(HamlogSearch, ACutSearchIsSaidAndPicksNoFolder) {
    // Read in this order: drive_c, early/, early/HAMLOG/, files/ (50 names),
    // late/, late/HAMLOG/; about 70 names in all, "." and ".." among them.
    struct Case {
        const char* what;
        bool early;
        std::size_t bound;
        // Relative to drive_c here, not to the home folder as in Layout.
        std::vector<std::string> found;
        bool cut;
        FolderSource source;
    };
    // With early/ present, drive_c gives 5 names and early/ and early/HAMLOG/ 3 each, 11 in all,
    // so a bound of 30 falls among the 52 names of files/. Without early/, 4 names come before
    // files/ and the bound falls there too. Changing the 50 files or the 30 can move the cut out
    // of files/.
    const Case cases[] = {
        {"bound within files/", false, 30, {}, true, FolderSource::NoneFound},
        {"bound within files/, one found before it",
         true,
         30,
         {"early/HAMLOG"},
         true,
         FolderSource::SeveralFound},
        {"the product's bound",
         false,
         SearchLimits{}.entries,
         {"late/HAMLOG"},
         false,
         FolderSource::OnlyFound},
        {"the product's bound, both",
         true,
         SearchLimits{}.entries,
         {"early/HAMLOG", "late/HAMLOG"},
         false,
         FolderSource::SeveralFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path driveC = home.path() / ".wine/drive_c";
        for (int i = 0; i < 50; ++i) {
            File(driveC, "files/file" + std::to_string(i));
        }
        File(driveC, "late/HAMLOG/Hamlog.hdb");
        // Made after late/ and still expected before it in `found`, so creation order plays no
        // part in the result.
        if (c.early) {
            File(driveC, "early/HAMLOG/Hamlog.hdb");
        }
        const UserPlaces places{home.path().string(), "", ""};
        const SearchLimits limits{.entries = c.bound};
        const FolderChoice choice = ChooseHamlogFolder("/", std::nullopt, places, limits);
        EXPECT_EQ(Relative(choice.found, fs::canonical(driveC)), c.found);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(!choice.cutIn.empty(), c.cut);
        // This is a second search over the unchanged tree with the same limits, so its note must
        // agree with the cut that the choice reported.
        const std::optional<Message> note = SearchCutNote(FindHamlogFolders(places, limits));
        ASSERT_EQ(note.has_value(), c.cut);
        if (note) {
            // The note names the prefix, not the folder where reading stopped, and spells it from
            // the home path given in `places`.
            EXPECT_EQ(note->path, (home.path() / ".wine").string());
            // The count is the bound itself. Both cut cases use 30, so a cut case with another
            // bound would need its own number here.
            EXPECT_EQ(note->count, 30);
        }
    }
}

// A folder the user may not read is passed over, the rest still searched. Root
// reads every folder, so then the search runs as an unprivileged user.
TEST(HamlogSearch, PassesOverAFolderItMayNotRead) {
    TempFolder home;
    File(home.path(), ".wine/drive_c/Locked/HAMLOG/Hamlog.hdb");
    File(home.path(), ".wine/drive_c/Open/HAMLOG/Hamlog.hdb");
    // The execute bits for group and others let the unprivileged child pass through the home
    // folder to .wine by name.
    fs::permissions(home.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Taken away after both files exist, since an ordinary user could no longer create anything
    // below Locked/.
    fs::permissions(home.path() / ".wine/drive_c/Locked", fs::perms::none);
    const UserPlaces places{home.path().string(), "", ""};
    const std::vector<std::string> expected = {".wine/drive_c/Open/HAMLOG"};

    if (::geteuid() != 0) {
        EXPECT_EQ(Relative(FindHamlogFolders(places).folders, fs::canonical(home.path())),
                  expected);
        // The rights come back before the temp folder goes out of scope, because without them its
        // owner could not list or empty Locked/.
        fs::permissions(home.path() / ".wine/drive_c/Locked", fs::perms::owner_all);
        return;
    }
    // The search runs in a forked child with its own copy of memory, so the folders it finds must
    // travel back through a pipe.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    // The group is changed before the user, since a process that has given up root may no longer
    // change its group. The child leaves by _exit, so no destructor runs in it and the temp folder
    // stays for the parent. The exit codes 2 and 3 tell a failed change of user from a failed
    // write.
    if (child == 0) {
        // nobody, nogroup
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        std::string text;
        for (const std::string& folder : FindHamlogFolders(places).folders) {
            text += folder + "\n";
        }
        ::_exit(::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size())
                    ? 0
                    : 3);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    // read returns 0 once every write end is closed, which is why the parent closes its own first.
    // Reading to the end before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Done before the ASSERT below, which would leave the test at once on failure and skip it.
    fs::permissions(home.path() / ".wine/drive_c/Locked", fs::perms::owner_all);
    // The exit code means something only after a normal exit, so WIFEXITED is tested first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Comparing the whole text means exactly one line: Locked/ showing up as well, or Open/ listed
    // twice, would fail.
    EXPECT_EQ(text, (fs::canonical(home.path()) / expected[0]).string() + "\n");
}

}  // namespace
}  // namespace vardin::testing
