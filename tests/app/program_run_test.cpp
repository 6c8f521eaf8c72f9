// The built program on a real X server (Xvfb), its window and save dialog
// driven with xdotool: signals during a long conversion run.
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "fakes.h"
#include "hamlog_writer.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

constexpr std::uint32_t kRecords = 100000;

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty()) {
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
        }
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(QFile::copy(VARDIN_EXECUTABLE, folder.filePath("vardin")));
        ASSERT_TRUE(QFile::copy(HAMLOG50_LIBRARY, folder.filePath("libhamlog50.so")));
        ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder.filePath("Hamlog.hdb").toStdString(),
                                                     kRecords));

        // Xvfb picks a free display and writes its number.
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        ASSERT_TRUE(xvfb.waitForStarted(5000));
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < 10000) {
            xvfb.waitForReadyRead(200);
            number += xvfb.readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display number";
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("VARDIN_LOCK_DIR", runtime.path());
    }

    void TearDown() override {
        for (QProcess* p : {&program, &xvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Runs xdotool on the test's display; its output.
    QString Xdo(const QStringList& arguments) {
        QProcess xdo;
        xdo.setProcessEnvironment(environment);
        xdo.start("xdotool", arguments);
        if (!xdo.waitForFinished(15000)) {
            xdo.kill();
            xdo.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    }

    // Starts the program, presses "⑧ 変換実行" and confirms the proposed
    // file in the save dialog; returns once the run has written `records`.
    void StartARun(qint64 records) {
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.start(folder.filePath("vardin"), {});
        ASSERT_TRUE(program.waitForStarted(5000));
        const QString window = Xdo({"search", "--sync", "--onlyvisible", "--name", "VARDIN v1"});
        ASSERT_FALSE(window.isEmpty());
        // The middle of Button4 (416, 319, 111 x 34).
        Xdo({"mousemove", "--window", window.section('\n', 0, 0), "471", "336", "click", "1"});
        ASSERT_FALSE(Xdo({"search", "--sync", "--onlyvisible", "--name", "zLOG"}).isEmpty());
        Xdo({"key", "Return"});
        QElapsedTimer clock;
        clock.start();
        while (QFileInfo(Output()).size() < recordSize * (records + 1) && clock.elapsed() < 30000) {
            QThread::msleep(20);
        }
        ASSERT_GE(QFileInfo(Output()).size(), recordSize * (records + 1));
    }

    void Signal(int signal) { ::kill(static_cast<pid_t>(program.processId()), signal); }
    QString Output() const { return folder.filePath(outputName); }

    // The file the run writes, as the save dialog proposes it.
    QString outputName = QStringLiteral("VARDIN.ZLO");
    qint64 recordSize = 256;

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QProcessEnvironment environment;
    QProcess xvfb;
    QProcess program;
};

TEST_F(ProgramRunTest, SignalDuringARunEndsAfterTheWholeFileWithTheSettingsSaved) {
    StartARun(1000);
    Signal(SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QFileInfo(Output()).size(), 256 * (qint64{kRecords} + 1));
    const QByteArray ini = ReadAll(folder.filePath("VARDIN.ini"));
    EXPECT_TRUE(ini.contains(("OutputFilename=" + Output() + "\r\n").toUtf8())) << ini.data();
}

TEST_F(ProgramRunTest, SecondSignalDuringTheRunEndsAtARecordBoundary) {
    StartARun(1000);
    Signal(SIGTERM);
    QThread::msleep(100);
    Signal(SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
    const qint64 size = QFileInfo(Output()).size();
    EXPECT_EQ(size % 256, 0) << size;
    EXPECT_LT(size, 256 * (qint64{kRecords} + 1));
    EXPECT_FALSE(QFile::exists(folder.filePath("VARDIN.ini")));
}

// The immediate exit of a second signal still leaves a .ZLOX header that
// counts every whole record in the file.
TEST_F(ProgramRunTest, SecondSignalDuringAZloxRunLeavesTheCountOfItsRecords) {
    outputName = QStringLiteral("VARDIN.ZLOX");
    recordSize = 384;
    // The save dialog proposes the output the settings keep.
    WriteAll(folder.filePath("VARDIN.ini"),
             "[zLog]\r\nOutputFilename=" + Output().toUtf8() + "\r\n");
    StartARun(1000);
    // A signal that arrives while the same one is still pending is lost, so
    // the second goes once the first has been delivered: a process that has
    // written on since the first was sent has had it delivered.
    Signal(SIGTERM);
    const qint64 sizeAtFirst = QFileInfo(Output()).size();
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(Output()).size() <= sizeAtFirst + recordSize && clock.elapsed() < 30000) {
        QThread::msleep(5);
    }
    Signal(SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
    const QByteArray file = ReadAll(Output());
    ASSERT_GE(file.size(), 384 * 1001);
    EXPECT_EQ(file.size() % 384, 0) << file.size();
    EXPECT_LT(file.size(), 384 * (qint64{kRecords} + 1));
    const ZloxFile zlox = ReadZlox(Output().toStdString());
    EXPECT_TRUE(zlox.magic);
    EXPECT_EQ(zlox.count, static_cast<std::int32_t>(zlox.qsos.size()));
}

}  // namespace
}  // namespace vardin::testing
