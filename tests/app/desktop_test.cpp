// The built program on a real X server (Xvfb) as the desktop meets it: a
// second start, signals while a dialog waits, a small scaled screen, and the
// installed copy started from its menu entry.
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include "fakes.h"
#include "x_server.h"

namespace vardin::testing {
namespace {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
            << "xdotool is missing (scripts/setup installs it)";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(QFile::copy(VARDIN_EXECUTABLE, folder.filePath("vardin")));
        ASSERT_TRUE(QFile::copy(HAMLOG50_LIBRARY, folder.filePath("libhamlog50.so")));
        ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, folder.filePath("Hamlog.hdb")));
    }

    void TearDown() override {
        for (QProcess* p : {&first, &second, &other}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Starts the X server; the programs get its display and a guard of the
    // test's own.
    void StartX(const QString& size = QStringLiteral("1024x768")) {
        ASSERT_EQ(x.Start(size), "");
        environment = x.Environment();
        environment.insert("VARDIN_LOCK_DIR", runtime.path());
        // Nothing of the user's home is read or written.
        environment.insert("HOME", runtime.path() + "/home");
        environment.insert("XDG_CONFIG_HOME", runtime.path() + "/home/.config");
        environment.remove("WINEPREFIX");
    }

    void Start(QProcess& process, const QString& program) {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // The main window of the program just started (`first`), once it is shown.
    QString Window() { return Shown("VARDIN v1"); }

    // A window of `first`'s whose name matches `pattern`, once it is shown.
    // Asked by the process, so that a window of the one before, which the
    // server may not have taken away yet, is never taken for it.
    QString Shown(const QString& pattern) { return x.WaitForWindow(pattern, first.processId()); }

    // Clicks at (x, y) within `window`, in the screen's pixels.
    void Click(const QString& window, int atX, int atY) {
        x.Xdo({"mousemove", "--window", window, QString::number(atX), QString::number(atY), "click",
               "1"});
    }

    QRect Geometry(const QString& window) {
        const QStringList lines = x.Xdo({"getwindowgeometry", "--shell", window}).split('\n');
        const auto value = [&](const QString& name) {
            for (const QString& line : lines) {
                if (line.startsWith(name + "=")) {
                    return line.section('=', 1).toInt();
                }
            }
            return -1;
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    // Waits until `done` holds, asking again and again for up to `ms`.
    template <typename Done>
    bool Eventually(Done done, int ms = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    static void Signal(QProcess& process, int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    XServer x;
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    QProcess other;
};

TEST_F(DesktopTest, SecondStartRaisesTheFirstWindowAndEndsWithOne) {
    StartX();
    ASSERT_EQ(x.StartWindowManager(), "");
    Start(first, Path("vardin"));
    const QString window = Window();
    ASSERT_FALSE(window.isEmpty());
    // Another program's window comes to the front.
    other.setProcessEnvironment(environment);
    other.start("xmessage", {"-title", "other", "another program"});
    ASSERT_TRUE(other.waitForStarted(10000));
    const QString otherWindow = x.WaitForWindow("^other$");
    ASSERT_FALSE(otherWindow.isEmpty());
    x.Xdo({"windowactivate", "--sync", otherWindow});
    ASSERT_EQ(x.Xdo({"getactivewindow"}), otherWindow);

    Start(second, Path("vardin"));
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(Eventually([&] { return x.Xdo({"getactivewindow"}) == window; }));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(Path("VARDIN.ini")));
}

// A signal while the save dialog, the overwrite question or a box waits for
// an answer: the dialog is cancelled, nothing is written, the close goes on.
TEST_F(DesktopTest, SignalWhileADialogWaitsCancelsItAndCloses) {
    const QByteArray old = "an older log";
    struct Case {
        const char* what;
        std::function<void(const QString& window)> open;
    };
    const Case cases[] = {
        {"save dialog",
         [&](const QString& window) {
             Click(window, 471, 336);  // ⑧ 変換実行
             ASSERT_FALSE(Shown("zLOG").isEmpty());
         }},
        {"overwrite question",
         [&](const QString& window) {
             WriteAll(Path("VARDIN.ZLO"), old);
             Click(window, 471, 336);
             const QString dialog = Shown("zLOG");
             ASSERT_FALSE(dialog.isEmpty());
             x.Xdo({"key", "--window", dialog, "Return"});
             ASSERT_FALSE(Shown("警告").isEmpty());
         }},
        {"information box",
         [&](const QString& window) {
             Click(window, 471, 277);  // 保存ﾌｫﾙﾀﾞｰ確認, with no opener on PATH
             ASSERT_FALSE(Shown("^VARDIN$").isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartX();  // a server of the case's own
        for (const char* name : {"VARDIN.ini", "VARDIN.ZLO", "VARDIN.BAK"}) {
            QFile::remove(Path(name));
        }
        environment.insert("PATH", runtime.path());  // no xdg-open there
        Start(first, Path("vardin"));
        const QString window = Window();
        ASSERT_FALSE(window.isEmpty());
        c.open(window);

        Signal(first, SIGTERM);
        ASSERT_TRUE(first.waitForFinished(30000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_TRUE(ReadAll(Path("VARDIN.ini")).contains("AutoFilename=0\r\n"));
        EXPECT_EQ(QFile::exists(Path("VARDIN.ZLO")), std::string(c.what) == "overwrite question");
        if (QFile::exists(Path("VARDIN.ZLO"))) {
            EXPECT_EQ(ReadAll(Path("VARDIN.ZLO")), old);
        }
        EXPECT_FALSE(QFile::exists(Path("VARDIN.BAK")));
    }
}

// A signal's close that waits on the user (here: the save failed and its
// question is shown) is ended by a second signal, with 128 + the signal.
TEST_F(DesktopTest, SecondSignalWhileTheCloseWaitsEndsTheProgram) {
    StartX();
    TempFolder flags;  // makes it writable again however the test ends
    WriteAll(Path("VARDIN.ini"), "[Hamlog]\r\nRecordStart=5\r\n");
    ASSERT_TRUE(flags.MakeUnwritable(Path("VARDIN.ini").toStdString()));
    Start(first, Path("vardin"));
    ASSERT_FALSE(Window().isEmpty());
    Signal(first, SIGTERM);
    ASSERT_FALSE(Shown("^VARDIN$").isEmpty());  // the question waits for an answer
    EXPECT_EQ(first.state(), QProcess::Running);
    Signal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(ReadAll(Path("VARDIN.ini")), "[Hamlog]\r\nRecordStart=5\r\n");
}

// Scale 2 on a 1024 x 768 screen makes the fixed window 1124 x 744 pixels: a
// stored place is given up for the screen's corner, where the convert button
// can be pressed, and the save dialog fits the screen.
TEST_F(DesktopTest, SmallScaledScreenKeepsTheButtonAndTheDialogInReach) {
    StartX("1024x768");
    environment.insert("QT_SCALE_FACTOR", "2");
    WriteAll(Path("VARDIN.ini"), "[Window]\r\nPosX=300\r\nPosY=200\r\n");
    Start(first, Path("vardin"));
    const QString window = Window();
    ASSERT_FALSE(window.isEmpty());
    const QRect screen(0, 0, 1024, 768);
    const QRect placed = Geometry(window);
    EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
    EXPECT_EQ(placed.size(), QSize(1124, 744));
    const QPoint button = placed.topLeft() + QPoint(471, 336) * 2;
    ASSERT_TRUE(screen.contains(button));

    Click(window, button.x(), button.y());
    const QString dialog = Shown("zLOG");
    ASSERT_FALSE(dialog.isEmpty());
    const QRect shown = Geometry(dialog);
    EXPECT_TRUE(screen.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    x.Xdo({"key", "--window", dialog, "Escape"});
    Signal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(Path("VARDIN.ZLO")));
}

// Runs one of the repository's scripts with `environment`; its exit code.
int Script(const QString& name, const QStringList& arguments,
           const QProcessEnvironment& environment, QString* output = nullptr) {
    QProcess script;
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", QStringList{SOURCE_FOLDER "/scripts/" + name} + arguments);
    if (!script.waitForFinished(120000)) {
        script.kill();
        script.waitForFinished();
        return -1;
    }
    const QString text = QString::fromUtf8(script.readAll());
    if (output != nullptr) {
        *output = text;
    }
    EXPECT_EQ(script.exitCode(), 0) << name.toStdString() << ": " << text.toStdString();
    return script.exitCode();
}

// The Exec key's command line as the desktop reads it: the string's own
// escapes first, then the quoting, which is the shell's double quotes; a
// doubled % is one.
QString ExecCommand(const QByteArray& entry) {
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) {
            QString exec = QString::fromUtf8(line.mid(5));
            exec.replace("\\\\", "\\");
            exec.replace("%%", "%");
            return exec;
        }
    }
    return QString();
}

QStringList FilesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next().mid(root.size() + 1);
    }
    files.sort();
    return files;
}

TEST_F(DesktopTest, InstallIntoAFolderWithABlankAndJapaneseAndStartItFromTheMenu) {
    StartX();
    const QString base = runtime.path() + "/HAMLOG 5";
    const QString prefix = base + "/ハムログ $HOME \"`x`\" 100%";
    const QString otherPrefix = runtime.path() + "/other log";
    const QString data = runtime.path() + "/data";
    // The install also links into ~/.local/bin: a home of the test's own.
    environment.insert("HOME", runtime.path() + "/home");
    environment.insert("XDG_DATA_HOME", data);
    ASSERT_EQ(Script("install", {CMAKE_BINARY_FOLDER, prefix}, environment), 0);
    ASSERT_EQ(Script("install", {CMAKE_BINARY_FOLDER, otherPrefix}, environment), 0);

    const QStringList entries = QDir(data + "/applications").entryList({"*.desktop"});
    ASSERT_EQ(entries.size(), 2) << entries.join(' ').toStdString();
    QString entry;
    for (const QString& name : entries) {
        if (ReadAll(data + "/applications/" + name).contains("/HAMLOG 5/ハムログ")) {
            entry = data + "/applications/" + name;
        }
    }
    ASSERT_FALSE(entry.isEmpty());
    const QByteArray text = ReadAll(entry);
    for (const char* line :
         {"\nName=VARDIN (", "\nGenericName[ja]=", "\nComment[ja]=", "\nIcon=vardin\n",
          "\nCategories=HamRadio;Utility;\n", "\nKeywords=", "\nStartupWMClass=VARDIN\n"}) {
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    }
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start("desktop-file-validate", {entry});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0);
        // Hints (other categories that could go with HamRadio) are no fault.
        const QByteArray said = validate.readAll();
        EXPECT_FALSE(said.contains("error:") || said.contains("warning:")) << said.toStdString();
    } else {
        ADD_FAILURE() << "desktop-file-validate is missing (scripts/setup installs it)";
    }
    for (const char* icon : {"16x16/apps/vardin.png", "48x48/apps/vardin.png",
                             "256x256/apps/vardin.png", "scalable/apps/vardin.svg"}) {
        EXPECT_TRUE(QFileInfo(data + "/icons/hicolor/" + icon).size() > 0) << icon;
    }

    // The entry's command, from another folder, starts the installed program.
    const QString command = ExecCommand(text);
    QFile::copy(SAMPLE_DATABASE, prefix + "/Hamlog.hdb");
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(runtime.path());
    first.start("sh", {"-c", "exec " + command});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString window = Window();
    ASSERT_FALSE(window.isEmpty()) << command.toStdString();
    EXPECT_EQ(QFileInfo(QString("/proc/%1/exe").arg(first.processId())).symLinkTarget(),
              prefix + "/vardin");
    // The desktop ties the window to the entry by its class (StartupWMClass).
    QProcess property;
    property.setProcessEnvironment(environment);
    property.start("xprop", {"-id", window, "WM_CLASS"});
    ASSERT_TRUE(property.waitForFinished(30000));
    EXPECT_TRUE(property.readAll().trimmed().endsWith(", \"VARDIN\""));
    Signal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    WriteAll(prefix + "/VARDIN.ZLO", "a log");

    // Uninstall takes what install put there and nothing of the user's; the
    // icon stays while the other folder's entry uses it.
    ASSERT_EQ(Script("uninstall", {prefix}, environment), 0);
    EXPECT_EQ(FilesUnder(prefix), QStringList({"Hamlog.hdb", "VARDIN.ZLO", "VARDIN.ini"}));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(QFile::exists(data + "/icons/hicolor/48x48/apps/vardin.png"));
    ASSERT_EQ(Script("uninstall", {otherPrefix}, environment), 0);
    EXPECT_EQ(FilesUnder(data), QStringList());
    EXPECT_FALSE(QDir(otherPrefix).exists());  // made by the install, empty again
    EXPECT_TRUE(QDir(base).exists());
}

}  // namespace
}  // namespace vardin::testing
