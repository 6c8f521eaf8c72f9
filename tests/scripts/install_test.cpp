// scripts/install and scripts/uninstall as a user runs them, each case in a
// home, data and bin folder of its own: folder names that once broke them, a
// list edited to name the user's files, failed installs, the command and
// manual page found from a login shell, and the Makefile handing PREFIX over.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace vardin::testing {
namespace {

struct Said {
    int code = -1;     // the exit code; -N when signal N ended it
    std::string text;  // standard output and error together
};

// Runs `argv` (found through this test's PATH) with exactly `environment`,
// in `folder`.
Said Run(std::vector<std::string> argv, std::vector<std::string> environment,
         const fs::path& folder) {
    TempFolder logs;
    const std::string log = logs / "said";
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& e : environment) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0 || ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execvpe(args[0], args.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), ReadBytes(log)};
}

// Every folder, file and link under `root`, with what each holds.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        std::string what = "folder";
        if (it->is_symlink()) {
            what = "link to " + fs::read_symlink(it->path()).string();
        } else if (!it->is_directory()) {
            const std::string bytes = ReadBytes(it->path());
            what = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                   std::to_string(std::hash<std::string>()(bytes));
        }
        tree[it->path().lexically_relative(root).string()] = what;
    }
    return tree;
}

// A user with a home of its own (data folder ~/.local/share, commands in
// ~/.local/bin) and files of its own, among them the pieces a folder name
// with ";" once split into: ~/HAM and ./old/vardin where the commands run.
class UserHome {
public:
    UserHome() {
        fs::create_directories(data());
        fs::create_directories(work() / "old");
        WriteBytes(home() / "notes.txt", "my notes\n");
        WriteBytes(home() / "HAM", "a file of mine\n");
        WriteBytes(work() / "old" / "vardin", "mine too\n");
    }

    fs::path root() const { return root_.path(); }
    fs::path home() const { return root() / "home"; }
    fs::path work() const { return root() / "work"; }
    fs::path data() const { return home() / ".local" / "share"; }

    std::vector<std::string> Environment() const {
        std::vector<std::string> environment = {"HOME=" + home().string(),
                                                "XDG_DATA_HOME=" + data().string(),
                                                "XDG_CONFIG_HOME=" + (home() / ".config").string(),
                                                "XDG_CACHE_HOME=" + (home() / ".cache").string(),
                                                "PATH=/usr/local/bin:/usr/bin:/bin",
                                                "LANG=C.UTF-8"};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return environment;
    }
    Said Command(const std::vector<std::string>& argv) const {
        return Run(argv, Environment(), work());
    }
    Said Install(const fs::path& prefix) const {
        return Command({"bash", SOURCE_FOLDER "/scripts/install", BUILD_FOLDER, prefix.string()});
    }
    Said Uninstall(const fs::path& prefix) const {
        return Command({"bash", SOURCE_FOLDER "/scripts/uninstall", prefix.string()});
    }
    // As a login shell started for this user runs it.
    Said LoginShell(const std::string& command) const { return Command({"bash", "-lc", command}); }
    std::string Checksum(const fs::path& file) const {
        return Command({"sha256sum", file.string()}).text.substr(0, 64);
    }
    // The one file a folder holds (the menu entry, the install's list).
    static fs::path OnlyFile(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        EXPECT_EQ(files.size(), 1u) << folder;
        return files.empty() ? fs::path() : files.front();
    }

    std::vector<std::string> extra;  // more of the environment

private:
    TempFolder root_;
};

std::string Line(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key);
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(Install, UninstallTakesAwayAllTheInstallWroteAndNothingElse) {
    // One install into a folder whose path holds every piece of a name that
    // once broke the scripts, each with how the menu entry's Name shows it:
    // ";" (once split into ~/HAM and ./old/vardin), "%", "$HOME", quotes,
    // backquotes and "\", Japanese, and bytes that are not UTF-8 (left out).
    struct Row {
        std::string folder;  // under the user's temporary root
        std::string shown;   // how the menu entry's Name shows its end
    };
    const std::vector<Row> rows = {
        {"HAM;old/vardin/100% done/$HOME/it's \"x\" `y` \\z/HAMLOG 5/ハムログ/log \xff\xfe",
         "/HAM;old/vardin/100% done/$HOME/it's \"x\" `y` \\\\z/HAMLOG 5/ハムログ/log )"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        const UserHome user;
        const fs::path prefix = user.root() / row.folder;
        const auto before = Tree(user.root());

        const Said installed = user.Install(prefix);
        ASSERT_EQ(installed.code, 0) << installed.text;
        const fs::path entry = UserHome::OnlyFile(user.data() / "applications");
        const std::string text = ReadBytes(entry);
        EXPECT_TRUE(Line(text, "Name=").starts_with("Name=VARDIN (")) << text;
        EXPECT_TRUE(Line(text, "Name=").ends_with(row.shown)) << text;
        // The command names the install's own link, whatever the folder's name.
        const fs::path launcher = user.data() / "vardin" / "launch" / entry.stem();
        EXPECT_EQ(Line(text, "Exec="), "Exec=\"" + launcher.string() + "\"");
        EXPECT_TRUE(std::regex_match(launcher.filename().string(), std::regex("vardin-[0-9a-f]+")));
        EXPECT_EQ(fs::read_symlink(launcher), prefix / "vardin");
        const Said valid = user.Command({"desktop-file-validate", entry.string()});
        EXPECT_EQ(valid.code, 0) << valid.text;
        EXPECT_EQ(valid.text.find("error"), std::string::npos) << valid.text;
        EXPECT_EQ(valid.text.find("warning"), std::string::npos) << valid.text;
        for (const char* file :
             {"vardin", "vardin-convert", "libhamlog50.so", "vardin-convert.1"}) {
            EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
        }

        // The user's log, written after the install, keeps the folders it is in.
        WriteBytes(prefix / "VARDIN.ZLO", "a log");
        const Said removed = user.Uninstall(prefix);
        EXPECT_EQ(removed.code, 0) << removed.text;
        EXPECT_EQ(removed.text.find("uninstall: left"), std::string::npos) << removed.text;
        auto expected = before;
        for (fs::path folder = prefix; folder != user.root(); folder = folder.parent_path()) {
            expected[folder.lexically_relative(user.root()).string()] = "folder";
        }
        expected[(prefix / "VARDIN.ZLO").lexically_relative(user.root()).string()] =
            Tree(prefix)["VARDIN.ZLO"];
        EXPECT_EQ(Tree(user.root()), expected);
    }
}

TEST(Install, UninstallLeavesWhatAnEditedListNamesAndSaysSo) {
    UserHome user;
    const fs::path bin = user.root() / "bin";
    user.extra = {"XDG_BIN_HOME=" + bin.string()};
    const fs::path prefix = user.root() / "HAMLOG";
    ASSERT_EQ(user.Install(prefix).code, 0);
    EXPECT_EQ(fs::read_symlink(bin / "vardin-convert"), prefix / "vardin-convert");

    // The list names the user's own files with their true checksums, a
    // folder of the user's, and a page the user has changed since.
    WriteBytes(user.root() / "outside.txt", "beside the folder\n");
    fs::create_directories(user.home() / "Documents");
    const fs::path list = UserHome::OnlyFile(user.data() / "vardin" / "installed");
    std::string edited = ReadBytes(list);
    edited += "file " + user.Checksum(user.home() / "notes.txt") + " " +
              (user.home() / "notes.txt").string() + "\n";
    edited += "file " + user.Checksum(user.root() / "outside.txt") + " " +
              (prefix / ".." / "outside.txt").string() + "\n";
    edited += "folder - " + (user.home() / "Documents").string() + "\n";
    WriteBytes(list, edited);
    WriteBytes(prefix / "vardin-convert.1", ".TH MINE 1\n");

    const Said removed = user.Uninstall(prefix);
    EXPECT_EQ(removed.code, 0) << removed.text;
    for (const fs::path& left : {user.home() / "notes.txt", prefix / ".." / "outside.txt",
                                 user.home() / "Documents", prefix / "vardin-convert.1"}) {
        EXPECT_TRUE(fs::exists(left)) << left;
        EXPECT_NE(removed.text.find("uninstall: left " + left.string() + ":"), std::string::npos)
            << left << "\n"
            << removed.text;
    }
    EXPECT_EQ(ReadBytes(user.home() / "notes.txt"), "my notes\n");
    EXPECT_EQ(testing::Entries(prefix), std::set<std::string>{"vardin-convert.1"});
    EXPECT_FALSE(fs::exists(fs::symlink_status(bin / "vardin-convert")));
    EXPECT_FALSE(fs::exists(user.data() / "applications"));
}

// A failed install leaves everything as it found it: nothing new, and every
// file of an earlier install it replaced back in place and working.
TEST(Install, AFailedInstallLeavesNothingBehind) {
    struct Row {
        std::string what;
        std::function<void(UserHome&, const fs::path&)> arrange;
    };
    const std::vector<Row> rows = {
        {"the menu folder's name taken by a file",
         [](UserHome& user, const fs::path&) {
             WriteBytes(user.data() / "applications", "not a folder\n");
         }},
        {"a data folder a menu command cannot name",
         [](UserHome& user, const fs::path&) {
             user.extra = {"XDG_DATA_HOME=" + (user.root() / "data 100%").string()};
         }},
        {"a re-install whose last rename (the list) fails",
         [](UserHome& user, const fs::path& prefix) {
             ASSERT_EQ(user.Install(prefix).code, 0);
             // The old install differs from the new one, so a file left
             // replaced would show.
             WriteBytes(prefix / "vardin-convert.1", ".TH OLD 1\n");
             const fs::path list = UserHome::OnlyFile(user.data() / "vardin" / "installed");
             fs::remove(list);
             fs::create_directory(list);
             WriteBytes(list / "keeps the name", "");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UserHome user;
        const fs::path prefix = user.root() / "HAMLOG 5" / "ハムログ";
        row.arrange(user, prefix);
        const auto before = Tree(user.root());
        const Said installed = user.Install(prefix);
        EXPECT_NE(installed.code, 0);
        EXPECT_NE(installed.text.find("install: not installed"), std::string::npos)
            << installed.text;
        EXPECT_EQ(Tree(user.root()), before);
        if (fs::exists(prefix / "vardin-convert")) {
            const Said version = user.Command({(prefix / "vardin-convert").string(), "--version"});
            EXPECT_EQ(version.code, 0) << version.text;
        }
    }
}

TEST(Install, TheCommandAndItsManualPageAreFoundFromALoginShellWhileTheyAreThisInstalls) {
    UserHome user;
    // Debian's own start-up file, which puts ~/.local/bin on PATH once it exists.
    if (fs::exists("/etc/skel/.profile")) {
        fs::copy_file("/etc/skel/.profile", user.home() / ".profile");
    } else {
        WriteBytes(user.home() / ".profile",
                   "if [ -d \"$HOME/.local/bin\" ]; then PATH=\"$HOME/.local/bin:$PATH\"; fi\n");
    }
    const auto before = Tree(user.root());
    const fs::path prefix = user.root() / "HAMLOG 5" / "ハムログ";
    const fs::path other = user.root() / "other";
    const fs::path link = user.home() / ".local" / "bin" / "vardin-convert";
    ASSERT_EQ(user.Install(prefix).code, 0);

    const Said version = user.LoginShell("cd / && vardin-convert --version");
    EXPECT_EQ(version.code, 0) << version.text;
    EXPECT_TRUE(version.text.starts_with("vardin-convert " VARDIN_VERSION)) << version.text;
    const Said page = user.LoginShell("man -w vardin-convert");
    EXPECT_EQ(page.text, (prefix / "vardin-convert.1").string() + "\n");
    if (fs::exists(SOURCE_FOLDER "/src/cli/vardin-convert.ja.1")) {
        const Said japanese = user.LoginShell("man -L ja -w vardin-convert");
        EXPECT_EQ(japanese.text, (prefix / "vardin-convert.ja.1").string() + "\n");
    }

    // A second install finds the link the first's and leaves it.
    const Said second = user.Install(other);
    EXPECT_EQ(second.code, 0) << second.text;
    EXPECT_NE(second.text.find(link.string() + " leads to " + (prefix / "vardin-convert").string() +
                               ", another install's; left as it is"),
              std::string::npos)
        << second.text;
    EXPECT_EQ(fs::read_symlink(link), prefix / "vardin-convert");
    EXPECT_EQ(user.Uninstall(other).code, 0);
    EXPECT_EQ(fs::read_symlink(link), prefix / "vardin-convert");
    EXPECT_EQ(user.LoginShell("man -w vardin-convert").text, page.text);

    EXPECT_EQ(user.Uninstall(prefix).code, 0);
    EXPECT_NE(user.LoginShell("command -v vardin-convert").code, 0);
    EXPECT_NE(user.LoginShell("man -w vardin-convert").code, 0);
    EXPECT_EQ(Tree(user.root()), before);
}

// make hands PREFIX over as typed: "$" and make's own functions in it are
// characters of the folder's name.
TEST(Install, TheMakefileHandsTheFolderNameOverAsTyped) {
    const UserHome user;
    const std::string typed =
        (user.root() / "$HOME" / ("$(shell touch " + (user.root() / "ran").string() + ")") /
         "it's 100%")
            .string();
    const Said said =
        user.Command({"make", "-s", "-C", SOURCE_FOLDER, "uninstall", "PREFIX=" + typed});
    EXPECT_NE(said.code, 0);
    EXPECT_NE(said.text.find("nothing was installed into " + typed + " "), std::string::npos)
        << said.text;
    EXPECT_FALSE(fs::exists(user.root() / "ran"));
}

}  // namespace
}  // namespace vardin::testing
