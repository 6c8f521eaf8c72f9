// The manual pages as man shows them on an 80-column terminal, and --help in
// both languages: no line wider than that, no blank a Japanese reader sees
// between two Japanese characters, no warning from the formatter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program.h"
#include "support/display_width.h"
#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

struct Shown {
    int status = -1;
    std::string out;
    std::string err;
};

// `man --warnings -l page` at MANWIDTH=80 in a UTF-8 locale.
Shown Man(const std::string& page) {
    const TempFolder folder;
    const std::string err = folder / "err";
    const std::string command =
        "MANWIDTH=80 LANG=C.UTF-8 LC_ALL=C.UTF-8 MAN_KEEP_FORMATTING= "
        "man --warnings -l '" +
        page + "' 2>'" + err + "'";
    Shown shown;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            shown.out.append(buffer, got);
        }
        shown.status = ::pclose(pipe);
    }
    shown.err = ReadBytes(err);
    return shown;
}

TEST(ManualPages, ReadWellOnAnEightyColumnTerminal) {
    ASSERT_EQ(std::system("command -v man >/dev/null"), 0) << "man is missing (scripts/setup)";
    struct Page {
        const char* source;
        const char* heading;
    };
    // The English pages name the window's Japanese controls too.
    const Page pages[] = {
        {"src/app/vardin.1", "\nNAME\n"},
        {"src/app/vardin.ja.1", "\n名前\n"},
        {"src/cli/vardin-convert.1", "\nNAME\n"},
        {"src/cli/vardin-convert.ja.1", "\n名前\n"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.source);
        const Shown shown = Man(std::string(SOURCE_FOLDER) + "/" + page.source);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.err, "");
        EXPECT_NE(shown.out.find(page.heading), std::string::npos) << shown.out;
        for (const std::string& line : BadLines(shown.out, 80, true)) {
            ADD_FAILURE() << "line " << line;
        }
    }
}

// Blanks there line the descriptions up in columns.
TEST(Help, FitsAnEightyColumnTerminalInBothLanguages) {
    const TempFolder folder;
    for (const char* language : {"C", "C.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(language);
        const Outcome outcome = ProgramRun({"--help"}, folder.path(), language).Wait();
        EXPECT_EQ(outcome.code, 0);
        EXPECT_GT(outcome.out.size(), 1000u);
        for (const std::string& line : BadLines(outcome.out, 80, false)) {
            ADD_FAILURE() << "line " << line;
        }
    }
}

}  // namespace
}  // namespace vardin::testing
