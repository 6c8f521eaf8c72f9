// The convert and the folder buttons, through the window with a real database.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "app/typing_limit.h"
#include "fakes.h"
#include "formats/zlo_record.h"
#include "hamlog_writer.h"

namespace vardin::testing {
namespace {

using hamlog_writer::Qso;

Qso MakeQso(const char* call, int minute, const char* rmk1) {
    Qso qso;
    qso.call = call;
    qso.year = 2024;
    qso.month = 6;
    qso.day = 15;
    qso.hour = 21;
    qso.minute = minute;
    qso.his = "599";
    qso.my = "599";
    qso.freq = "7.012";
    qso.mode = "CW";
    qso.rmk1 = rmk1;
    return qso;
}

class FormConversionTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(QDir(Folder()).mkdir("out"));
        output = Path("out/TEST.ZLO");
    }

    void WriteDatabase(const std::vector<Qso>& qsos) {
        const std::string table = hamlog_writer::BuildHdb(qsos);
        WriteAll(Path("Hamlog.hdb"),
                 QByteArray(table.data(), static_cast<qsizetype>(table.size())));
    }

    QString output;
};

const QString kThreeConverted = QStringLiteral("3件変換 ※zLogにて補完処理が必要です");
const QString kStartStatus = QStringLiteral("  HAMLOGと同じフォルダーで実行させて下さい");

TEST_F(FormConversionTest, ConvertButtonWritesTheHeaderAndOneRecordPerQso) {
    WriteDatabase({MakeQso("JA1YAA", 0, "1001"), MakeQso("JH1ABC", 2, "1004"),
                   MakeQso("JA1ABC/1", 5, "1103")});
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
    EXPECT_EQ(f.Edit5->text(), output);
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
    WriteDatabase({MakeQso("JA1YAA", 0, "1001")});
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

TEST_F(FormConversionTest, DeclinedOverwriteCancelsTheRunAndKeepsTheFile) {
    WriteDatabase({MakeQso("JA1YAA", 0, "1001"), MakeQso("JH1ABC", 2, "1004")});
    WriteAll(output, "old log");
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
    EXPECT_TRUE(f.Button4->isEnabled());
    EXPECT_TRUE(f.GroupBox3->isEnabled());
}

TEST_F(FormConversionTest, ImpossibleDateIsShownInTheErrorBox) {
    Qso bad = MakeQso("JA1BAD", 0, "1");
    bad.month = 13;
    WriteDatabase({MakeQso("JA1YAA", 0, "1001"), bad});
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
        qsos.push_back(MakeQso("JA1AAA", i, "100"));
    }
    WriteDatabase(qsos);
    TForm1& f = CreateForm();
    f.show();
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
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const QStringList& qso = qsos[i];
        SCOPED_TRACE(qso.join(' ').toStdString());
        const QByteArray record = zlo.mid(static_cast<qsizetype>(256 * (i + 1)), 256);
        const QByteArray call = qso[0].toLatin1();
        EXPECT_EQ(record.mid(zlo::kCallSign, call.size() + 1), char(call.size()) + call);
        EXPECT_EQ(record.mid(zlo::kSentNumber, 4), QByteArray("\x03"
                                                              "31M"));
        // The first four bytes of remarks 1, as the design values say.
        const QByteArray received = Sjis(qso.value(10)).substr(0, 4).c_str();
        EXPECT_EQ(record.mid(zlo::kRcvdNumber, received.size() + 1),
                  char(received.size()) + received);
        EXPECT_EQ(record[zlo::kMode], char(modes.indexOf(qso[7])));
        EXPECT_EQ(record[zlo::kBand], char(library.FreqPCheck(qso[6].toLatin1().constData())));
        EXPECT_EQ(record[zlo::kPower], char(2));  // "M"

        // Date "yyyy/mm/dd" and time "hh:mm" with its zone letter, as typed in HAMLOG.
        const QStringList date = qso[1].split('/');
        ZloRecord expectedTime{};
        PutDouble(expectedTime, zlo::kDateTime,
                  EncodeDateTime(date[0].toInt(), date[1].toInt(), date[2].toInt(),
                                 qso[2].left(2).toInt(), qso[2].mid(3, 2).toInt()));
        EXPECT_EQ(record.left(8),
                  QByteArray(reinterpret_cast<const char*>(expectedTime.data()), 8));
        const auto report = [&](std::size_t offset) {
            return static_cast<std::uint8_t>(record[static_cast<qsizetype>(offset)]) |
                   static_cast<std::uint8_t>(record[static_cast<qsizetype>(offset + 1)]) << 8;
        };
        EXPECT_EQ(report(zlo::kReportA), qso[4].toInt());
        EXPECT_EQ(report(zlo::kReportB), qso[5].toInt());
    }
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
        PutText(f.Edit5, c.output);
        f.Button1->click();
        EXPECT_EQ(dialogs.openedFolders, QStringList({c.opened})) << c.output.toStdString();
    }
}

}  // namespace
}  // namespace vardin::testing
