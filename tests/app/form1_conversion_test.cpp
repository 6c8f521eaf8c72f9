// The convert and the folder buttons, through the window with a real database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "app/typing_limit.h"
#include "fakes.h"
#include "formats/zlo_record.h"
#include "hamlog_writer.h"
#include "support/failing_writes.h"
#include "support/qsos.h"
#include "support/zlo_fields.h"

namespace vardin::testing {
namespace {

using hamlog_writer::Qso;

class FormConversionTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QDir(Folder()).mkdir("out"));
        output = Path("out/TEST.ZLO");
    }

    QString output;
};

const QString kThreeConverted = QStringLiteral("3件変換 ※zLogにて補完処理が必要です");
const QString kStartStatus = QStringLiteral("  HAMLOGと同じフォルダーで実行させて下さい");

TEST_F(FormConversionTest, ConvertButtonWritesTheHeaderAndOneRecordPerQso) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001"), ContestQso("JH1ABC", 2, "1004"),
                   ContestQso("JA1ABC/1", 5, "1103")});
    TForm1& f = CreateForm();
    f.show();
    dialogs.saveAnswer = output;
    bool disabledWhileAsked = true;
    bool busyWhileRunning = false;
    bool disabledWhileRunning = false;
    dialogs.whileSaveDialogOpen = [&] {
        disabledWhileAsked = !f.GroupBox2->isEnabled();
        // Runs at the run's first yield.
        QTimer::singleShot(0, &f, [&] {
            busyWhileRunning = f.cursor().shape() == Qt::WaitCursor;
            disabledWhileRunning = !f.GroupBox2->isEnabled() && !f.GroupBox3->isEnabled() &&
                                   !f.Button4->isEnabled() && !f.Button1->isEnabled() &&
                                   f.StaticText1->text().isEmpty();
        });
    };

    f.Button4->click();

    EXPECT_EQ(dialogs.saveDialogCalls, 1);
    EXPECT_EQ(dialogs.proposedName, Path("VARDIN.ZLO"));
    EXPECT_FALSE(disabledWhileAsked);
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_EQ(f.StaticText1->text(), kThreeConverted);
    EXPECT_EQ(OutputPathOf(f), output);
    const QByteArray zlo = ReadAll(output);
    ASSERT_EQ(zlo.size(), 4 * 256);
    const QByteArray firstQso = zlo.mid(256, 256);
    EXPECT_EQ(firstQso.mid(zlo::kCallSign, 7), QByteArray("\x06JA1YAA"));
    EXPECT_EQ(zlo.mid(3 * 256 + zlo::kCallSign, 9), QByteArray("\x08JA1ABC/1"));
    // Restored: inputs enabled, normal pointer, focus on the convert button.
    EXPECT_TRUE(f.GroupBox2->isEnabled());
    EXPECT_TRUE(f.GroupBox3->isEnabled());
    EXPECT_TRUE(f.Button4->isEnabled());
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.Button4->hasFocus());
    EXPECT_EQ(dialogs.overwriteCalls, 0);
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

TEST_F(FormConversionTest, CancelledDialogChangesNothing) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001")});
    TForm1& f = CreateForm();
    PutText(f.Edit3, "TEST");
    f.CheckBox2->setChecked(true);
    const WindowSettings before = f.CurrentValues();
    dialogs.saveAnswer.reset();

    f.Button4->click();

    EXPECT_EQ(dialogs.saveDialogCalls, 1);
    // The automatic name was proposed, yet nothing was kept of it.
    EXPECT_TRUE(dialogs.proposedName.endsWith("_TEST.ZLO")) << dialogs.proposedName.toStdString();
    EXPECT_EQ(f.CurrentValues(), before);
    EXPECT_EQ(f.StaticText1->text(), kStartStatus);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"Hamlog.hdb"}));
}

// Names that code page 932 can hold only as another character: the user is
// told, and nothing is created or changed.
TEST_F(FormConversionTest, ChosenNameCodePage932CannotSpellExactlyIsRefused) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001")});
    TForm1& f = CreateForm();
    for (const QString& name : {QStringLiteral("café.ZLO"), QStringLiteral("結果〜.ZLO")}) {
        SCOPED_TRACE(name.toStdString());
        errorBox.shown.clear();
        const WindowSettings before = f.CurrentValues();
        dialogs.saveAnswer = Path("out/" + name);

        f.Button4->click();

        ASSERT_EQ(errorBox.shown.size(), 1);
        EXPECT_TRUE(errorBox.shown[0].startsWith(Path("out/" + name) + " はShift-JIS"))
            << errorBox.shown[0].toStdString();
        EXPECT_EQ(f.CurrentValues(), before);
        EXPECT_EQ(f.StaticText1->text(), kStartStatus);
        EXPECT_TRUE(f.Button4->isEnabled());
        EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList());
    }
}

// The access library finds the database whatever the case of its name: a log
// saved as HAMLOG.HDB beside Hamlog.hdb would later be opened in its place.
TEST_F(FormConversionTest, DatabaseNameInAnyCaseIsRefused) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001")});
    const QByteArray database = ReadAll(Path("Hamlog.hdb"));
    TForm1& f = CreateForm();
    for (const QString& name : {QStringLiteral("HAMLOG.HDB"), QStringLiteral("hamlog.hdb")}) {
        SCOPED_TRACE(name.toStdString());
        errorBox.shown.clear();
        dialogs.saveAnswer = Path(name);

        f.Button4->click();

        EXPECT_EQ(
            errorBox.shown,
            QStringList({Path(name) + QStringLiteral(" はHAMLOGのデータベースです。別の名前を指定"
                                                     "して下さい.")}));
        EXPECT_EQ(f.StaticText1->text(), kStartStatus);
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"Hamlog.hdb"}));
        EXPECT_EQ(ReadAll(Path("Hamlog.hdb")), database);
    }
}

// Beside the program the database may be a link: the folder the file really
// lies in counts as well, since a run there would find the log in its place.
TEST_F(FormConversionTest, DatabaseNameWhereItsLinkLeadsIsRefused) {
    ASSERT_TRUE(QDir(Folder()).mkdir("real"));
    const std::string table = hamlog_writer::BuildHdb({ContestQso("JA1YAA", 0, "1001")});
    WriteAll(Path("real/Hamlog.hdb"),
             QByteArray(table.data(), static_cast<qsizetype>(table.size())));
    ASSERT_TRUE(QFile::link(Path("real/Hamlog.hdb"), Path("Hamlog.hdb")));
    TForm1& f = CreateForm();
    for (const QString& name :
         {QStringLiteral("real/HAMLOG.HDB"), QStringLiteral("real/hamlog.hdb")}) {
        SCOPED_TRACE(name.toStdString());
        errorBox.shown.clear();
        dialogs.saveAnswer = Path(name);

        f.Button4->click();

        EXPECT_EQ(
            errorBox.shown,
            QStringList({Path(name) + QStringLiteral(" はHAMLOGのデータベースです。別の名前を指定"
                                                     "して下さい.")}));
        EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files), QStringList({"Hamlog.hdb"}));
    }
}

TEST_F(FormConversionTest, ProgramFolderWithAWaveDashKeepsNoPaths) {
    // U+301C would come back from code page 932 as U+FF5E: another folder.
    const QString folderName = Path(QStringLiteral("ログ〜"));
    ASSERT_TRUE(QDir().mkpath(folderName));
    TForm1 f(dialogs, errorBox, library);
    EXPECT_THROW(f.FormCreate((folderName + "/vardin").toStdString()), std::runtime_error);
    EXPECT_EQ(f.AppFolder, "");
    f.show();
    EXPECT_TRUE(f.close());
    EXPECT_EQ(QDir(folderName).entryList(QDir::Files), QStringList());
}

// A disk that fills during the run: the status says so, the error box names
// the file and the cause, the file keeps whole records only, and the notes
// (here: UTC and Japan times mixed) come only as those of the records written.
TEST_F(FormConversionTest, FullDiskNeverShowsSuccess) {
    std::vector<Qso> qsos;
    for (int i = 0; i < 400; ++i) {
        qsos.push_back(ContestQso("JA1YAA", i % 60, "1001"));
    }
    qsos[0].utc = true;
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    PutText(f.Edit2, "400");
    const QString target = output;
    dialogs.saveAnswer = target;
    writes.SetRoom(64 * 1024);

    f.Button4->click();
    writes.SetRoom(testing::FailingWrites::kUnlimited);

    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("ファイル書き込みエラー"));
    const QByteArray zlo = ReadAll(target);
    EXPECT_GT(zlo.size(), 0);
    EXPECT_LT(zlo.size(), 401 * 256);
    EXPECT_EQ(zlo.size() % 256, 0);
    EXPECT_TRUE(f.Button4->isEnabled());
    ASSERT_EQ(errorBox.shown.size(), 1);
    EXPECT_TRUE(errorBox.shown[0].startsWith(
        target +
        QStringLiteral(" に書き込めません（ディスクに空きがありません）\n\n"
                       "書き込んだレコードについての注意:\n変換したQSOには UTC の時刻が 1 件")))
        << errorBox.shown[0].toStdString();
    EXPECT_EQ(dialogs.informations, QStringList());
}

// An output folder that takes no new file: the status says so as ever, and
// the error box names the file and why.
TEST_F(FormConversionTest, OutputFolderWithoutWritePermissionIsNamedInTheErrorBox) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001")});
    if (!folder.MakeUnwritable(folder.path() / "out")) {
        GTEST_SKIP() << "neither permissions nor the immutable flag hold here";
    }
    TForm1& f = CreateForm();
    dialogs.saveAnswer = output;

    f.Button4->click();

    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("ファイル作成エラー(1)"));
    ASSERT_EQ(errorBox.shown.size(), 1);
    EXPECT_TRUE(errorBox.shown[0].startsWith(output + QStringLiteral(" を作成できません（")))
        << errorBox.shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(f.Button4->isEnabled());
}

// The whole way from the window to the writer: the old file and its backup
// stay as they were, nothing is added beside them, and the window is back.
TEST_F(FormConversionTest, DeclinedOverwriteCancelsTheRunAndKeepsTheFile) {
    WriteDatabase({ContestQso("JA1YAA", 0, "1001"), ContestQso("JH1ABC", 2, "1004")});
    WriteAll(output, "old log");
    WriteAll(Path("out/TEST.BAK"), "older backup");
    TForm1& f = CreateForm();
    f.show();
    f.move(100, 50);
    dialogs.saveAnswer = output;
    dialogs.overwriteAnswer = false;

    f.Button4->click();

    EXPECT_EQ(dialogs.overwriteCalls, 1);
    // Placed by the writer from the window's and the button's positions.
    EXPECT_EQ(dialogs.overwriteAt, QPoint(100 + 416 - 260, 50 + 319 - 200));
    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("変換を中止しました"));
    EXPECT_EQ(ReadAll(output), QByteArray("old log"));
    EXPECT_EQ(ReadAll(Path("out/TEST.BAK")), QByteArray("older backup"));
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList({"TEST.BAK", "TEST.ZLO"}));
    EXPECT_TRUE(f.Button4->isEnabled());
    EXPECT_TRUE(f.GroupBox3->isEnabled());
}

TEST_F(FormConversionTest, ImpossibleDateIsShownInTheErrorBox) {
    Qso bad = ContestQso("JA1BAD", 0, "1");
    bad.month = 13;
    WriteDatabase({ContestQso("JA1YAA", 0, "1001"), bad});
    TForm1& f = CreateForm();
    dialogs.saveAnswer = output;

    f.Button4->click();

    ASSERT_EQ(errorBox.shown.size(), 1);
    EXPECT_EQ(errorBox.shown[0], QStringLiteral("日付に変換できない値が渡されました."));
    EXPECT_EQ(ReadAll(output).size(), 2 * 256);
}

TEST_F(FormConversionTest, ClosingDuringARunWaitsForTheRunThenSavesAndEnds) {
    std::vector<Qso> qsos;
    for (int i = 0; i < 5; ++i) {
        qsos.push_back(ContestQso("JA1AAA", i, "100"));
    }
    // Mixed time zones: the note about them must not hold the close up.
    qsos[4].utc = true;
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    f.show();
    // Chosen, so the run's first yield comes after its first record written.
    f.ZlogVersionBox->setCurrentIndex(0);
    dialogs.saveAnswer = output;
    bool settingsAtClose = true;
    bool visibleAfterClose = false;
    qint64 outputAtClose = -1;
    // Posted before the run; taken at the run's first yield.
    dialogs.whileSaveDialogOpen = [&] {
        QTimer::singleShot(0, &f, [&] {
            EXPECT_FALSE(f.close());
            settingsAtClose = QFile::exists(SettingsPath());
            visibleAfterClose = f.isVisible();
            outputAtClose = QFileInfo(output).size();
        });
    };
    QTimer::singleShot(0, &f, [&] { f.Button4->click(); });
    bool timedOut = false;
    QTimer::singleShot(20000, &f, [&] {
        timedOut = true;
        QCoreApplication::exit(99);
    });

    const int exitCode = QApplication::exec();

    EXPECT_FALSE(timedOut);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(outputAtClose, 2 * 256);
    // Held back: the window stays in sight and nothing is saved mid-run.
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_FALSE(settingsAtClose);
    EXPECT_TRUE(ReadAll(SettingsPath()).contains(("OutputFilename=" + output + "\r\n").toUtf8()));
    EXPECT_EQ(ReadAll(output).size(), 6 * 256);
    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("5件変換 ※zLogにて補完処理が必要です"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_F(FormConversionTest, NotesAfterTheRunShareOneBox) {
    std::vector<Qso> qsos = {ContestQso("JA1YAA", 0, "1001"), ContestQso("JH1ABC", 2, "1004"),
                             ContestQso("JA1ABC/1", 5, "1103")};
    qsos[1].utc = true;
    qsos[1].freq = "8";
    qsos[2].mode = "FT8";
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    f.Edit17->setText(QStringLiteral("PSE QSL"));
    const struct {
        QString output;
        QStringList lineStarts;
    } runs[] = {
        {output,
         {QStringLiteral("変換したQSOには UTC の時刻が 1 件、日本時間の時刻が 2 件"),
          QStringLiteral("周波数からバンドが決まらないQSOが 1 件"),
          QStringLiteral("モードが CW, SSB, FM, AM, RTTY 以外のQSOが 1 件"),
          QStringLiteral("メモの「PSE QSL」は"),
          QStringLiteral("自コールサインが初期値の「MY CALL」のままです。"
                         "ヘッダーにはそのまま書き込みました")}},
        {Path("TEST.ZLOX"),
         {QStringLiteral("変換したQSOには UTC の時刻が 1 件、日本時間の時刻が 2 件"),
          QStringLiteral("周波数からバンドが決まらないQSOが 1 件"),
          QStringLiteral("自コールサインが初期値の「MY CALL」のままです。")}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.output.toStdString());
        dialogs.informations.clear();
        dialogs.saveAnswer = run.output;

        f.Button4->click();

        EXPECT_EQ(f.StaticText1->text(), kThreeConverted);
        ASSERT_EQ(dialogs.informations.size(), 1);
        const QStringList lines = dialogs.informations[0].split(u'\n');
        ASSERT_EQ(lines.size(), run.lineStarts.size()) << dialogs.informations[0].toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].startsWith(run.lineStarts[i])) << lines[i].toStdString();
        }
    }

    // Nothing to tell: no box.
    WriteDatabase({ContestQso("JA1YAA", 0, "1001")});
    f.Edit17->clear();
    f.Edit6->setText(QStringLiteral("JA1ZZZ"));
    dialogs.informations.clear();
    dialogs.saveAnswer = output;
    f.Button4->click();
    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("1件変換 ※zLogにて補完処理が必要です"));
    EXPECT_TRUE(dialogs.informations.isEmpty());

    // A fixed sent number its columns cut: said once, with the part written.
    WriteDatabase({ContestQso("JA1YAA", 0, "1001"), ContestQso("JH1ABC", 2, "1004")});
    f.RadioButton6->setChecked(true);
    f.Edit12->setText(QStringLiteral("1001H"));
    f.Edit10->setText(QStringLiteral("1"));
    f.Edit11->setText(QStringLiteral("3"));
    f.Button4->click();
    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("2件変換 ※zLogにて補完処理が必要です"));
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_EQ(dialogs.informations[0],
              QStringLiteral("④ 送信ナンバーの固定「1001H」は、先頭と桁数により「100」として"
                             "書き込みました"));
}

// A VARDIN.ini saved by a Linux editor (UTF-8, a byte-order mark, LF lines)
// converts as its Shift-JIS twin does, is said once, and is saved back in
// Shift-JIS.
TEST_F(FormConversionTest, Utf8SettingsFileConvertsAsItsShiftJisTwin) {
    const std::string contest = Sjis(QStringLiteral("1001 ｺﾝﾃｽﾄ"));
    WriteDatabase({ContestQso("JA1YAA", 0, contest.c_str()), ContestQso("JH1ABC", 2, "rag chew"),
                   ContestQso("JA1ABC/1", 5, contest.c_str())});
    const QByteArray utf8 = QStringLiteral(
                                "[Hamlog]\nSearchSel=0\nSearchWord=ｺﾝﾃｽﾄ\nSendFix=１０Ｈ\n"
                                "[zLog]\nContestName=ＡＬＬ ＪＡ\nMyCall=JA1ZZZ\nPower=1\n")
                                .toUtf8();
    QByteArray shiftJis;
    for (const QByteArray& line : utf8.split('\n')) {
        if (!line.isEmpty()) {
            shiftJis += QByteArray::fromStdString(Sjis(QString::fromUtf8(line))) + "\r\n";
        }
    }
    const struct {
        QByteArray ini;
        QString output;
        QString startStatus;
    } twins[] = {
        {shiftJis, Path("out/SJIS.ZLO"), kStartStatus},
        {"\xEF\xBB\xBF" + utf8, Path("out/UTF8.ZLO"),
         QStringLiteral("VARDIN.ini をUTF-8として読みました（保存はShift-JIS）")},
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.output.toStdString());
        WriteAll(SettingsPath(), twin.ini);
        form.reset();
        TForm1& f = CreateForm();
        EXPECT_EQ(f.StaticText1->text(), twin.startStatus);
        dialogs.saveAnswer = twin.output;

        f.Button4->click();

        EXPECT_EQ(f.StaticText1->text(), QStringLiteral("2件変換 ※zLogにて補完処理が必要です"));
        ASSERT_TRUE(f.close());
    }
    const auto logBytes = [](const QString& path) {
        return WithoutQsoIds(ReadAll(path).toStdString(), 256);
    };
    EXPECT_EQ(logBytes(Path("out/UTF8.ZLO")), logBytes(Path("out/SJIS.ZLO")));
    const QByteArray saved = ReadAll(SettingsPath());
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(saved.contains(
        "SearchWord=" + QByteArray::fromStdString(Sjis(QStringLiteral("ｺﾝﾃｽﾄ"))) + "\r\n"))
        << saved.toStdString();
}

// What `make run` shows: the sample database converted with the design values.
TEST_F(FormConversionTest, SampleDatabaseConvertsEveryQso) {
    ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, Path("Hamlog.hdb")));
    QFile text(SAMPLE_TEXT);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<QStringList> qsos;
    while (!text.atEnd()) {
        const QString line = QString::fromUtf8(text.readLine()).chopped(1);
        if (!line.isEmpty() && !line.startsWith('#')) {
            qsos.push_back(line.split('\t'));
        }
    }
    ASSERT_FALSE(qsos.empty());
    TForm1& f = CreateForm();
    dialogs.saveAnswer = output;

    f.Button4->click();

    EXPECT_EQ(f.StaticText1->text(),
              QString::number(qsos.size()) + QStringLiteral("件変換 ※zLogにて補完処理が必要です"));
    const QByteArray zlo = ReadAll(output);
    ASSERT_EQ(zlo.size(), static_cast<qsizetype>(256 * (qsos.size() + 1)));
    const QStringList modes = {"CW", "SSB", "FM", "AM", "RTTY"};
    // zLog's band codes for the sample's frequencies, by their whole MHz.
    const std::map<QString, int> bandByMhz = {
        {"1", 0},    {"3", 1},     {"7", 2},     {"14", 4},    {"21", 6},
        {"28", 8},   {"50", 9},    {"144", 10},  {"145", 10},  {"430", 11},
        {"433", 11}, {"1294", 12}, {"1295", 12}, {"1296", 12},
    };
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const QStringList& qso = qsos[i];
        SCOPED_TRACE(qso.join(' ').toStdString());
        const QByteArray bytes = zlo.mid(static_cast<qsizetype>(256 * (i + 1)), 256);
        const std::string_view record(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        EXPECT_EQ(ZloText(record, zlo::kCallSign), qso[0].toStdString());
        EXPECT_EQ(ZloText(record, zlo::kSentNumber), "31M");
        // The first four bytes of remarks 1, as the design values say.
        EXPECT_EQ(ZloText(record, zlo::kRcvdNumber), Sjis(qso.value(10)).substr(0, 4));
        EXPECT_EQ(ZloByte(record, zlo::kMode), modes.indexOf(qso[7]));
        ASSERT_TRUE(bandByMhz.count(qso[6].section('.', 0, 0)));
        EXPECT_EQ(ZloByte(record, zlo::kBand), bandByMhz.at(qso[6].section('.', 0, 0)));
        EXPECT_EQ(ZloByte(record, zlo::kPower), 2);  // "M"

        // Date "yyyy/mm/dd" and time "hh:mm" with its zone letter, as typed in
        // HAMLOG: days since 1899-12-30 and the time as a fraction of a day.
        const QStringList date = qso[1].split('/');
        using namespace std::chrono;
        const sys_days day{year{date[0].toInt()} / date[1].toInt() / date[2].toInt()};
        const double days = static_cast<double>((day - sys_days{1899y / 12 / 30}).count()) +
                            (qso[2].left(2).toInt() * 60 + qso[2].mid(3, 2).toInt()) / 1440.0;
        EXPECT_DOUBLE_EQ(ZloDouble(record, zlo::kDateTime), days);
        EXPECT_EQ(ZloUint16(record, zlo::kReportA), qso[4].toInt());
        EXPECT_EQ(ZloUint16(record, zlo::kReportB), qso[5].toInt());
    }
}

// What `make run` shows first: the demo folder's own settings keep the
// sample's contest QSOs (Rmks1 holds ｺﾝﾃｽﾄ) and give an own call sign, so the
// first conversion is a contest log and no box about the QSOs outside it.
TEST_F(FormConversionTest, DemoFolderSettingsConvertTheSampleToAContestLog) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {SOURCE_FOLDER "/scripts/demo-folder", CMAKE_BINARY_FOLDER, Folder()});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAll().toStdString();
    QFile text(SAMPLE_TEXT);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly | QIODevice::Text));
    int qsos = 0;
    int contest = 0;
    while (!text.atEnd()) {
        const QString line = QString::fromUtf8(text.readLine()).chopped(1);
        if (!line.isEmpty() && !line.startsWith('#')) {
            ++qsos;
            contest += line.section('\t', 10, 10).contains(QStringLiteral("ｺﾝﾃｽﾄ")) ? 1 : 0;
        }
    }
    ASSERT_GT(qsos, contest);  // the sample holds QSOs outside the contest
    ASSERT_GT(contest, 0);
    TForm1& f = CreateForm();
    dialogs.saveAnswer = output;

    f.Button4->click();

    EXPECT_EQ(f.StaticText1->text(),
              QString::number(contest) + QStringLiteral("件変換 ※zLogにて補完処理が必要です"));
    EXPECT_EQ(QFileInfo(output).size(), 256 * (contest + 1));
    EXPECT_EQ(dialogs.informations, QStringList());
    EXPECT_EQ(errorBox.shown, QStringList());
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-Z]{1,2}[0-9][A-Z]{1,4}$").match(f.Edit6->text()).hasMatch())
        << f.Edit6->text().toStdString();
}

TEST_F(FormConversionTest, FolderButtonOpensTheOutputFolder) {
    TForm1& f = CreateForm();
    struct Case {
        QString output;
        QString opened;
    };
    const Case cases[] = {
        {Path("VARDIN.ZLO"), Folder() + "/"},                // the stored default
        {"/data/ソフト/log/2024.ZLO", "/data/ソフト/log/"},  // ソ ends in 0x5C
        {"D:\\LOG\\2007_TEST.ZLO", "D:\\LOG\\"},
        {"VARDIN.ZLO", QDir::homePath()},
        {"", QDir::homePath()},
    };
    for (const Case& c : cases) {
        dialogs.openedFolders.clear();
        PutOutputPath(f, c.output);
        f.Button1->click();
        EXPECT_EQ(dialogs.openedFolders, QStringList({c.opened})) << c.output.toStdString();
    }
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_F(FormConversionTest, FolderButtonWithoutAFileManagerNamesTheFolderInABox) {
    TForm1& f = CreateForm();
    dialogs.openFolderFails = true;
    for (const QString& path : {QStringLiteral("/data/ソフト/log/2024.ZLO"), QString()}) {
        dialogs.informations.clear();
        PutOutputPath(f, path);
        f.Button1->click();
        const QString shown = path.isEmpty() ? QDir::homePath() : "/data/ソフト/log/";
        EXPECT_EQ(
            dialogs.informations,
            QStringList(
                {QStringLiteral(
                     "ファイルマネージャーでフォルダーを開けませんでした。\n\n保存フォルダー: ") +
                 shown}));
    }
}

// Unset, a QSO zLog 2 and zLog 3 would be given differently makes the run
// ask which zLog reads the file, once and before anything is written; the
// answer is written with and kept in the window's box and VARDIN.ini.
TEST_F(FormConversionTest, UnsetZlogIsAskedOnceAndTheAnswerKept) {
    WriteDatabase({TableQso("JA1AAA", 2024, 6, 15, 21, 0, "7.012", "CW", "1"),
                   TableQso("JA1BBB", 2024, 6, 15, 21, 1, "24G", "SSB", "2")});
    TForm1& f = CreateForm();
    f.show();
    dialogs.saveAnswer = output;

    dialogs.zlogAnswer = std::nullopt;
    f.Button4->click();
    ASSERT_EQ(dialogs.zlogQuestions.size(), 1);
    EXPECT_TRUE(dialogs.zlogQuestions[0].contains(QStringLiteral("（レコード番号 2）")))
        << dialogs.zlogQuestions[0].toStdString();
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_EQ(f.ZlogVersionBox->currentIndex(), -1);

    dialogs.zlogAnswer = 3;
    f.Button4->click();
    EXPECT_EQ(dialogs.zlogQuestions.size(), 2);
    EXPECT_EQ(f.ZlogVersionBox->currentIndex(), 1);
    const QByteArray zlo = ReadAll(output);
    ASSERT_EQ(zlo.size(), 3 * 256);
    EXPECT_EQ(ZloByte(zlo.mid(2 * 256).toStdString(), zlo::kBand), 17);

    // Chosen, the next run asks nothing; the choice is saved with the rest.
    f.Button4->click();
    EXPECT_EQ(dialogs.zlogQuestions.size(), 2);
    ASSERT_TRUE(f.close());
    EXPECT_TRUE(ReadAll(SettingsPath()).contains("ZlogVersion=3\r\n"));
}

}  // namespace
}  // namespace vardin::testing
