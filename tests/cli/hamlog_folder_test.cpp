// Which HAMLOG folder vardin-convert reads without --hamlog, with a fake
// home holding fake Wine prefixes; and --find.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program.h"
#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

// The sample in `folder`, its VARDIN.ini ending the range at `last`: the
// listed QSOs tell which folder was read.
std::string MakeHamlog(const fs::path& folder, int last) {
    fs::create_directories(folder);
    // Overwriting lets a test call this again for a folder it already made, only to get the path
    // back, as the check for several folders does.
    fs::copy_file(VARDIN_SAMPLE_FOLDER "/Hamlog.hdb", folder / "Hamlog.hdb",
                  fs::copy_options::overwrite_existing);
    // The value doubles as a fingerprint: with 2, 3 or 4 here, the number of listed QSOs shows
    // whose settings were in force.
    WriteBytes(folder / "VARDIN.ini", "[Hamlog]\r\nRecordEnd=" + std::to_string(last) + "\r\n");
    // The folder must exist by now, since canonical() throws on a missing path. The result is
    // compared with paths the program prints.
    return fs::canonical(folder).string();
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One fake machine. Member order matters: environment's initializer reads home, so home has to be
// declared first.
struct Scene {
    TempFolder work;  // the current folder
    TempFolder home;
    std::vector<std::string> environment{"HOME=" + home.path().string()};
    std::string Wine() { return MakeHamlog(home.path() / ".wine/drive_c/HAMLOG", 3); }
    std::string Bottle() {
        return MakeHamlog(home.path() / ".local/share/bottles/bottles/Ham/drive_c/Hamlog", 4);
    }
    Outcome Run(std::vector<std::string> arguments) {
        // Language "C" fixes the English wording the tests look for. The environment is read at
        // this call, so variables pushed earlier take effect.
        return ProgramRun(arguments, work.path(), "C", -1, -1, environment).Wait();
    }
};

TEST(ConvertFolder, OrderCurrentFolderHamlogOptionLastUsedOneFoundSeveralNone) {
    struct Row {
        const char* name;
        std::function<std::vector<std::string>(Scene&)> make;  // the options before --list
        int code;
        std::size_t qsos;  // listed: which folder's settings were read
        const char* note;  // what standard error says about the folder
    };
    const std::vector<Row> rows = {
        {"current folder",
         [](Scene& s) {
             s.Wine();
             MakeHamlog(s.work.path(), 2);
             return std::vector<std::string>{};
         },
         0, 2, ""},
        {"--hamlog",
         [](Scene& s) {
             MakeHamlog(s.work.path(), 2);
             return std::vector<std::string>{"--hamlog", s.Bottle()};
         },
         0, 4, ""},
        {"last used ($XDG_CONFIG_HOME)",
         [](Scene& s) {
             s.Wine();
             fs::create_directories(s.home.path() / "cfg/vardin");
             WriteBytes(s.home.path() / "cfg/vardin/hamlog-folders", s.Bottle() + "\n");
             s.environment.push_back("XDG_CONFIG_HOME=" + (s.home.path() / "cfg").string());
             return std::vector<std::string>{};
         },
         0, 4, "HAMLOG folder (the one used last): "},
        {"one found",
         [](Scene& s) {
             s.Wine();
             return std::vector<std::string>{};
         },
         0, 3, "HAMLOG folder (found in a Wine prefix): "},
        {"several found",
         [](Scene& s) {
             s.Wine();
             s.Bottle();
             return std::vector<std::string>{};
         },
         2, 0, "several HAMLOG folders found; choose one with --hamlog:\n  "},
        // Said as an empty search, not as a database missing from "./".
        {"none", [](Scene&) { return std::vector<std::string>{}; }, 3, 0, "no Hamlog.hdb in "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene s;
        std::vector<std::string> arguments = row.make(s);
        arguments.push_back("--list");
        const Outcome outcome = s.Run(arguments);
        EXPECT_EQ(outcome.code, row.code) << outcome.err;
        EXPECT_EQ(LineCount(outcome.out), row.qsos == 0 ? 0 : row.qsos + 1);
        const std::string note = std::string("vardin-convert: ") + row.note;
        if (row.note[0] == '\0') {
            EXPECT_EQ(outcome.err.find("HAMLOG folder"), std::string::npos) << outcome.err;
        } else {
            EXPECT_EQ(outcome.err.rfind(note, 0), 0u) << outcome.err;
        }
        EXPECT_EQ(outcome.err.find("/./"), std::string::npos) << outcome.err;
        if (row.code == 2) {
            // Both folders, one a line.
            EXPECT_NE(outcome.err.find("\n  " + s.Wine() + "\n"), std::string::npos);
        }
    }
}

TEST(ConvertFolder, FindPrintsEveryHamlogFolderOneALine) {
    Scene s;
    const Outcome none = s.Run({"--find"});
    EXPECT_EQ(none.code, 5);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no HAMLOG folder found in the Wine prefixes (searched: ~/.wine, "),
              std::string::npos)
        << none.err;

    const std::string bottle = s.Bottle();
    const std::string wine = s.Wine();
    s.environment.push_back("WINEPREFIX=" + (s.home.path() / ".wine").string());
    const Outcome found = s.Run({"--find"});
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_EQ(found.out, bottle + "\n" + wine + "\n");
    EXPECT_EQ(found.err, "");

    // A name holding a line break stays one line, quoted as bash reads it
    // back; one that is no UTF-8 (no conversion can use it) is not offered
    // but said, with its bytes shown.
    const std::string broken = MakeHamlog(s.home.path() / ".wine/drive_c/Ham\nlog", 1);
    const std::string latin1 = MakeHamlog(s.home.path() / ".wine/drive_c/H\xE4mlog", 1);
    const std::string root = fs::canonical(s.home.path() / ".wine/drive_c").string();
    const Outcome odd = s.Run({"--find"});
    EXPECT_EQ(odd.code, 0) << odd.err;
    EXPECT_EQ(odd.out, bottle + "\n" + wine + "\n$'" + root + "/Ham\\nlog'\n");
    EXPECT_EQ(odd.err, "vardin-convert: $'" + root +
                           "/H\\xE4mlog' is a HAMLOG folder, but its name has no exact Shift-JIS "
                           "form, so it cannot be used\n");
}

}  // namespace
}  // namespace vardin::testing
