// Start-up: the error box text, the single-instance guard, the built program.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/instance_guard.h"
#include "fakes.h"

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

// A private folder for lock files: what $XDG_RUNTIME_DIR is.
class GuardTest : public ::testing::Test {
protected:
    std::string Runtime() {
        const std::string path = folder / "runtime";
        std::filesystem::create_directory(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    TempFolder folder;
};

TEST_F(GuardTest, ExistsWhileOwnedAndGoesAwayWithItsOwner) {
    const std::optional<std::string> lock =
        GuardLockPath(Runtime().c_str(), "/nonexistent", ::getuid());
    ASSERT_EQ(lock, Runtime() + "/VARDIN_TOLBEX.lock");
    EXPECT_FALSE(GuardExists(lock));
    EXPECT_FALSE(std::filesystem::exists(*lock));  // testing creates nothing
    {
        InstanceGuard guard(lock);
        EXPECT_TRUE(guard.Held());
        EXPECT_TRUE(GuardExists(lock));
        EXPECT_TRUE(GuardExists(lock));  // testing does not use it up
        InstanceGuard second(lock);      // a second owner is not possible
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.TakenByAnother());
        guard.Release();
        EXPECT_FALSE(GuardExists(lock));
    }
    EXPECT_FALSE(GuardExists(lock));
    EXPECT_FALSE(GuardExists(std::nullopt));
    InstanceGuard none(std::nullopt);
    EXPECT_FALSE(none.Held());
    EXPECT_FALSE(none.TakenByAnother());
}

TEST_F(GuardTest, LockFolderIsTheUsersOwnOrNone) {
    const uid_t uid = ::getuid();
    const std::string temp = folder / "tmp";
    std::filesystem::create_directory(temp);
    const std::string own = temp + "/vardin-" + std::to_string(uid);
    const std::string open = folder / "open";
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, std::filesystem::perms::all);
    std::filesystem::create_directory_symlink(Runtime(), folder / "link");

    // $XDG_RUNTIME_DIR where it is a private folder of the user's; else a
    // folder of the user's own under the temporary folder, made private.
    struct Case {
        const char* what;
        std::optional<std::string> runtime;
        std::string folder;
    };
    const Case cases[] = {
        {"runtime folder", Runtime(), Runtime()},
        {"no runtime folder", std::nullopt, own},
        {"runtime folder open to others", open, own},
        {"runtime folder a link", folder / "link", own},
        {"relative runtime folder", std::string("runtime"), own},
        {"runtime folder missing", folder / "none", own},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuardLockPath(c.runtime ? c.runtime->c_str() : nullptr, temp, uid),
                  c.folder + "/VARDIN_TOLBEX.lock")
            << c.what;
    }
    struct stat status {};
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(status.st_uid, uid);

    // Left open to others by the user: closed again.
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    EXPECT_EQ(GuardLockPath(nullptr, temp, uid), own + "/VARDIN_TOLBEX.lock");
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // A link in its place, or a temporary folder that takes no new folder:
    // no safe place, no guard.
    std::filesystem::remove(own);
    std::filesystem::create_directory_symlink(open, own);
    EXPECT_EQ(GuardLockPath(nullptr, temp, uid), std::nullopt);
    EXPECT_EQ(GuardLockPath(nullptr, folder / "none", uid), std::nullopt);
}

// Another user who made the lock folder first, holding a lock file in it,
// cannot stop the start: that folder is not used.
TEST_F(GuardTest, AnotherUsersLockFolderIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a folder to another user";
    }
    const uid_t nobody = 65534;
    const std::string temp = folder / "tmp";
    std::filesystem::create_directory(temp);
    const std::string taken = temp + "/vardin-" + std::to_string(::getuid());
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    const std::string lockFile = taken + "/VARDIN_TOLBEX.lock";
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::fchown(held, nobody, nobody), 0);
    ASSERT_EQ(::chown(taken.c_str(), nobody, nobody), 0);

    EXPECT_EQ(GuardLockPath(nullptr, temp, ::getuid()), std::nullopt);
    // Even when asked to use it, the foreign lock file counts for nothing.
    EXPECT_FALSE(GuardExists(lockFile));
    InstanceGuard guard(lockFile);
    EXPECT_FALSE(guard.Held());
    EXPECT_FALSE(guard.TakenByAnother());
    ::close(held);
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
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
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

    std::optional<std::string> LockPath() const {
        return GuardLockPath(environment.value("XDG_RUNTIME_DIR").toStdString().c_str(),
                             environment.value("TMPDIR", "/tmp").toStdString(), ::getuid());
    }

    // Waits until the program owns the guard, i.e. has got past its test.
    bool GuardAppears() const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (GuardExists(LockPath())) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    static void Signal(QProcess& process, int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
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
    EXPECT_FALSE(GuardExists(LockPath()));
    Start(second);
    EXPECT_TRUE(GuardAppears());
    EXPECT_FALSE(second.waitForFinished(500));
}

TEST_F(ProgramTest, ArgumentsChangeNothing) {
    // Were these passed to Qt, "-platform" would pick a platform that does
    // not exist and the program would fail to start.
    Start(first, {"-platform", "nosuch", "--help", "-style", "x", "Hamlog.hdb"});
    ASSERT_TRUE(GuardAppears());
    EXPECT_FALSE(first.waitForFinished(1000));
    EXPECT_EQ(first.state(), QProcess::Running);

    Start(second, {"--anything"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1);
}

// Names another local user could take: the abstract socket names of the old
// guard, and, without a runtime folder, the lock folder under the temporary
// folder (made by someone else, with a lock file held in it).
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
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", runtime.path());
    if (::geteuid() == 0) {
        const std::string taken =
            runtime.path().toStdString() + "/vardin-" + std::to_string(::getuid());
        ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
        held = ::open((taken + "/VARDIN_TOLBEX.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::fchown(held, 65534, 65534), 0);
        ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    }

    Start(first);
    EXPECT_FALSE(first.waitForFinished(1500)) << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    for (const int fd : sockets) {
        ::close(fd);
    }
    if (held >= 0) {
        ::close(held);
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

// A signal's close that waits on the user (here: the save failed and the box
// asks) is ended by a second signal, with 128 + the signal.
TEST_F(ProgramTest, SecondSignalWhileTheCloseWaitsEndsTheProgram) {
    TempFolder flags;  // makes it writable again however the test ends
    WriteAll(SettingsPath(), "[Hamlog]\r\nRecordStart=5\r\n");
    ASSERT_TRUE(flags.MakeUnwritable(SettingsPath().toStdString()));
    Start(first);
    ASSERT_TRUE(GuardAppears());
    Signal(first, SIGTERM);
    EXPECT_FALSE(first.waitForFinished(1500));  // the box waits for an answer
    Signal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(ReadAll(SettingsPath()), "[Hamlog]\r\nRecordStart=5\r\n");
}

}  // namespace
}  // namespace vardin::testing
