// FormCreate and FormClose: the settings file beside the program.
#include <sys/stat.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/typing_limit.h"
#include "app/window_place.h"
#include "fakes.h"

namespace vardin::testing {
namespace {

using FormSettingsTest = FormTest;

// Builds the bytes of a settings file in Shift-JIS with CRLF ends. Each line is given in UTF-8 and
// must have a Shift-JIS form, since value() has no fallback here.
QByteArray IniLines(std::initializer_list<const char*> lines) {
    QByteArray text;
    for (const char* line : lines) {
        text += Utf8ToSjis(line).value();
        text += "\r\n";
    }
    return text;
}

TEST_F(FormSettingsTest, FirstStartShowsTheDesignValuesAndPathsBesideTheProgram) {
    form = std::make_unique<TForm1>(dialogs, errorBox, library);
    TForm1& f = *form;
    const QPoint placed = f.pos();
    f.FormCreate(Path("vardin").toStdString());

    EXPECT_EQ(f.AppFolder, Sjis(Folder() + "/"));
    EXPECT_EQ(f.pos(), placed);  // nothing stored: where the system put it
    const struct {
        QLineEdit* edit;
        QString text;
    } texts[] = {
        {f.Edit1, "1"},       {f.Edit2, "99999999"}, {f.Edit9, QStringLiteral("ｺﾝﾃｽﾄ")},
        {f.Edit7, "1"},       {f.Edit8, "4"},        {f.Edit10, "1"},
        {f.Edit11, "3"},      {f.Edit12, "31M"},     {f.Edit3, QStringLiteral("ALL JA コンテスト")},
        {f.Edit6, "MY CALL"}, {f.Edit16, "0"},       {f.Edit17, ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(t.edit->text(), t.text) << t.edit->objectName().toStdString();
    }
    EXPECT_EQ(OutputPathOf(f), Path("VARDIN.ZLO"));
    EXPECT_EQ(DatabasePathOf(f), Path("Hamlog.hdb"));
    EXPECT_TRUE(f.RadioButton9->isChecked());  // SearchSel 2: no filter
    EXPECT_TRUE(f.RadioButton1->isChecked());  // RecvStrSel 0: Rmks1
    EXPECT_TRUE(f.RadioButton6->isChecked());  // SendStrSel 2: fixed
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.ComboBox1->currentText(), "M");
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(FormSettingsTest, StoredValuesFillTheControlsAndMoveTheWindow) {
    const QString longName = QString(30, QChar(0x30B3));  // 60 bytes, over the limit of 50
    WriteAll(SettingsPath(), IniLines({"[Window]", "PosX=0x10", "PosY=40", "[hamlog]",
                                       "RecordStart=", "SearchSel=7", "RecvStrSel=1",
                                       "RecvNumOnly=5", "SendStrSel=0", "SendFix=599", "[ZLOG]",
                                       "power=3", "OutputFilename=/data/log/OLD.ZLO",
                                       "MyCall=ja1zzz", "Memo=  abc  ", "AutoFilename=1"}) +
                                 "ContestName=" + Sjis(longName).c_str() + "\r\n");
    TForm1& f = CreateForm();

    EXPECT_EQ(f.pos(), QPoint(16, 40));
    EXPECT_EQ(f.Edit1->text(), "");          // present and empty
    EXPECT_EQ(f.Edit2->text(), "99999999");  // missing: the design text
    EXPECT_TRUE(f.RadioButton9->isChecked());
    EXPECT_TRUE(f.RadioButton2->isChecked());
    EXPECT_TRUE(f.RadioButton4->isChecked());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.Edit12->text(), "599");
    EXPECT_EQ(f.ComboBox1->currentText(), "H");
    EXPECT_EQ(OutputPathOf(f), "/data/log/OLD.ZLO");
    EXPECT_EQ(f.Edit6->text(), "ja1zzz");
    EXPECT_EQ(f.Edit17->text(), "abc");
    EXPECT_TRUE(f.CheckBox2->isChecked());
    EXPECT_EQ(f.Edit3->text(), longName);
    EXPECT_EQ(DatabasePathOf(f), Path("Hamlog.hdb"));
}

TEST_F(FormSettingsTest, CloseWritesEveryControlAndTheNextStartReadsThemBack) {
    TForm1& f = CreateForm();
    f.show();
    f.move(123, 45);
    PutText(f.Edit1, "10");
    PutText(f.Edit2, "20");
    f.RadioButton7->setChecked(true);
    PutText(f.Edit9, QStringLiteral("ﾃｽﾄ"));
    f.RadioButton3->setChecked(true);
    f.CheckBox1->setChecked(true);
    f.RadioButton5->setChecked(true);
    PutOutputPath(f, Path("out/2024_TEST.ZLO"));
    PutText(f.Edit3, QStringLiteral("全市全郡\\"));
    f.ComboBox1->setCurrentIndex(-1);
    PutText(f.Edit17, QStringLiteral("メモ"));
    f.CheckBox2->setChecked(true);
    const WindowSettings before = f.CurrentValues();

    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    const QByteArray ini = ReadAll(SettingsPath());
    const qsizetype window = ini.indexOf("[Window]");
    const qsizetype hamlog = ini.indexOf("[Hamlog]");
    const qsizetype zlog = ini.indexOf("[zLog]");
    EXPECT_TRUE(window >= 0 && window < hamlog && hamlog < zlog) << ini.toStdString();
    EXPECT_TRUE(ini.contains("PosX=123\r\n"));
    EXPECT_TRUE(ini.contains("Power=-1\r\n"));
    EXPECT_FALSE(ini.contains("Hamlog.hdb"));

    form.reset();
    TForm1& again = CreateForm();
    WindowSettings after = again.CurrentValues();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

TEST_F(FormSettingsTest, UnwritableSettingsAskWhetherToCloseWithoutSaving) {
    TForm1& f = CreateForm();
    f.show();
    // This first close creates the file, so there are saved settings to protect when writing is
    // refused.
    ASSERT_TRUE(f.close());
    f.show();
    PutText(f.Edit1, "77");
    const QByteArray saved = ReadAll(SettingsPath());

    const std::string settingsFile = SettingsPath().toStdString();
    ASSERT_TRUE(folder.MakeUnwritable(settingsFile));
    // Checks that the refusal really works for this user; an account that may write regardless of
    // permissions would make the closes below succeed.
    ASSERT_FALSE(QFile(SettingsPath()).open(QIODevice::Append));
    // "いいえ": the window stays, and every further close asks again.
    dialogs.closeWithoutSavingAnswer = false;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.close());
    // Two equal entries, one for each refused close, each naming the file and the cause.
    EXPECT_EQ(dialogs.closeQuestions,
              QStringList(2, SettingsPath() +
                                 QStringLiteral(" に書き込めません（変更が許可されていません）.")));
    EXPECT_TRUE(errorBox.shown.isEmpty());  // one box, not two
    EXPECT_EQ(ReadAll(SettingsPath()), saved);

    // Writable again: the close saves.
    folder.MakeWritable(settingsFile);
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(ReadAll(SettingsPath()).contains("RecordStart=77\r\n"));
    // Still 2: a close that can save asks nothing.
    EXPECT_EQ(dialogs.closeQuestions.size(), 2);

    // "はい": the window closes and the file stays as it was.
    f.show();
    PutText(f.Edit1, "88");
    // Holds RecordStart=77 from the last good close; the 88 typed above must not reach it.
    const QByteArray kept = ReadAll(SettingsPath());
    ASSERT_TRUE(folder.MakeUnwritable(settingsFile));
    dialogs.closeWithoutSavingAnswer = true;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dialogs.closeQuestions.size(), 3);
    EXPECT_EQ(ReadAll(SettingsPath()), kept);
}

// A settings file that does not read whole is named in the status line with
// its line; the window starts from the values it could read and saves
// nothing over the file until the user changes a setting.
TEST_F(FormSettingsTest, SettingsThatDoNotReadWholeAreKeptUntilASettingChanges) {
    const struct {
        const char* name;
        // The byte order mark commits the file to UTF-8, so the status blames the encoding; the
        // second case has no mark and fits neither encoding. In both, the bad byte is in the
        // fourth line, ContestName.
        QByteArray bytes;
        QString status;
    } cases[] = {
        {"mark and a byte that is not UTF-8",
         "\xEF\xBB\xBF[Hamlog]\nRecordStart=5\n[zLog]\nContestName=\xE3\x83\x86\xFF\nMyCall="
         "JA1ZZZ\n",
         QStringLiteral("VARDIN.ini 4行目にUTF-8でない文字（保存は変更後）")},
        {"neither UTF-8 nor Shift-JIS",
         "[Hamlog]\r\nRecordStart=5\r\n[zLog]\r\nContestName=\xE3\x83\x86\xFF\r\nMyCall=JA1ZZZ\r\n",
         QStringLiteral("VARDIN.ini 4行目が読めません（保存は設定の変更後）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(SettingsPath(), c.bytes);
        TForm1& f = CreateForm();
        EXPECT_EQ(f.StaticText1->text(), c.status);
        // Whole, line number included.
        EXPECT_LE(f.StaticText1->fontMetrics().horizontalAdvance(c.status), f.StaticText1->width());
        EXPECT_EQ(f.Edit1->text(), "5");
        // MyCall stands after the bad line, so reading must go on past it.
        EXPECT_EQ(f.Edit6->text(), "JA1ZZZ");
        EXPECT_EQ(f.Edit3->text(), QStringLiteral("ALL JA コンテスト"));  // the line left out
        f.show();
        f.move(f.pos() + QPoint(7, 7));  // the window's place is no setting
        EXPECT_TRUE(f.close());
        // Compared byte for byte: even rewriting the same values with other line ends would fail.
        EXPECT_EQ(ReadAll(SettingsPath()), c.bytes);

        // Changed and closed: saved, the line that did not read kept with "?".
        f.show();
        PutText(f.Edit1, "6");
        EXPECT_TRUE(f.close());
        const QByteArray saved = ReadAll(SettingsPath());
        EXPECT_TRUE(saved.contains("RecordStart=6\r\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("MyCall=JA1ZZZ\r\n")) << saved.toStdString();
        // With the stored name unread, the save writes the name the window showed in its place.
        EXPECT_TRUE(saved.contains(
            QByteArray::fromStdString("ContestName=" + Sjis(QStringLiteral("ALL JA コンテスト")))))
            << saved.toStdString();
        form.reset();
    }
}

// A settings file that cannot be read at all is named in the status line
// with its cause; the window starts from the first start's values and leaves
// the file as it is until the user changes a setting.
TEST_F(FormSettingsTest, UnreadableSettingsAreSaidAndLeftAsTheyAre) {
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        QString status;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         QStringLiteral("VARDIN.ini は通常のファイルではありません（保存は変更後）")},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); },
         QStringLiteral("VARDIN.ini は通常のファイルではありません（保存は変更後）")},
        {"2.1 MB",
         [](const fs::path& p) {
             WriteBytes(p, "[zLog]\r\nMyCall=JA1ZZZ\r\n" + std::string(2'100'000, ';'));
             return true;
         },
         QStringLiteral("VARDIN.ini が大きすぎて読めません（保存は変更後）")},
        // Root reads a file of mode 000 all the same.
        {"mode 000",
         [](const fs::path& p) {
             WriteBytes(p, "[zLog]\r\nMyCall=JA1ZZZ\r\n");
             return ::geteuid() != 0 && ::chmod(p.c_str(), 0) == 0;
         },
         QStringLiteral("VARDIN.ini の読み取りが許可されていません（保存は変更後）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = SettingsPath().toStdString();
        fs::remove_all(path);
        if (!c.make(path)) {
            SkipRow(c.name, "cannot be made here");
            continue;
        }
        const auto before = fs::status(path).type();
        const std::uintmax_t size = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        TForm1& f = CreateForm();
        EXPECT_EQ(f.StaticText1->text(), c.status);
        EXPECT_LE(f.StaticText1->fontMetrics().horizontalAdvance(c.status), f.StaticText1->width());
        EXPECT_EQ(f.Edit6->text(), "MY CALL");  // the first start's own call
        f.show();
        EXPECT_TRUE(f.close());
        EXPECT_EQ(fs::status(path).type(), before);
        if (size > 0) {
            EXPECT_EQ(fs::file_size(path), size);
        }
        form.reset();
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    }
}

// A stored place that leaves the title bar off every screen is not used: the
// window goes where its title bar and convert button can be reached, and that
// visible place is saved.
TEST_F(FormSettingsTest, UnreachableStoredPlaceMovesTheWindowWhereItCanBeReached) {
    // One coordinate lies far to the right, the other above the top edge.
    WriteAll(SettingsPath(), IniLines({"[Window]", "PosX=100000", "PosY=-200"}));
    TForm1& f = CreateForm();
    // pos() is the corner of the frame, while the button's geometry starts below the title bar.
    // Adding the bar to the height and moving the button down by it measures both from the same
    // corner.
    const WindowShape shape{QSize(f.width(), f.height() + kTitleBarHeight),
                            f.Button4->geometry().translated(0, kTitleBarHeight)};
    EXPECT_TRUE(Reachable(f.pos(), shape, AvailableScreens())) << f.pos().x() << "," << f.pos().y();

    f.show();
    // Read again after show(), since the window system may still move the window; the saved place
    // must match this one.
    const QPoint shown = f.pos();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(shown, QSize(f.width(), kTitleBarHeight))));
    ASSERT_TRUE(f.close());
    const QByteArray ini = ReadAll(SettingsPath());
    EXPECT_TRUE(ini.contains("PosX=" + QByteArray::number(shown.x()) + "\r\n")) << ini.data();
    EXPECT_TRUE(ini.contains("PosY=" + QByteArray::number(shown.y()) + "\r\n")) << ini.data();
}

TEST_F(FormSettingsTest, FolderCodePage932CannotSpellKeepsNoPathsAndClosesWithoutSaving) {
    // "é" has no code page 932 form: a lossy "caf?" would name another folder.
    const QString unspellable = Path(QStringLiteral("café"));
    ASSERT_TRUE(QDir().mkpath(unspellable));
    WriteAll(unspellable + "/VARDIN.ini", "[Hamlog]\r\nRecordStart=5\r\n");
    TForm1 f(dialogs, errorBox, library);

    EXPECT_THROW(f.FormCreate((unspellable + "/vardin").toStdString()), std::runtime_error);
    EXPECT_EQ(f.AppFolder, "");
    EXPECT_EQ(DatabasePathOf(f), "");
    EXPECT_EQ(f.Edit1->text(), "1");  // design values stay
    f.show();
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(errorBox.shown.isEmpty());
    EXPECT_EQ(ReadAll(unspellable + "/VARDIN.ini"), "[Hamlog]\r\nRecordStart=5\r\n");
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
}

}  // namespace
}  // namespace vardin::testing
