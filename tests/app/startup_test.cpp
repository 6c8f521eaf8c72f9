// Start-up: the error box text, the single-instance guard, the built program.
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>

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

TEST(InstanceGuard, ExistsWhileOwnedAndGoesAwayWithItsOwner) {
    const std::string name = GuardName() + "-test-" + std::to_string(::getpid());
    EXPECT_FALSE(GuardExists(name));
    {
        InstanceGuard guard(name);
        EXPECT_TRUE(GuardExists(name));
        EXPECT_TRUE(GuardExists(name));  // testing does not use it up
        InstanceGuard second(name);      // a second owner is not possible
        guard.Release();
        EXPECT_FALSE(GuardExists(name));
    }
    EXPECT_FALSE(GuardExists(name));
    EXPECT_NE(GuardName().find("VARDIN_TOLBEX"), std::string::npos);
}

// The built program, copied with its library into a folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        if (GuardExists(GuardName())) {
            GTEST_SKIP() << "another VARDIN runs for this user";
        }
        program = folder.path() + "/vardin";
        ASSERT_TRUE(QFile::copy(VARDIN_EXECUTABLE, program));
        ASSERT_TRUE(QFile::copy(HAMLOG50_LIBRARY, folder.path() + "/libhamlog50.so"));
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Waits until the program owns the guard, i.e. has got past its test.
    static bool GuardAppears() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (GuardExists(GuardName())) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir folder;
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
    EXPECT_FALSE(QFile::exists(folder.path() + "/VARDIN.ini"));

    // A killed instance leaves no guard behind.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_FALSE(GuardExists(GuardName()));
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

}  // namespace
}  // namespace vardin::testing
