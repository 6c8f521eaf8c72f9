// Which HAMLOG folder the window opens, in its order, with a fake home
// holding fake Wine prefixes; and the folder box that changes it.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/preview_dialog.h"
#include "app/typing_limit.h"
#include "fakes.h"
#include "places/recent_folders.h"

namespace vardin::testing {
namespace {

// A HAMLOG folder whose VARDIN.ini names it in the own call sign, so the
// window shows whose settings it read.
QString MakeHamlog(const fs::path& folder, const char* call, const char* name = "Hamlog.hdb") {
    fs::create_directories(folder);
    WriteBytes(folder / name, "x");
    WriteBytes(folder / "VARDIN.ini", std::string("[zLog]\r\nMyCall=") + call + "\r\n");
    return QString::fromStdString(folder.string());
}

// A program folder, a home with its prefixes, and a window started there.
struct Scene {
    TempFolder program;
    TempFolder home;
    FakeDialogs dialogs;
    FakeErrorBox errorBox;
    Hamlog50Library library;
    UserPlaces places{home.path().string(), "", ""};
    std::unique_ptr<TForm1> form;

    fs::path Prefix(const std::string& path) const { return home.path() / path / "drive_c"; }
    TForm1& Start(std::optional<std::string> argument = std::nullopt) {
        form = std::make_unique<TForm1>(dialogs, errorBox, library);
        form->UsePlaces(places, std::move(argument));
        form->FormCreate((program.path() / "vardin").string());
        return *form;
    }
    QString InUse() const { return QString::fromStdString(SjisToUtf8Lossy(form->HamlogFolder)); }
};

TEST(HamlogFolder, OrderOwnFolderArgumentLastUsedOneFoundSeveralNone) {
    struct Row {
        const char* name;
        std::function<void(Scene&)> make;
        const char* argument;  // below the home folder; nullptr for none
        const char* call;      // whose settings were read; "" when no folder is in use
        int asked;             // times the folder dialog was shown
    };
    const auto wine = [](Scene& s) { return MakeHamlog(s.Prefix(".wine") / "HAMLOG", "JA1WINE"); };
    const auto bottle = [](Scene& s) {
        return MakeHamlog(s.Prefix(".local/share/bottles/bottles/Ham") / "Hamlog", "JA1BTL");
    };
    const std::vector<Row> rows = {
        {"own folder",
         [&](Scene& s) {
             wine(s);
             MakeHamlog(s.program.path(), "JA1OWN");
         },
         nullptr, "JA1OWN", 0},
        {"argument: the database, in upper case",
         [&](Scene& s) {
             wine(s);
             MakeHamlog(s.home.path() / "copy", "JA1ARG", "HAMLOG.HDB");
         },
         "copy/HAMLOG.HDB", "JA1ARG", 0},
        {"last used",
         [&](Scene& s) {
             wine(s);
             RememberFolder(s.places, bottle(s).toStdString());
         },
         nullptr, "JA1BTL", 0},
        {"one found", [&](Scene& s) { wine(s); }, nullptr, "JA1WINE", 0},
        {"several found: asked at the first start, the second picked",
         [&](Scene& s) {
             wine(s);
             s.dialogs.folderAnswers << bottle(s);
         },
         nullptr, "JA1BTL", 1},
        {"none found: asked at the first start, cancelled", [](Scene&) {}, nullptr, "", 1},
        {"several found, not the first start: not asked",
         [&](Scene& s) {
             wine(s);
             bottle(s);
             RememberFolder(s.places, (s.home.path() / "gone").string());
         },
         nullptr, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene s;
        row.make(s);
        const bool own = row.call == std::string("JA1OWN");
        TForm1& f =
            s.Start(row.argument != nullptr
                        ? std::optional<std::string>((s.home.path() / row.argument).string())
                        : std::nullopt);

        EXPECT_EQ(s.dialogs.folderExplanations.size(), row.asked);
        if (row.asked > 0) {
            EXPECT_TRUE(s.dialogs.folderExplanations.front().contains("~/.wine"));
            EXPECT_EQ(s.dialogs.folderOffers.size(), row.call[0] != '\0' ? 2 : 0);
        }
        EXPECT_EQ(f.Edit6->text(), row.call[0] != '\0' ? row.call : "MY CALL");
        const QString inUse = s.InUse();
        const std::vector<Utf8String> recent = ReadRecentFolders(s.places);
        if (own) {
            // As it always was: nothing says which folder, nothing remembered.
            EXPECT_EQ(inUse.toStdString(), s.program.path().string() + "/");
            EXPECT_EQ(f.StaticText1->text(), "  HAMLOGと同じフォルダーで実行させて下さい");
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(kWindowTitle));
            EXPECT_TRUE(recent.empty());
        } else if (row.call[0] != '\0') {
            const QString shown = inUse.chopped(1);
            EXPECT_TRUE(f.windowTitle().contains(shown)) << f.windowTitle().toStdString();
            EXPECT_TRUE(f.StaticText1->text().startsWith("HAMLOGフォルダー: "));
            EXPECT_EQ(f.HamlogFolderBox->currentData().toString(), shown);
            EXPECT_EQ(DatabasePathOf(f), inUse + "Hamlog.hdb");
            ASSERT_FALSE(recent.empty());
            EXPECT_EQ(QString::fromStdString(recent.front()), shown);  // used last now
        } else {
            EXPECT_EQ(inUse, "");
            EXPECT_EQ(DatabasePathOf(f), "");
            EXPECT_EQ(f.StaticText1->text(), "HAMLOGのフォルダーを右上の欄で選んで下さい");
            EXPECT_EQ(f.HamlogFolderBox->currentIndex(), -1);
            EXPECT_EQ(f.ComboBox1->currentText(), "M");  // the first start's inputs
        }
        // The settings go back where they came from; with no folder, nowhere.
        PutText(f.Edit17, "saved");
        ASSERT_TRUE(f.close());
        if (!inUse.isEmpty()) {
            EXPECT_TRUE(ReadAll(inUse + "VARDIN.ini").contains("Memo=saved"));
        }
        EXPECT_EQ(fs::exists(s.program.path() / "VARDIN.ini"), own);
    }
}

class HamlogFolderTest : public FormTest {
protected:
    TForm1& Start() {
        form = std::make_unique<TForm1>(dialogs, errorBox, library, writes);
        form->UsePlaces(places, std::nullopt);
        form->FormCreate(Path("vardin").toStdString());
        return *form;
    }
    QString InUse() const { return QString::fromStdString(SjisToUtf8Lossy(form->HamlogFolder)); }
    fs::path Prefix(const std::string& path) const { return home.path() / path / "drive_c"; }

    TempFolder home;
    UserPlaces places{home.path().string(), "", ""};
};

// A list of the folders used that cannot be written is said; the folder is
// used all the same.
TEST_F(HamlogFolderTest, AListOfFoldersThatCannotBeWrittenIsSaid) {
    MakeHamlog(Prefix(".wine") / "HAMLOG", "JA1WINE");
    writes.SetRoom(0);
    TForm1& f = Start();
    writes.SetRoom(FailingWrites::kUnlimited);

    EXPECT_EQ(f.Edit6->text(), "JA1WINE");
    ASSERT_EQ(errorBox.shown.size(), 1);
    EXPECT_EQ(errorBox.shown[0].toStdString(),
              "使ったHAMLOGフォルダーの一覧 " + RecentFoldersFile(places) +
                  " に書き込めません（ディスクに空きがありません）.");
    EXPECT_TRUE(ReadRecentFolders(places).empty());
}

TEST_F(HamlogFolderTest, TheFolderBoxOffersRecentAndFoundFoldersAndAnother) {
    const QString wine = MakeHamlog(Prefix(".wine") / "HAMLOG", "JA1WINE");
    const QString cx = MakeHamlog(Prefix(".cxoffice/b") / "HAMLOG", "JA1CX");
    const QString copy = MakeHamlog(home.path() / "copy", "JA1COPY");
    RememberFolder(places, copy.toStdString());
    TForm1& f = Start();
    ASSERT_EQ(InUse(), copy + "/");
    QComboBox& box = *f.HamlogFolderBox;
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemData(0).toString(), copy);
    EXPECT_EQ(box.itemData(1).toString(), QString::fromStdString(fs::canonical(cx.toStdString())));
    EXPECT_EQ(box.itemData(2).toString(),
              QString::fromStdString(fs::canonical(wine.toStdString())));
    EXPECT_EQ(box.itemText(3), "別のフォルダーを選ぶ…");
    EXPECT_FALSE(box.itemData(3).isValid());

    // Another folder: the settings typed so far go to the folder left, the
    // new folder's own are read.
    PutText(f.Edit17, "copy memo");
    emit box.activated(2);
    EXPECT_EQ(InUse().chopped(1), box.itemData(0).toString());
    EXPECT_EQ(f.Edit6->text(), "JA1WINE");
    EXPECT_EQ(f.Edit17->text(), "");
    EXPECT_TRUE(ReadAll(copy + "/VARDIN.ini").contains("Memo=copy memo"));
    EXPECT_EQ(ReadRecentFolders(places).front(), box.itemData(0).toString().toStdString());

    // The dialog: a folder without the database is refused and asked again;
    // cancelling then changes nothing.
    dialogs.folderAnswers << QString::fromStdString(home.path().string());
    emit box.activated(box.count() - 1);
    EXPECT_EQ(dialogs.folderExplanations.size(), 2);
    EXPECT_EQ(dialogs.informations.size(), 1);
    EXPECT_EQ(f.Edit6->text(), "JA1WINE");
    EXPECT_EQ(box.currentIndex(), 0);
    dialogs.folderAnswers << copy;
    emit box.activated(box.count() - 1);
    EXPECT_EQ(InUse(), copy + "/");
    EXPECT_EQ(f.Edit17->text(), "copy memo");

    // Settings the folder left cannot keep: the user is asked, naming the
    // cause. No: the window stays there, the typed values kept. Yes: it
    // switches, the old file as it was; no folder traps the user.
    if (!home.MakeUnwritable(copy.toStdString() + "/VARDIN.ini")) {
        SkipRow("unwritable settings", "this file system cannot make a file unwritable");
        return;
    }
    const QByteArray kept = ReadAll(copy + "/VARDIN.ini");
    PutText(f.Edit17, "typed");
    dialogs.yesNoAnswer = false;
    emit box.activated(2);
    EXPECT_EQ(InUse(), copy + "/");
    EXPECT_EQ(f.Edit17->text(), "typed");
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].contains(copy + "/VARDIN.ini"))
        << dialogs.yesNoQuestions[0].toStdString();
    EXPECT_TRUE(dialogs.yesNoQuestions[0].contains(QStringLiteral("保存せずに")));
    EXPECT_EQ(box.currentIndex(), 0);

    dialogs.yesNoAnswer = true;
    const QString other = box.itemData(2).toString();
    emit box.activated(2);
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 2);
    EXPECT_EQ(InUse().chopped(1), other);
    EXPECT_NE(f.Edit6->text(), "JA1COPY");  // the other folder's own settings
    EXPECT_EQ(ReadAll(copy + "/VARDIN.ini"), kept);
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
    home.MakeWritable(copy.toStdString() + "/VARDIN.ini");
}

// A folder switched to whose settings file cannot be read says so in the
// status line, and leaving it saves nothing over the file.
TEST_F(HamlogFolderTest, ASwitchToUnreadableSettingsSaysSoAndKeepsTheFile) {
    MakeHamlog(Prefix(".wine") / "HAMLOG", "JA1WINE");
    const QString copy = MakeHamlog(home.path() / "copy", "JA1COPY");
    RememberFolder(places, copy.toStdString());
    TForm1& f = Start();
    ASSERT_EQ(InUse(), copy + "/");
    const fs::path wineIni = Prefix(".wine") / "HAMLOG" / "VARDIN.ini";
    fs::remove(wineIni);
    ASSERT_EQ(::mkfifo(wineIni.c_str(), 0600), 0);
    QComboBox& box = *f.HamlogFolderBox;
    ASSERT_EQ(box.count(), 3);
    emit box.activated(1);
    ASSERT_EQ(InUse(),
              QString::fromStdString(fs::canonical(Prefix(".wine") / "HAMLOG").string()) + "/");
    EXPECT_EQ(f.StaticText1->text(),
              QStringLiteral("VARDIN.ini は通常のファイルではありません（保存は変更後）"));
    EXPECT_EQ(f.Edit6->text(), "MY CALL");
    emit box.activated(1);  // back to copy: nothing saved over the FIFO
    EXPECT_EQ(InUse(), copy + "/");
    EXPECT_TRUE(fs::is_fifo(wineIni));
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
    EXPECT_TRUE(dialogs.yesNoQuestions.isEmpty());
}

// A wheel turned over the folder box or the sets box, or an arrow key on the
// closed folder box, changes nothing; the folder box's list, opened and used
// from the keyboard alone, still switches.
TEST_F(HamlogFolderTest, OnlyAChoiceInTheListSwitchesFoldersAndNoWheelLoadsASet) {
    MakeHamlog(Prefix(".wine") / "HAMLOG", "JA1WINE");
    const QString copy = MakeHamlog(home.path() / "copy", "JA1COPY");
    RememberFolder(places, copy.toStdString());
    TForm1& f = Start();
    ASSERT_EQ(InUse(), copy + "/");
    WriteBytes(home.path() / "copy" / "VARDIN.Field Day.ini", "[zLog]\r\nMyCall=JA1FD\r\n");
    f.ShowSets();
    ASSERT_EQ(f.SetsBox->count(), 1);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    QComboBox& box = *f.HamlogFolderBox;
    ASSERT_GE(box.count(), 3);
    for (QComboBox* turned : {&box, f.SetsBox}) {
        for (const int delta : {-120, 120}) {
            const QPointF at(turned->width() / 2.0, turned->height() / 2.0);
            QWheelEvent wheel(at, turned->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(turned, &wheel);
        }
    }
    box.setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Up}) {
        QTest::keyClick(&box, key);
    }
    QTest::keyClick(&box, Qt::Key_H);
    EXPECT_EQ(InUse(), copy + "/");
    EXPECT_EQ(f.Edit6->text(), "JA1COPY");
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(f.SetsBox->currentIndex(), -1);
    EXPECT_TRUE(ReadAll(copy + "/VARDIN.ini").startsWith("[zLog]\r\nMyCall=JA1COPY\r\n"));

    // Alt+Down, F4 and Space open the list; the arrows move in it and Enter
    // takes the folder.
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier},
          std::pair{Qt::Key_Space, Qt::NoModifier}}) {
        QTest::keyClick(&box, key, modifier);
        EXPECT_TRUE(box.view()->isVisible()) << key;
        box.hidePopup();
    }
    QTest::keyClick(&box, Qt::Key_F4);
    ASSERT_TRUE(box.view()->isVisible());
    const QString second = box.itemData(1).toString();
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(InUse().chopped(1), second);
    EXPECT_EQ(f.Edit6->text(), "JA1WINE");
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
}

// The box's open list shows whole paths (two prefixes' folders differ in the
// middle), as wide as the longest; only a path wider than the screen is cut,
// in the middle.
TEST_F(HamlogFolderTest, TheFolderBoxListsWholePaths) {
    const QString a = MakeHamlog(Prefix(".local/share/wineprefixes/hamlog-a") / "HAMLOG", "JA1A");
    const QString b = MakeHamlog(Prefix(".local/share/wineprefixes/hamlog-b") / "HAMLOG", "JA1B");
    const std::string part(200, 'x');
    const QString wide = MakeHamlog(home.path() / part / part / part / part / "HAMLOG", "JA1W");
    RememberFolder(places, wide.toStdString());
    RememberFolder(places, b.toStdString());
    RememberFolder(places, a.toStdString());
    TForm1& f = Start();
    f.show();
    QComboBox& box = *f.HamlogFolderBox;
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), box.itemData(0).toString());
    EXPECT_EQ(box.itemText(1), box.itemData(1).toString());
    const QString cut = box.itemText(2);
    EXPECT_NE(cut, wide);
    EXPECT_TRUE(cut.startsWith(QString::fromStdString(home.path().string()))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith("/HAMLOG")) << cut.toStdString();
    const int screen = box.screen()->availableGeometry().width();
    EXPECT_LE(box.fontMetrics().horizontalAdvance(cut), screen);

    EXPECT_FALSE(box.grab().isNull());  // the closed box draws its path cut to fit
    box.showPopup();
    const int listWidth = box.view()->window()->width();
    box.hidePopup();
    EXPECT_GT(listWidth, box.fontMetrics().horizontalAdvance(box.itemText(1)));
    EXPECT_LE(listWidth, screen);
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
}

// With no folder chosen, ⑧ and the preview first ask for one: cancelled,
// nothing runs and the status line says why; chosen, the command goes on in
// that folder, never in the program's.
TEST_F(HamlogFolderTest, NoFolderConvertAndPreviewAskForOneFirst) {
    struct Row {
        const char* name;
        QPushButton* (*button)(TForm1&);
        const char* refusal;
    };
    const Row rows[] = {
        {"convert", [](TForm1& f) { return f.Button4; },
         "HAMLOGのフォルダーが未選択のため変換できません"},
        {"preview", [](TForm1& f) { return f.PreviewButton; },
         "HAMLOGのフォルダーが未選択のためプレビューできません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TempFolder elsewhere;
        dialogs = FakeDialogs();
        TForm1& f = Start();  // nothing found; the first start's dialog is cancelled
        ASSERT_EQ(InUse(), "");
        f.show();
        const auto preview = [&f] { return f.findChild<PreviewDialog*>(); };

        const qsizetype asked = dialogs.folderExplanations.size();
        row.button(f)->click();
        EXPECT_EQ(dialogs.folderExplanations.size(), asked + 1);
        EXPECT_EQ(f.StaticText1->text(), QString::fromUtf8(row.refusal));
        EXPECT_EQ(dialogs.saveDialogCalls, 0);
        EXPECT_TRUE(preview() == nullptr || !preview()->isVisible());
        EXPECT_EQ(InUse(), "");

        const QString hamlog = MakeHamlog(elsewhere.path() / "HAMLOG", "JA1NEW");
        dialogs.folderAnswers << hamlog;
        row.button(f)->click();
        EXPECT_EQ(dialogs.folderExplanations.size(), asked + 2);
        EXPECT_EQ(InUse(), hamlog + "/");
        EXPECT_EQ(f.Edit6->text(), "JA1NEW");
        if (row.button(f) == f.Button4) {
            EXPECT_EQ(dialogs.saveDialogCalls, 1);
            EXPECT_EQ(dialogs.proposedName, hamlog + "/VARDIN.ZLO");
        } else {
            ASSERT_NE(preview(), nullptr);
            EXPECT_TRUE(preview()->isVisible());
            while (preview()->Busy()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                QEventLoop::WaitForMoreEvents);
            }
        }
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
        EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
        form.reset();
    }
}

// The set chosen last in a folder is chosen again there, after a switch and
// after a restart; each folder keeps its own, and a deleted one is not.
TEST_F(HamlogFolderTest, EachFolderChoosesItsLastSetAgain) {
    const QString a = MakeHamlog(home.path() / "a", "JA1A");
    const QString b = MakeHamlog(home.path() / "b", "JA1B");
    for (const QString& hamlog : {a, b}) {
        for (const char* name : {"ALL JA", "FD"}) {
            WriteBytes(hamlog.toStdString() + "/VARDIN." + name + ".ini",
                       std::string("[Hamlog]\r\nRecordStart=") + name + "\r\n");
        }
    }
    RememberFolder(places, b.toStdString());
    RememberFolder(places, a.toStdString());  // in use, b offered beside it
    const auto choose = [this](const QString& name) {
        QComboBox& sets = *form->SetsBox;
        const int index = sets.findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        sets.setCurrentIndex(index);
        emit sets.activated(index);
    };
    const auto switchTo = [this](const QString& hamlog) {
        QComboBox& box = *form->HamlogFolderBox;
        const int index = box.findData(hamlog);
        ASSERT_GE(index, 0) << hamlog.toStdString();
        emit box.activated(index);
        ASSERT_EQ(InUse(), hamlog + "/");
    };

    TForm1* f = &Start();
    ASSERT_EQ(InUse(), a + "/");
    EXPECT_EQ(f->SetsBox->currentIndex(), -1);  // none chosen yet
    EXPECT_FALSE(ReadAll(a + "/VARDIN.ini").contains("[Sets]"));
    choose("FD");
    switchTo(b);
    EXPECT_EQ(f->SetsBox->currentIndex(), -1);
    choose("ALL JA");
    switchTo(a);
    EXPECT_EQ(f->SetsBox->currentText(), "FD");
    EXPECT_EQ(f->Edit1->text(), "FD");
    ASSERT_TRUE(f->close());
    EXPECT_TRUE(ReadAll(a + "/VARDIN.ini").contains("[Sets]\r\nLast=FD\r\n"));
    EXPECT_TRUE(ReadAll(b + "/VARDIN.ini").contains("[Sets]\r\nLast=ALL JA\r\n"));

    f = &Start();  // a, used last
    EXPECT_EQ(f->SetsBox->currentText(), "FD");
    EXPECT_TRUE(f->SetDeleteButton->isEnabled());
    switchTo(b);
    EXPECT_EQ(f->SetsBox->currentText(), "ALL JA");
    f->SetDeleteButton->click();  // yes: kept as a backup, chosen no more
    EXPECT_EQ(f->SetsBox->currentIndex(), -1);
    ASSERT_TRUE(f->close());
    EXPECT_TRUE(ReadAll(b + "/VARDIN.ini").contains("[Sets]\r\nLast=\r\n"));
    f = &Start();
    ASSERT_EQ(InUse(), b + "/");
    EXPECT_EQ(f->SetsBox->currentIndex(), -1);
    EXPECT_TRUE(errorBox.shown.isEmpty()) << errorBox.shown.join("\n").toStdString();
}

}  // namespace
}  // namespace vardin::testing
