// Seams answered by the tests, a window set up in a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/form1.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin::testing {

class FakeDialogs final : public FormDialogs {
public:
    // The save dialog's answer; nullopt cancels.
    std::optional<QString> saveAnswer;
    bool overwriteAnswer = true;
    // Runs while the save dialog is "open".
    std::function<void()> whileSaveDialogOpen;

    int saveDialogCalls = 0;
    QString proposedName;
    int overwriteCalls = 0;
    QPoint overwriteAt;
    QStringList openedFolders;
    // The answer to the close question after a failed save: true closes.
    bool closeWithoutSavingAnswer = false;
    QStringList closeQuestions;  // the error text of each time it was asked

    std::optional<QString> AskSaveFile(QFileDialog&, const QString& proposed) override {
        ++saveDialogCalls;
        proposedName = proposed;
        if (whileSaveDialogOpen) {
            whileSaveDialogOpen();
        }
        return saveAnswer;
    }
    bool AskOverwrite(QWidget*, int x, int y) override {
        ++overwriteCalls;
        overwriteAt = QPoint(x, y);
        return overwriteAnswer;
    }
    // Whether opening the folder fails (no file manager).
    bool openFolderFails = false;
    void OpenFolder(const QString& folder, std::function<void()> failed) override {
        openedFolders << folder;
        if (openFolderFails) {
            failed();
        }
    }
    QStringList informations;
    void ShowInformation(QWidget*, const QString& text) override { informations << text; }
    bool AskCloseWithoutSaving(QWidget*, const QString& errorText) override {
        closeQuestions << errorText;
        return closeWithoutSavingAnswer;
    }
    // The name the set is saved under; nullopt cancels.
    std::optional<QString> setNameAnswer;
    QStringList setNameOffers;  // the names offered each time it was asked
    std::optional<QString> AskSetName(QWidget*, const QStringList& names, const QString&) override {
        setNameOffers << names.join(QLatin1Char('|'));
        return setNameAnswer;
    }
    // The zLog the question about ZlogVersion is answered with; nullopt cancels.
    std::optional<int> zlogAnswer;
    QStringList zlogQuestions;
    std::optional<int> AskZlogVersion(QWidget*, const QString& question) override {
        zlogQuestions << question;
        return zlogAnswer;
    }
    bool yesNoAnswer = true;
    QStringList yesNoQuestions;
    bool AskYesNo(QWidget*, const QString& question) override {
        yesNoQuestions << question;
        return yesNoAnswer;
    }
    // The HAMLOG folder dialog's answers in turn; when none is left it is
    // cancelled.
    QList<std::optional<QString>> folderAnswers;
    QStringList folderExplanations;  // the explanation of each time it was asked
    QStringList folderOffers;        // the folders found it offered the last time
    std::optional<QString> AskHamlogFolder(QWidget*, const QString& explanation,
                                           const QStringList& found) override {
        folderExplanations << explanation;
        folderOffers = found;
        return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
    }
    // The summary dialog's answer; nullopt cancels.
    std::optional<SummaryValues> summaryAnswer;
    QStringList summaryNotes;                       // the note of each time it was shown
    std::vector<SummaryValues> summaryShown;        // the values it was filled in with
    std::vector<ConversionSettings> summaryInputs;  // all it was given
    std::optional<ConversionSettings> AskSummary(QWidget*, const QString& note,
                                                 const ConversionSettings& current) override {
        summaryNotes << note;
        summaryShown.push_back(current.Summary);
        summaryInputs.push_back(current);
        if (!summaryAnswer) {
            return std::nullopt;
        }
        ConversionSettings answer = current;
        answer.Summary = *summaryAnswer;
        return answer;
    }
    // Whether the browser cannot be opened.
    bool openUrlFails = false;
    QStringList openedUrls;
    void OpenUrl(const QString& url, std::function<void()> failed) override {
        openedUrls << url;
        if (openUrlFails) {
            failed();
        }
    }
};

class FakeErrorBox final : public ErrorBox {
public:
    QStringList shown;
    void Show(const QString& text) override { shown << text; }
};

// The error box the test program's application object reports to.
FakeErrorBox& ApplicationErrorBox();

inline SjisString Sjis(const QString& text) {
    return Utf8ToSjis(text.toStdString()).value();
}

// The paths the window keeps with its inputs, as the user reads them.
inline QString OutputPathOf(const TForm1& form) {
    return QString::fromStdString(SjisToUtf8Lossy(form.CurrentValues().inputs.OutputFilename));
}
inline QString DatabasePathOf(const TForm1& form) {
    return QString::fromStdString(SjisToUtf8Lossy(form.CurrentValues().inputs.DatabasePath));
}
// Puts `path` into the window as its output path, as a loaded setting would.
inline void PutOutputPath(TForm1& form, const QString& path) {
    ConversionSettings inputs = form.CurrentValues().inputs;
    inputs.OutputFilename = Utf8ToSjisLossy(path.toStdString());
    form.ShowValues(inputs);
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A window whose program folder is a fresh temporary folder.
class FormTest : public ::testing::Test {
protected:
    QString Folder() const { return QString::fromStdString(folder.path().string()); }
    QString Path(const QString& name) const { return Folder() + "/" + name; }
    QString SettingsPath() const { return Path("VARDIN.ini"); }

    // Hamlog.hdb in the folder, holding `qsos`, or the QSOs of a table text.
    void WriteDatabase(const std::vector<hamlog_writer::Qso>& qsos) {
        const std::string table = hamlog_writer::BuildHdb(qsos);
        WriteAll(Path("Hamlog.hdb"),
                 QByteArray(table.data(), static_cast<qsizetype>(table.size())));
    }
    void WriteDatabase(const char* qsoText) {
        std::string error;
        const auto qsos = hamlog_writer::ParseQsoText(qsoText, error);
        ASSERT_TRUE(qsos) << error;
        WriteDatabase(*qsos);
    }

    // Builds the window and runs its creation handler, as start-up does.
    TForm1& CreateForm() {
        form = std::make_unique<TForm1>(dialogs, errorBox, library, writes);
        form->FormCreate(Path("vardin").toStdString());
        return *form;
    }

    TempFolder folder;
    FakeDialogs dialogs;
    FakeErrorBox errorBox;
    Hamlog50Library library;
    // What the window's files are written through: a disk that never fills
    // unless a test gives it a room.
    FailingWrites writes;
    std::unique_ptr<TForm1> form;
};

}  // namespace vardin::testing
