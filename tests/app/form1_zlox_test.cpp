// The extended log format chosen in the save dialog, and the progress a long
// run shows, through the window.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "app/typing_limit.h"
#include "fakes.h"
#include "formats/hamlog_context.h"
#include "formats/zlo_record.h"
#include "hamlog_writer.h"
#include "support/qsos.h"
#include "support/zlo_fields.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

using FormZloxTest = FormTest;

const QString kZloFilter = QStringLiteral("zLOG Log files (*.zlo)");
const QString kZloxFilter = QStringLiteral("zLOG Extended Log files (*.zlox)");

TEST_F(FormZloxTest, ExtendedEntryGivesZloxToATypedNameAndEveryRunOpensOnZlo) {
    TForm1& f = CreateForm();
    QtFormDialogs real;
    const struct {
        QString proposed;
        QString confirmed;
    } cases[] = {
        {Path("NEWLOG"), Path("NEWLOG.ZLOX")},
        // Qt puts the chosen filter's extension in place of the typed one.
        {Path("2024_TEST.ZLO"), Path("2024_TEST.zlox")},
    };
    for (const auto& c : cases) {
        f.SaveDialog1().selectNameFilter(kZloFilter);
        f.SaveDialog1().setDefaultSuffix("ZLO");
        QTimer::singleShot(50, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            // The user steps from the first entry to the second.
            QTest::keyClick(types, Qt::Key_Down);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(real.AskSaveFile(f.SaveDialog1(), c.proposed).value_or("").toStdString(),
                  c.confirmed.toStdString());
    }
    EXPECT_EQ(f.SaveDialog1().selectedNameFilter().toStdString(), kZloxFilter.toStdString());

    // The next run opens on the first entry again, and proposes .ZLO.
    QString openedOn;
    QString suffix;
    dialogs.whileSaveDialogOpen = [&] {
        openedOn = f.SaveDialog1().selectedNameFilter();
        suffix = f.SaveDialog1().defaultSuffix();
    };
    f.Button4->click();
    EXPECT_EQ(openedOn.toStdString(), kZloFilter.toStdString());
    EXPECT_EQ(suffix.toStdString(), "ZLO");
    EXPECT_TRUE(dialogs.proposedName.endsWith(".ZLO"));
}

TEST_F(FormZloxTest, SampleDatabaseAsZloxDecodesAndMatchesTheZloRun) {
    ASSERT_TRUE(QFile::copy(SAMPLE_DATABASE, Path("Hamlog.hdb")));
    std::string error;
    const auto sample = hamlog_writer::ParseQsoText(ReadBytes(SAMPLE_TEXT), error);
    ASSERT_TRUE(sample) << error;
    const auto n = static_cast<std::int32_t>(sample->size());
    TForm1& f = CreateForm();
    const QString converted =
        QString::number(n) + QStringLiteral("件変換 ※zLogにて補完処理が必要です");

    f.Edit16->setText(QStringLiteral("7"));  // TX#
    dialogs.saveAnswer = Path("TEST.ZLO");
    f.Button4->click();
    EXPECT_EQ(f.StaticText1->text(), converted);
    dialogs.saveAnswer = Path("TEST.ZLOX");
    f.Button4->click();
    EXPECT_EQ(f.StaticText1->text(), converted);

    const QByteArray zlo = ReadAll(Path("TEST.ZLO"));
    ASSERT_EQ(zlo.size(), 256 * (n + 1));
    EXPECT_EQ(ReadAll(Path("TEST.ZLOX")).size(), 384 * (n + 1));
    const ZloxFile zlox = ReadZlox(Path("TEST.ZLOX").toStdString());
    EXPECT_TRUE(zlox.magic);
    EXPECT_EQ(zlox.count, n);
    ASSERT_EQ(zlox.qsos.size(), sample->size());
    const std::map<std::string, int> modes = {{"CW", 0}, {"SSB", 1}, {"FM", 2}};
    // Each file's QSO IDs differ from one another, in zLog's form TT SSSS RR
    // CC with TT the TX# and CC 00.
    constexpr std::int32_t tx = 7;
    std::set<std::int32_t> zloIds;
    std::set<std::int32_t> zloxIds;
    for (std::size_t i = 0; i < sample->size(); ++i) {
        const std::int32_t zloId =
            testing::ZloQsoId(std::string_view(zlo.constData() + 256 * (i + 1), 256));
        const std::int32_t zloxId = testing::ZloQsoId(zlox.qsos[i].first256);
        for (const std::int32_t id : {zloId, zloxId}) {
            EXPECT_EQ(id / 100'000'000, tx) << id;
            EXPECT_EQ(id % 100, 0) << id;
        }
        zloIds.insert(zloId);
        zloxIds.insert(zloxId);
    }
    EXPECT_EQ(zloIds.size(), sample->size());
    EXPECT_EQ(zloxIds.size(), sample->size());
    for (std::size_t i = 0; i < sample->size(); ++i) {
        const hamlog_writer::Qso& qso = (*sample)[i];
        SCOPED_TRACE(qso.call + " " + qso.freq + " " + qso.mode);
        const ZloxQso& record = zlox.qsos[i];
        EXPECT_EQ(record.mode, modes.at(qso.mode));
        EXPECT_EQ(record.freq, QString::number(std::stod(qso.freq) * 1000, 'f', 1).toStdString());
        EXPECT_TRUE(record.restZero);
        QByteArray zloQso = zlo.mid(static_cast<qsizetype>(256 * (i + 1)), 256);
        QByteArray first256(record.first256.data(), 256);
        zloQso[zlo::kMode] = first256[zlo::kMode] = 0;
        zloQso.replace(zlo::kQsoId, 4, QByteArray(4, '\0'));
        first256.replace(zlo::kQsoId, 4, QByteArray(4, '\0'));
        EXPECT_EQ(first256, zloQso);
    }
}

// A million records; only every 250,000th one holds the search word, so long
// stretches are skipped.
class MillionRecords final : public HamlogAccess {
public:
    std::int32_t HamlogOpen(std::int32_t, void*, const char*, std::int32_t) override { return 0; }
    std::int32_t dbf_rcount(void*) override { return 1000000; }
    std::int32_t THW_readv(void* context, std::int32_t number, void*) override {
        HamlogRecordFields fields = Qso("JA1AAA", number % 250000 == 1 ? "ALLJA" : "x");
        fields.Date = "24/06/15";
        fields.Time = "21:00J";
        fields.Freq = "7.012";
        fields.Mode = "FT8";
        FillRecordFields(static_cast<std::uint8_t*>(context), fields);
        return 0;
    }
    std::int32_t FreqPCheck(const char*) override { return 2; }
    std::int32_t HamlogClose(void*, std::int32_t) override { return 0; }
};

// The run paces itself by the test's clock, 2 us later at every reading (about
// one a record): the million records take about two seconds of the run's time
// on any machine, and every events pass is seen with the time it came at.
TEST_F(FormZloxTest, MillionRecordRunShowsMovingProgressAndEndsWithTheUsualStatus) {
    using std::chrono::milliseconds;
    MillionRecords million;
    form = std::make_unique<TForm1>(dialogs, errorBox, million);
    form->FormCreate(Path("vardin").toStdString());
    TForm1& f = *form;
    std::chrono::steady_clock::time_point now{};
    f.runClock = [&now] { return now += std::chrono::microseconds(2); };
    f.show();
    PutText(f.Edit1, "1");
    PutText(f.Edit2, "1000000");
    f.RadioButton7->setChecked(true);
    PutText(f.Edit9, "ALLJA");
    dialogs.saveAnswer = Path("TEST.ZLOX");
    struct Pass {
        std::chrono::steady_clock::time_point at;
        QString text;
    };
    std::vector<Pass> passes;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        passes.push_back({now, f.StaticText1->text()});
    });
    std::chrono::steady_clock::time_point start{};
    dialogs.whileSaveDialogOpen = [&] {
        start = now;
        pass.start();
    };

    f.Button4->click();

    pass.stop();
    const double seconds = std::chrono::duration<double>(now - start).count();
    ASSERT_GE(seconds, 1.0) << "the run did not pace itself by the test's clock";
    EXPECT_EQ(f.StaticText1->text(), QStringLiteral("4件変換 ※zLogにて補完処理が必要です"));
    // Across the quarter-million skipped records between two written ones the
    // window kept answering: its events every 50 ms of the run's time.
    ASSERT_GE(passes.size(), 2u);
    for (std::size_t i = 1; i < passes.size(); ++i) {
        ASSERT_LE(passes[i].at - passes[i - 1].at, milliseconds(51)) << "pass " << i;
    }
    // Nothing before half a second, then texts such as "処理中 123456 / 1000000".
    QStringList progress;
    for (const Pass& p : passes) {
        if (p.text.isEmpty() || (!progress.isEmpty() && progress.constLast() == p.text)) {
            continue;
        }
        if (progress.isEmpty()) {
            EXPECT_GE(p.at - start, milliseconds(500));
        }
        progress << p.text;
    }
    ASSERT_GE(progress.size(), 3) << progress.join('|').toStdString();
    qint64 previous = 0;
    for (const QString& text : progress) {
        const QStringList parts = text.split(' ');
        ASSERT_EQ(parts.size(), 4) << text.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("処理中"));
        EXPECT_EQ(parts[2] + parts[3], "/1000000");
        EXPECT_GT(parts[1].toLongLong(), previous);
        previous = parts[1].toLongLong();
    }
    EXPECT_GE(previous, 500000);
    // At most ten texts a second.
    EXPECT_LE(progress.size(), seconds * 10 + 1);
    const ZloxFile zlox = ReadZlox(Path("TEST.ZLOX").toStdString());
    EXPECT_EQ(zlox.count, 4);
    ASSERT_EQ(zlox.qsos.size(), 4u);
    EXPECT_EQ(zlox.qsos[3].mode, 6);
    EXPECT_EQ(zlox.qsos[3].freq, "7012.0");
}

}  // namespace
}  // namespace vardin::testing
