// Start-up: the error box text, the single-instance guard, the built program.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/instance_guard.h"
#include "app/raise_server.h"
#include "fakes.h"
#include "support/display_width.h"

namespace vardin::testing {
namespace {

TEST(ErrorBoxText, AddsAFullStopWhenTheLastCharacterSortsAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc-", "abc-"},  // "-" sorts before "."
        {"abc!", "abc!"},
        {"path/", "path/."},
        {"書き込めません", "書き込めません."},  // double-byte characters sort after it
        {"終わり。", "終わり。."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), QString::fromUtf8(c.shown)) << c.message;
    }
}

// An object whose event handler fails, as a handler may.
class Failing : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("書き込めません"); }
};

TEST(VardinApplication, ErrorLeavingAHandlerIsShownAndTheLoopGoesOn) {
    FakeErrorBox& box = ApplicationErrorBox();
    box.shown.clear();
    Failing failing;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.shown, QStringList(3, QStringLiteral("書き込めません.")));
}

// The built program finds its libraries beside itself or in the system's
// folders, never in the folder it is started from: its run path holds no
// empty element and nothing relative.
TEST(BuiltProgram, RunPathHoldsOnlyItsOwnFolder) {
    for (const char* binary : {VARDIN_EXECUTABLE, HAMLOG50_LIBRARY}) {
        SCOPED_TRACE(binary);
        QProcess readelf;
        readelf.start("readelf", {"-d", binary});
        ASSERT_TRUE(readelf.waitForFinished(30000));
        ASSERT_EQ(readelf.exitCode(), 0);
        const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
        const QRegularExpression path(R"(Library r(?:un)?path: \[(.*)\])");
        for (auto match = path.globalMatch(dynamic); match.hasNext();) {
            const QString elements = match.next().captured(1);
            for (const QString& element : elements.split(':')) {
                EXPECT_TRUE(element == "$ORIGIN" || element.startsWith('/'))
                    << "[" << elements.toStdString() << "]";
            }
        }
    }
}

// Lock folders in a temporary folder: "run/<uid>" stands for the user's
// runtime folder, "tmp" for the temporary folder.
class GuardTest : public ::testing::Test {
protected:
    std::string Root(const char* name) {
        const std::string path = folder / name;
        std::filesystem::create_directories(path);
        return path;
    }
    std::string Runtime() {
        const std::string path = Root("run") + "/" + std::to_string(::getuid());
        std::filesystem::create_directory(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    TempFolder folder;
};

TEST_F(GuardTest, ExistsWhileOwnedAndGoesAwayWithItsOwner) {
    const std::optional<std::string> lock = LockPath(Runtime());
    ASSERT_EQ(lock, Runtime() + "/VARDIN_TOLBEX.lock");
    EXPECT_FALSE(GuardExists(lock));
    EXPECT_FALSE(std::filesystem::exists(*lock));  // testing creates nothing
    {
        InstanceGuard guard({*lock});
        EXPECT_EQ(guard.Held(), std::vector<std::string>{*lock});
        EXPECT_TRUE(GuardExists(lock));
        EXPECT_TRUE(GuardExists(lock));  // testing does not use it up
        InstanceGuard second({*lock});   // a second owner is not possible
        EXPECT_TRUE(second.Held().empty());
        EXPECT_TRUE(second.TakenByAnother());
        guard.Release();
        EXPECT_FALSE(GuardExists(lock));
    }
    EXPECT_FALSE(GuardExists(lock));
    EXPECT_FALSE(GuardExists(std::nullopt));
    InstanceGuard none({});
    EXPECT_TRUE(none.Held().empty());
    EXPECT_FALSE(none.TakenByAnother());
}

// A start holds the lock in every place or in none: one that meets another's
// lock in any of them gives up what it took before.
TEST_F(GuardTest, TakesEveryPlaceOrNone) {
    const std::string temp = LockPath(Root("tmp"));
    const std::string runtime = LockPath(Runtime());
    InstanceGuard early({temp});  // started before the runtime folder appeared
    InstanceGuard later({temp, runtime});
    EXPECT_TRUE(later.TakenByAnother());
    EXPECT_TRUE(later.Held().empty());
    EXPECT_FALSE(GuardExists(runtime));
    early.Release();
    InstanceGuard both({temp, runtime});
    EXPECT_EQ(both.Held(), (std::vector<std::string>{temp, runtime}));
    EXPECT_TRUE(GuardExists(temp));
    EXPECT_TRUE(GuardExists(runtime));
}

TEST_F(GuardTest, LockFolderIsTheUsersOwnOrNone) {
    const uid_t uid = ::getuid();
    const std::string temp = Root("tmp");
    const std::string own = temp + "/vardin-" + std::to_string(uid);
    const std::string open = Root("open");
    std::filesystem::permissions(open, std::filesystem::perms::all);

    // A folder of the user's own under the temporary folder, made private,
    // and the user's runtime folder where it is private.
    struct Case {
        const char* what;
        std::function<void(const std::string& runtime)> arrange;
        bool runtimeUsed;
    };
    const Case cases[] = {
        {"runtime folder", [](const std::string&) {}, true},
        {"no runtime folder", [](const std::string& r) { std::filesystem::remove(r); }, false},
        {"runtime folder open to others",
         [](const std::string& r) { std::filesystem::permissions(r, std::filesystem::perms::all); },
         false},
        {"runtime folder a link",
         [&](const std::string& r) {
             std::filesystem::remove(r);
             std::filesystem::create_directory_symlink(Root("private"), r);
             std::filesystem::permissions(folder / "private", std::filesystem::perms::owner_all);
         },
         false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder / "run");
        const std::string runtime = Runtime();
        c.arrange(runtime);
        const std::vector<std::string> expected =
            c.runtimeUsed ? std::vector<std::string>{own, runtime} : std::vector<std::string>{own};
        EXPECT_EQ(GuardFolders(uid, folder / "run", temp), expected) << c.what;
    }
    struct stat status {};
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(status.st_uid, uid);

    // Left open to others by the user: closed again.
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    EXPECT_EQ(GuardFolders(uid, folder / "none", temp), std::vector<std::string>{own});
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // A link in its place, or a temporary folder that takes no new folder:
    // no safe place, no guard.
    std::filesystem::remove(own);
    std::filesystem::create_directory_symlink(open, own);
    EXPECT_TRUE(GuardFolders(uid, folder / "none", temp).empty());
    EXPECT_TRUE(GuardFolders(uid, folder / "none", folder / "none").empty());
}

// Another user who made the lock folder first, holding a lock file in it,
// cannot stop the start: that folder is not used, nor another user's runtime
// folder. Root gives the folders and the lock file to nobody; a normal user,
// who cannot give them away, asks for the folders of a uid not its own, and
// holds a lock on a file of root's.
TEST_F(GuardTest, AnotherUsersLockFolderIsRefused) {
    const bool root = ::geteuid() == 0;
    const uid_t asker = root ? ::getuid() : ::getuid() + 1;
    const std::string temp = Root("tmp");
    const std::string taken = temp + "/vardin-" + std::to_string(asker);
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    const std::string runtime = Root("run") + "/" + std::to_string(asker);
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    std::string lockFile;
    int held = -1;
    if (root) {
        const uid_t nobody = 65534;
        lockFile = taken + "/VARDIN_TOLBEX.lock";
        held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::fchown(held, nobody, nobody), 0);
        ASSERT_EQ(::chown(taken.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(runtime.c_str(), nobody, nobody), 0);
    } else {
        for (const char* file : {"/usr/lib/os-release", "/etc/hostname", "/etc/passwd"}) {
            struct stat status {};
            if (::lstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid != ::getuid()) {
                lockFile = file;
                break;
            }
        }
        ASSERT_FALSE(lockFile.empty()) << "no file of another user's to lock";
        held = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
    }
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_TRUE(GuardFolders(asker, folder / "run", temp).empty());
    // Even when asked to use it, the foreign lock file counts for nothing.
    EXPECT_FALSE(GuardExists(lockFile));
    InstanceGuard guard({lockFile});
    EXPECT_TRUE(guard.Held().empty());
    EXPECT_FALSE(guard.TakenByAnother());
    ::close(held);
}

// The raise socket answers the user alone: another user cannot even reach
// it, since the guard folder is closed to others.
TEST_F(GuardTest, OnlyTheUserReachesTheRaiseSocket) {
    auto* window = new QWidget;
    const std::unique_ptr<QWidget> owner(window);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(Root("run"), std::filesystem::perms::all);
    const std::string socket = RaiseSocketPath(Runtime());
    auto* server = new RaiseServer(*window, QString::fromStdString(socket));
    ASSERT_TRUE(server->Listening());

    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only calls a forked copy of a threaded program may make.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool refused =
                ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
                errno == EACCES;
            ::_exit(refused ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
    }

    bool taken = false;
    std::thread asker([&taken, &socket] { taken = AskToRaise(socket); });
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->isVisible(); }, 30000));
    asker.join();
    EXPECT_TRUE(taken);
}

// The built program, copied with its library into a folder of its own, with
// a lock folder of its own so that it does not meet the user's own VARDIN.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());  // made with mode 0700
        program = folder.path() + "/vardin";
        ASSERT_TRUE(QFile::copy(VARDIN_EXECUTABLE, program));
        ASSERT_TRUE(QFile::copy(HAMLOG50_LIBRARY, folder.path() + "/libhamlog50.so"));
        // Installed into HAMLOG's folder: it looks nowhere else.
        ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, folder.path() + "/Hamlog.hdb"));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A guard of the test's own, away from the user's real VARDIN, and a
        // home of its own, so that nothing of the user's is read or written.
        environment.insert("VARDIN_LOCK_DIR", runtime.path());
        ASSERT_TRUE(home.isValid());
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        environment.remove("WINEPREFIX");
    }

    void TearDown() override {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    void Start(QProcess& process, const QStringList& arguments = {}) {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Every start has a lock folder of the test's own: no other VARDIN of the
    // user's, anywhere on the machine, meets it.
    std::string Lock() const {
        return LockPath(environment.value("VARDIN_LOCK_DIR").toStdString());
    }

    // Waits until the program owns the guard, i.e. has got past its test.
    bool GuardAppears() const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (GuardExists(Lock())) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Waits until the program listens for later starts, i.e. its window is
    // there to be raised.
    bool RaiseSocketAppears() const {
        const QString socket = runtime.path() + "/VARDIN_TOLBEX.raise";
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (QFile::exists(socket)) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    static void Signal(QProcess& process, int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
    }

    // A start that runs its window answers a close like the window does: it
    // ends with 0 and has saved its settings. This proves the program was
    // running, where waiting for it not to end would only prove time passed.
    void ExpectRunningWindow(QProcess& process) {
        ASSERT_EQ(process.state(), QProcess::Running);
        QFile::remove(SettingsPath());
        Signal(process, SIGTERM);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(SettingsPath()));
    }

    // Starts the first instance, closes it with `signal` once it runs, and
    // checks it ended normally with exit code 0; the settings file then.
    QByteArray SignalledCloseSaves(int signal) {
        Start(first);
        EXPECT_TRUE(GuardAppears());
        Signal(first, signal);
        EXPECT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        return ReadAll(SettingsPath());
    }

    QString SettingsPath() const { return folder.path() + "/VARDIN.ini"; }

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QTemporaryDir home;
    QProcessEnvironment environment;
    QString program;
    QProcess first;
    QProcess second;
};

TEST_F(ProgramTest, SecondStartEndsAtOnceWithExitCodeOne) {
    Start(first);
    ASSERT_TRUE(GuardAppears());

    QElapsedTimer clock;
    clock.start();
    Start(second);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    // A killed instance leaves nothing that blocks the next start.
    Signal(first, SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_FALSE(GuardExists(Lock()));
    Start(second);
    EXPECT_TRUE(GuardAppears());
    ExpectRunningWindow(second);
}

// The login manager may make the user's runtime folder after a start: a start
// after that still meets the first one, whose window takes the request to come
// to the front.
TEST_F(ProgramTest, StartAfterTheRuntimeFolderAppearedMeetsTheFirst) {
    QTemporaryDir runtimeRoot;  // stands for /run/user
    ASSERT_TRUE(runtimeRoot.isValid());
    environment.insert("VARDIN_RUNTIME_ROOT", runtimeRoot.path());
    Start(first);
    ASSERT_TRUE(GuardAppears());
    ASSERT_TRUE(RaiseSocketAppears());
    const QByteArray userRuntime =
        (runtimeRoot.path() + "/" + QString::number(::getuid())).toLocal8Bit();
    ASSERT_EQ(::mkdir(userRuntime.constData(), 0700), 0);

    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()), QString());
    ExpectRunningWindow(first);
}

// A first window that does not answer (its process stopped here) is not
// raised: the second start says so before it ends with 1.
TEST_F(ProgramTest, SecondStartSaysSoWhenTheFirstWindowDoesNotAnswer) {
    Start(first);
    ASSERT_TRUE(GuardAppears());
    ASSERT_TRUE(RaiseSocketAppears());
    Signal(first, SIGSTOP);

    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()),
              "VARDIN: another VARDIN of this user's is running, but its window did not come to "
              "the front within 2 seconds (it may be busy or not responding); this start "
              "ends.\n");
    Signal(first, SIGCONT);
    ExpectRunningWindow(first);
}

TEST_F(ProgramTest, ArgumentsChangeNothing) {
    // Were these passed to Qt, "-platform" would pick a platform that does
    // not exist and the program would fail to start.
    Start(first, {"-platform", "nosuch", "--reverse", "-style", "x", "Hamlog.hdb"});
    ASSERT_TRUE(GuardAppears());

    Start(second, {"--anything"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1);
    ExpectRunningWindow(first);
}

// The folder named is the first word that is neither an option nor the value
// of one of Qt's options; after "--" every word is a folder. A later start
// that names a folder says on standard error that it was not opened.
TEST_F(ProgramTest, TheFolderArgumentPassesOverOptionsWithTheirValues) {
    ASSERT_TRUE(QFile::remove(folder.path() + "/Hamlog.hdb"));  // the own folder is no HAMLOG's
    ASSERT_TRUE(QDir(folder.path()).mkdir("-x"));
    ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, folder.path() + "/-x/Hamlog.hdb"));
    // Were "fusion" taken for the folder, an error box would hold the start
    // before its window listens for later starts.
    Start(first, {"-style", "fusion", "-reverse", "--", "-x"});
    ASSERT_TRUE(RaiseSocketAppears());

    Start(second, {"-platform", "offscreen", "elsewhere"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()),
              "VARDIN: another VARDIN of this user's is running; the folder " + folder.path() +
                  "/elsewhere was not opened (choose it in that window's HAMLOG box).\n");

    // The window worked on "-x": its settings are saved there at close.
    Signal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(folder.path() + "/-x/VARDIN.ini"));
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// Names another local user could take: the abstract socket names of the old
// guard, and the lock folder (made by someone else, with a lock file held in
// it): the program starts, and says once that it runs without the guard.
TEST_F(ProgramTest, NamesOtherUsersCanTakeDoNotStopTheStart) {
    std::vector<int> sockets;
    for (const std::string& name :
         {std::string("VARDIN_TOLBEX"), "VARDIN_TOLBEX-" + std::to_string(::getuid())}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address),
               static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
        sockets.push_back(fd);
    }
    int held = -1;
    const std::string taken = runtime.path().toStdString() + "/taken";
    if (::geteuid() == 0) {
        ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
        held = ::open((taken + "/VARDIN_TOLBEX.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::fchown(held, 65534, 65534), 0);
        ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
        environment.insert("VARDIN_LOCK_DIR", QString::fromStdString(taken));
    }

    Start(first);
    if (held >= 0) {
        // The line comes before the window; wait for it, not for time.
        QString error;
        QElapsedTimer clock;
        clock.start();
        while (!error.contains('\n') && first.state() == QProcess::Running &&
               clock.elapsed() < 30000) {
            first.waitForReadyRead(1000);
            error += QString::fromUtf8(first.readAllStandardError());
        }
        EXPECT_EQ(error.count("without the guard"), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromStdString(taken) + " is not a private folder"))
            << error.toStdString();
    } else {
        ASSERT_TRUE(GuardAppears());
    }
    ExpectRunningWindow(first);
    if (held >= 0) {
        EXPECT_FALSE(QString::fromUtf8(first.readAllStandardError()).contains("without the guard"));
    }
    for (const int fd : sockets) {
        ::close(fd);
    }
    if (held >= 0) {
        ::close(held);
    }
}

// The guard's place comes from the user id alone: XDG_RUNTIME_DIR and TMPDIR,
// which differ between sessions of one user, change nothing; only
// VARDIN_LOCK_DIR and VARDIN_RUNTIME_ROOT move it. Asked in this process, so
// that no VARDIN of the user's running elsewhere changes the result.
TEST(GuardPlaces, TheEnvironmentMovesOnlyWhatTheTestsSet) {
    const uid_t uid = ::getuid();
    TempFolder folder;
    const std::string own = folder / "own";
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    const std::string root = folder / "run";
    const std::string runtime = root + "/" + std::to_string(uid);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string other = folder.path();
    const std::vector<std::string> real = GuardFolders(uid, "/run/user", "/tmp");
    struct Case {
        const char* lockDir;
        const char* runtimeRoot;
        const char* xdgRuntime;
        const char* temp;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, real},
        {nullptr, nullptr, other.c_str(), other.c_str(), real},
        {nullptr, nullptr, runtime.c_str(), nullptr, real},
        {nullptr, root.c_str(), nullptr, own.c_str(), real},  // the root alone moves nothing
        {own.c_str(), nullptr, other.c_str(), other.c_str(), {own}},
        {own.c_str(), root.c_str(), nullptr, nullptr, {own, runtime}},
        {own.c_str(), root.c_str(), other.c_str(), other.c_str(), {own, runtime}},
        {"relative", root.c_str(), nullptr, nullptr, real},
    };
    const char* const names[] = {"VARDIN_LOCK_DIR", "VARDIN_RUNTIME_ROOT", "XDG_RUNTIME_DIR",
                                 "TMPDIR"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        const char* const values[] = {c.lockDir, c.runtimeRoot, c.xdgRuntime, c.temp};
        std::string said;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            set(names[i], values[i]);
            said +=
                std::string(names[i]) + "=" + (values[i] != nullptr ? values[i] : "(unset)") + " ";
        }
        EXPECT_EQ(GuardFolders(), c.folders) << said;
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
}

// The running program agrees: a second start with another runtime folder,
// another temporary folder, or neither, still meets the first.
TEST_F(ProgramTest, OneGuardPerUserWhateverTheEnvironment) {
    QTemporaryDir runtimeRoot;  // stands for /run/user
    ASSERT_TRUE(runtimeRoot.isValid());
    const QByteArray userRuntime =
        (runtimeRoot.path() + "/" + QString::number(::getuid())).toLocal8Bit();
    ASSERT_EQ(::mkdir(userRuntime.constData(), 0700), 0);
    environment.insert("VARDIN_RUNTIME_ROOT", runtimeRoot.path());
    QTemporaryDir otherRuntime;
    QTemporaryDir otherTemp;
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("TMPDIR", runtime.path());
    Start(first);
    ASSERT_TRUE(GuardAppears());
    ASSERT_TRUE(GuardExists(LockPath(userRuntime.toStdString())));

    const std::vector<std::pair<QString, QString>> variants = {
        {otherRuntime.path(), otherTemp.path()},
        {QString(), otherTemp.path()},
        {otherRuntime.path(), QString()},
        {QString(), QString()},
    };
    for (const auto& [runtimeDir, tempDir] : variants) {
        SCOPED_TRACE(("XDG_RUNTIME_DIR=" + runtimeDir + " TMPDIR=" + tempDir).toStdString());
        for (const auto& [name, value] :
             {std::pair{"XDG_RUNTIME_DIR", runtimeDir}, std::pair{"TMPDIR", tempDir}}) {
            if (value.isEmpty()) {
                environment.remove(name);
            } else {
                environment.insert(name, value);
            }
        }
        Start(second);
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitCode(), 1);
    }
    ExpectRunningWindow(first);
}

// --help and --version need no display: their text in the locale's language
// on standard output, exit code 0, no guard taken, nothing saved. The value
// of one of Qt's options, or a word after "--", asks for nothing: those
// starts want the window, which has no display here.
TEST_F(ProgramTest, HelpAndVersionWithoutADisplay) {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"}) {
        environment.remove(name);
    }
    struct Case {
        QStringList arguments;
        const char* language;
        int exitCode;
        QString begins;
    };
    const QString version = QStringLiteral("vardin " VARDIN_VERSION "\n");
    const Case cases[] = {
        {{"--help"}, "C.UTF-8", 0, "Usage: vardin [FOLDER]\n"},
        {{"-h"}, "ja_JP.UTF-8", 0, "使い方: vardin [フォルダー]\n"},
        {{"Hamlog.hdb", "--help"}, "ja_JP.UTF-8", 0, "使い方: vardin [フォルダー]\n"},
        {{"--version"}, "C", 0, version},
        {{"-V"}, "ja_JP.UTF-8", 0, version},
        {{"-style", "--help"}, "C", 2, ""},
        {{"--", "--version"}, "C", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " " + c.language).toStdString());
        environment.insert("LANG", c.language);
        QProcess process;
        Start(process, c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(c.begins.isEmpty() ? out.isEmpty() : out.startsWith(c.begins))
            << out.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), "");
            for (const std::string& line : BadLines(out.toStdString(), 80, false)) {
                ADD_FAILURE() << "line " << line;
            }
        }
        if (c.begins.startsWith("U") || c.begins.startsWith(QString::fromUtf8("使"))) {
            EXPECT_TRUE(out.contains("Hamlog.hdb")) << out.toStdString();  // what it looks for
            EXPECT_TRUE(out.contains("--version")) << out.toStdString();
        } else if (c.exitCode == 0) {
            EXPECT_EQ(out, version);
        }
        EXPECT_FALSE(GuardExists(Lock()));
        EXPECT_FALSE(QFile::exists(SettingsPath()));
    }
}

TEST_F(ProgramTest, WithoutADisplayOneLineAndExitCodeTwo) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> set;
    };
    const Case cases[] = {
        {"nothing set", {}},
        {"X11 asked for, no DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}},
        {"Wayland then X11 asked for, neither set", {{"QT_QPA_PLATFORM", "wayland;xcb"}}},
        {"a display that is not there", {{"DISPLAY", ":97"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(name);
        }
        for (const auto& [name, value] : c.set) {
            environment.insert(name, value);
        }
        QProcess process;
        Start(process);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);  // not an abort
        EXPECT_EQ(process.exitCode(), 2);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
        EXPECT_TRUE(error.endsWith('\n'));
        EXPECT_TRUE(error.contains("DISPLAY")) << error.toStdString();
        EXPECT_TRUE(error.contains("desktop program")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(SettingsPath()));
    }
}

TEST_F(ProgramTest, SignalsCloseTheWindowAndSaveTheSettings) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(SettingsPath());
        const QByteArray ini = SignalledCloseSaves(signal);
        EXPECT_TRUE(ini.contains("[Window]\r\nPosX=")) << ini.toStdString();
        EXPECT_TRUE(ini.contains("AutoFilename=0\r\n")) << ini.toStdString();
    }
}

// A parent's mask that blocks the three signals (SigBlk 0x4003), or an
// ignore it set, does not keep the window from closing on SIGTERM; an ignored
// SIGHUP (nohup) or SIGINT (a background job of a shell without job control)
// stays ignored.
TEST_F(ProgramTest, SignalsBlockedOrIgnoredByTheParentStillClose) {
    const auto blocked = [] {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&stops, signal);
        }
        ::sigprocmask(SIG_BLOCK, &stops, nullptr);
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(SettingsPath());
        first.setChildProcessModifier(blocked);
        EXPECT_TRUE(SignalledCloseSaves(signal).contains("AutoFilename=0\r\n"));
    }

    first.setChildProcessModifier([blocked] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            ::signal(signal, SIG_IGN);
        }
        blocked();
    });
    Start(first);
    ASSERT_TRUE(GuardAppears());  // the handlers are set before the guard is taken
    // The kernel's mask `field` ("SigIgn:", ...) of the program, as a number.
    const auto inMask = [this](const QByteArray& field, int signal) {
        QFile status(QStringLiteral("/proc/%1/status").arg(first.processId()));
        EXPECT_TRUE(status.open(QIODevice::ReadOnly));
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(field)) {
                const qulonglong mask = line.mid(field.size()).trimmed().toULongLong(nullptr, 16);
                return (mask >> (signal - 1) & 1) != 0;
            }
        }
        return false;
    };
    EXPECT_TRUE(inMask("SigIgn:", SIGHUP));
    EXPECT_TRUE(inMask("SigIgn:", SIGINT));
    EXPECT_FALSE(inMask("SigIgn:", SIGTERM));
    EXPECT_TRUE(inMask("SigCgt:", SIGTERM));
    EXPECT_FALSE(inMask("SigBlk:", SIGTERM));
    ExpectRunningWindow(first);
}

// The folder takes no new file, the settings file itself is writable: the
// close saves in place and the program ends with 0.
TEST_F(ProgramTest, WritableSettingsInAReadOnlyFolderAreSavedOnClose) {
    TempFolder flags;  // makes it writable again however the test ends
    WriteAll(SettingsPath(), "[Hamlog]\r\nRecordStart=5\r\n");
    ASSERT_TRUE(flags.MakeUnwritable(folder.path().toStdString()));
    const QByteArray ini = SignalledCloseSaves(SIGTERM);
    EXPECT_TRUE(ini.contains("RecordStart=5\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("AutoFilename=0\r\n")) << ini.toStdString();
}

}  // namespace
}  // namespace vardin::testing
