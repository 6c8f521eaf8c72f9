// The main window: every input of a conversion, the convert button, the
// button that shows the output folder, and the status line. It only moves
// values between its controls and the conversion, writer and settings code.
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/hamlog_folder_chooser.h"
#include "app/run_host.h"
#include "app/sets_row.h"
#include "places/hamlog_search.h"
#include "settings/window_settings.h"
#include "text/bytes.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vardin {

class ErrorBox;
class FormDialogs;
class HamlogAccess;
class PreviewDialog;

// The title: the name and version, a run of blanks, the library it reads with.
extern const char* const kWindowTitle;

class TForm1 : public QWidget, private RunHost, private FolderBoxHost, private SetsHost {
    Q_OBJECT
public:
    // The settings, the sets, the folders list and the log files are written
    // through `writes`.
    TForm1(FormDialogs& dialogs, ErrorBox& errorBox, HamlogAccess& library,
           FileWrites& writes = SystemFileWrites(), QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, named as in the window's design.
    QGroupBox* GroupBox2;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QFrame* Panel4;
    QLabel* Label4;
    QRadioButton* RadioButton7;
    QRadioButton* RadioButton8;
    QRadioButton* RadioButton9;
    QLineEdit* Edit9;
    QFrame* Panel1;
    QLabel* Label7;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QCheckBox* CheckBox1;
    QLabel* Label8;
    QLineEdit* Edit7;
    QLabel* Label9;
    QLineEdit* Edit8;
    QFrame* Panel2;
    QLabel* Label13;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QLabel* Label18;
    QLineEdit* Edit12;
    QLabel* Label14;
    QLineEdit* Edit10;
    QLabel* Label15;
    QLineEdit* Edit11;
    QLabel* StaticText2;
    QGroupBox* GroupBox3;
    QLabel* Label3;
    QLineEdit* Edit3;
    QCheckBox* CheckBox2;
    QLabel* Label6;
    QLineEdit* Edit6;
    QLabel* Label19;
    QComboBox* ComboBox1;
    QLabel* Label20;
    QLineEdit* Edit16;
    QLabel* Label1;
    QLineEdit* Edit17;
    QPushButton* Button1;
    QPushButton* Button4;
    QFrame* Panel3;
    QLabel* StaticText1;
    // The save dialog, made when first asked for: building it reads folders
    // and files (Qt's type detection) that a start does not need.
    QFileDialog& SaveDialog1();
    // Opens the preview of what the settings would convert (right of TX#).
    QPushButton* PreviewButton;
    // The settings sets, in the strip between the second group box and the
    // status line: the list (choosing one loads it), save and delete.
    QWidget* SetsPanel;
    QLabel* SetsLabel;
    QComboBox* SetsBox;
    QPushButton* SetSaveButton;
    QPushButton* SetDeleteButton;
    // Under the convert button: which zLog reads the file (ZlogVersion); no
    // item while unset.
    QComboBox* ZlogVersionBox;
    // The contest whose rules score the QSOs and the category entered, in
    // the strip under the status line: the contests shipped and those beside
    // the sets; the first item is no contest.
    QWidget* ContestPanel;
    QLabel* RulesLabel;
    QComboBox* RulesBox;
    QLabel* CategoryLabel;
    QComboBox* CategoryBox;

    // Row ①, right of the range: the HAMLOG folder in use, and the choice of
    // another or a recent one.
    QLabel* HamlogFolderLabel;
    QComboBox* HamlogFolderBox;

    // The executable's folder followed by "/"; empty until FormCreate.
    SjisString AppFolder;
    // The HAMLOG folder in use followed by "/": the database and VARDIN.ini
    // are there. AppFolder when that holds Hamlog.hdb (or no other is looked
    // for); empty while no HAMLOG folder is chosen.
    SjisString HamlogFolder;

    // Before FormCreate: where to look for a HAMLOG folder when the program's
    // own folder holds none, and the folder named on the command line.
    // Without this call the program's own folder is used, as it always was.
    void UsePlaces(const UserPlaces& places, std::optional<Utf8String> folderArgument);
    // Saves the settings into the folder in use, then works on `folder` (a
    // HAMLOG folder, UTF-8) with its own VARDIN.ini. When the settings cannot
    // be saved the user is asked whether to switch without saving them; false
    // when the answer is no (nothing changes then). Throws when `folder` holds
    // no database.
    bool OpenHamlogFolder(const Utf8String& folder);

    // Handlers.
    // Takes the executable's path as the file system spells it (UTF-8).
    void FormCreate(const Utf8String& executablePath);
    void FormClose();  // throws SettingsWriteError
    void Button4Click();
    void Button1Click();
    void PreviewClick();
    // Opens the JARL e-log's summary dialog (the contest row's context menu).
    void SummaryClick();
    // Lists the sets of the settings' folder, `selected` (code page 932)
    // chosen when it is among them.
    void ShowSets(const SjisString& selected = SjisString());

    // Every input and the window's position, as the controls hold them now.
    WindowSettings CurrentValues() const;
    // Puts every input into its control (the position is FormCreate's).
    void ShowValues(const ConversionSettings& inputs);
    // The zLog box shows `zlogVersion` (kZlog2, kZlog3; no item while unset).
    void ShowZlogVersion(std::int32_t zlogVersion);

    // True while a close is under way: held back until the run ends, or
    // saving or asking the user.
    bool CloseUnderWay() const { return closeAfterRun_ || closing_; }

    // True from the convert command's start until its run has ended.
    bool RunGoing() const { return running_; }
    // Stops the run going now between two records, its file finished; then
    // `afterStop` runs instead of anything the run would still show.
    void RequestStop(std::function<void()> afterStop) { afterStop_ = std::move(afterStop); }
    bool StopRequested() const override { return static_cast<bool>(afterStop_); }

    // The clock a conversion run paces its progress and events by; empty:
    // the steady clock. Tests set their own to step a run record by record.
    std::function<std::chrono::steady_clock::time_point()> runClock;

signals:
    // The output or database path changed (they have no control of their own).
    void PathsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildSetControls();
    void BuildContestControls();
    // Lists the contests found for the folder in use, `rules` chosen (kept
    // as an item when no file has its name), and its categories, `category`
    // chosen likewise.
    void ShowContest(const SjisString& rules, const SjisString& category);
    // After a JARL e-log is written: copies it and opens the upload page when
    // the user wants.
    void OfferElogHandOff();
    void SetTabOrder();
    // The folder box, and the status line and title when the folder in use
    // is not the program's own.
    void ShowHamlogFolder();
    // Says in the status line what reading the settings file found that the
    // user should know; true when the file is to be left as it is until a
    // setting changes (it did not read, or not whole).
    bool TellSettingsRead(const ProfileRead& read);
    // True when a HAMLOG folder is in use, asking for one when none is; else
    // the status line says `refusal`.
    bool FolderChosenFor(MessageKind refusal);
    void SetPaths(const SjisString& output, const SjisString& database);

    // RunHost
    QWidget& RunWindow() override { return *this; }
    QRect ConvertButtonGeometry() const override;
    ConversionSettings RunInputs() const override { return CurrentValues().inputs; }
    QFileDialog& SaveDialog() override { return SaveDialog1(); }
    void TakeOutputPath(const SjisString& path) override;
    void ShowRunStatus(const QString& text) override;
    void EnableInputs(bool enabled) override;
    void TakeZlogVersion(std::int32_t zlogVersion) override;
    void TakeSummary(const ConversionSettings& values) override;
    std::chrono::steady_clock::time_point PaceTime() const override;
    // FolderBoxHost
    SjisString FolderInUse() const override { return HamlogFolder; }
    bool OpenFolder(const Utf8String& folder) override { return OpenHamlogFolder(folder); }
    void ShowFolderInUse() override { ShowHamlogFolder(); }
    // SetsHost: the sets live in VARDIN.ini's folder.
    std::optional<SjisString> SetFolder() const override;
    ConversionSettings Inputs() const override { return CurrentValues().inputs; }
    void ShowInputs(const ConversionSettings& inputs) override { ShowValues(inputs); }

    FormDialogs& dialogs_;
    ErrorBox& errorBox_;
    HamlogAccess& library_;
    FileWrites& writes_;
    bool running_ = false;               // Button4Click is running
    bool closeAfterRun_ = false;         // a close came during the run
    bool closing_ = false;               // closeEvent is saving or asking
    std::function<void()> afterStop_;    // set by RequestStop
    PreviewDialog* preview_ = nullptr;   // made on first use
    QFileDialog* saveDialog_ = nullptr;  // made on first use
    // The inputs as read from a settings file that did not read whole: while
    // they stay so, the close saves nothing over the file.
    std::optional<ConversionSettings> unchangedSince_;
    // What reading the settings file of the folder in use found, for the
    // status line; empty when there is nothing to say.
    QString settingsNote_;
    // The paths the inputs hold beside the controls' values (code page 932).
    SjisString outputFilename_;
    SjisString databasePath_;
    // The e-log summary's values: kept from the settings, edited in their own dialog.
    // The summary dialog's settings (summary_dialog.h), which have no
    // control on the form.
    ConversionSettings dialogValues_;
    HamlogFolderChooser* folderChooser_ = nullptr;
    SetsRow* setsRow_ = nullptr;
    bool ownFolder_ = true;  // HamlogFolder is AppFolder, as it always was
};

}  // namespace vardin
