// What the window asks of the user and of the desktop. Behind interfaces that
// are handed in, so tests answer in the user's place.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "formats/conversion_settings.h"
#include "messages/japanese.h"

class QCoreApplication;
class QFileDialog;
class QWidget;

namespace vardin {

class FormDialogs {
public:
    virtual ~FormDialogs() = default;

    // Shows the window's save dialog, already set up, with `proposedName`
    // filled in; the confirmed path, or nullopt when the user cancels.
    virtual std::optional<QString> AskSaveFile(QFileDialog& dialog,
                                               const QString& proposedName) = 0;
    // The overwrite question with its top-left corner at (x, y); true for OK.
    virtual bool AskOverwrite(QWidget* parent, int x, int y) = 0;
    // Shows `folder` in the file manager; calls `failed` later when that
    // cannot be done (no opener, no file manager).
    virtual void OpenFolder(const QString& folder, std::function<void()> failed) = 0;
    // A modal information box: caption "VARDIN", information icon, OK.
    virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
    // The error box for settings that could not be saved at close, `errorText`
    // (see ErrorBoxText) followed by the question whether to close without
    // saving; true for "はい". "いいえ" is the default and the escape answer.
    virtual bool AskCloseWithoutSaving(QWidget* parent, const QString& errorText) = 0;
    // The name to save the inputs under, typed or chosen from `names`,
    // `proposed` filled in; nullopt when the user cancels.
    virtual std::optional<QString> AskSetName(QWidget* parent, const QStringList& names,
                                              const QString& proposed) = 0;
    // A yes/no question: caption "VARDIN", question icon; true for "はい".
    // "いいえ" is the default and the escape answer.
    virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
    // A folder dialog for HAMLOG's folder, `explanation` shown in it (which
    // places were searched), `found` offered beside the folders; the chosen
    // folder, or nullopt when the user cancels.
    virtual std::optional<QString> AskHamlogFolder(QWidget* parent, const QString& explanation,
                                                   const QStringList& found) = 0;
    // Which zLog reads the file: caption "VARDIN", question icon, buttons
    // "zLog 2", "zLog 3" and "キャンセル" (the default and the escape
    // answer); 2 or 3, nullopt when cancelled.
    virtual std::optional<int> AskZlogVersion(QWidget* parent, const QString& question) = 0;
    // The summary dialog (summary_dialog.h), `current` filled in, `note`
    // above the boxes (empty for none); `current` with the dialog's values on
    // OK, nullopt when cancelled.
    virtual std::optional<ConversionSettings> AskSummary(QWidget* parent, const QString& note,
                                                         const ConversionSettings& current) = 0;
    // Opens `url` in the user's browser; calls `failed` later when that
    // cannot be done.
    virtual void OpenUrl(const QString& url, std::function<void()> failed) = 0;
};

// The standard error box: caption "VARDIN", error icon, one OK button.
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    // `text` is shown as given (see ErrorBoxText).
    virtual void Show(const QString& text) = 0;
};

// The message as the error box shows it: "." is added when the last character
// sorts after "." in code page 932.
QString ErrorBoxText(std::string_view utf8Message);

// Runs `handler`; an error it raises is shown in `errorBox` instead of going on.
template <typename Handler>
void ReportErrors(ErrorBox& errorBox, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        errorBox.Show(ErrorBoxText(JapaneseErrorText(error)));
    }
}

class QtFormDialogs final : public FormDialogs {
public:
    std::optional<QString> AskSaveFile(QFileDialog& dialog, const QString& proposedName) override;
    bool AskOverwrite(QWidget* parent, int x, int y) override;
    void OpenFolder(const QString& folder, std::function<void()> failed) override;
    void ShowInformation(QWidget* parent, const QString& text) override;
    bool AskCloseWithoutSaving(QWidget* parent, const QString& errorText) override;
    std::optional<QString> AskSetName(QWidget* parent, const QStringList& names,
                                      const QString& proposed) override;
    bool AskYesNo(QWidget* parent, const QString& question) override;
    std::optional<QString> AskHamlogFolder(QWidget* parent, const QString& explanation,
                                           const QStringList& found) override;
    std::optional<int> AskZlogVersion(QWidget* parent, const QString& question) override;
    std::optional<ConversionSettings> AskSummary(QWidget* parent, const QString& note,
                                                 const ConversionSettings& current) override;
    void OpenUrl(const QString& url, std::function<void()> failed) override;
};

// The question that follows the error text in AskCloseWithoutSaving's box.
extern const char* const kCloseWithoutSavingQuestion;

// Installs Qt's own Japanese texts for the standard dialogs' buttons and
// labels; false, and nothing changed, when the translation is not installed.
bool InstallQtJapanese(QCoreApplication& app);

class QtErrorBox final : public ErrorBox {
public:
    void Show(const QString& text) override;
};

}  // namespace vardin
