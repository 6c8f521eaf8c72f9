// The settings sets row: the list of the sets kept beside VARDIN.ini (choosing
// one puts its values into the window), save and delete.
#pragma once

#include <QObject>
#include <optional>

#include "formats/conversion_settings.h"
#include "text/bytes.h"
#include "text/file_writes.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace vardin {

class ErrorBox;
class FormDialogs;

// What the sets row needs of the window.
class SetsHost {
public:
    // The folder the sets live in (VARDIN.ini's, with its final "/"); nullopt
    // while no HAMLOG folder is chosen.
    virtual std::optional<SjisString> SetFolder() const = 0;
    virtual ConversionSettings Inputs() const = 0;
    // Puts the inputs into the window as if the user had typed them.
    virtual void ShowInputs(const ConversionSettings& inputs) = 0;

protected:
    ~SetsHost() = default;
};

class SetsRow final : public QObject {
    Q_OBJECT
public:
    // The row's controls, the window (the questions' parent) and its status
    // line; errors of the user's actions go to `errorBox`; a set's file is
    // written through `writes`.
    SetsRow(QComboBox& box, QPushButton& save, QPushButton& remove, QLabel& status, QWidget& window,
            FormDialogs& dialogs, ErrorBox& errorBox, SetsHost& host, FileWrites& writes);

    // Lists the sets of the host's folder, `selected` (code page 932) chosen
    // when it is among them.
    void Show(const SjisString& selected = SjisString());
    // The name (code page 932) of the set the list shows chosen; empty for none.
    SjisString Chosen() const;
    // Loads the set at `index` of the list into the window.
    void Choose(int index);
    void SaveClick();
    void DeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox& box_;
    QPushButton& save_;
    QPushButton& remove_;
    QLabel& status_;
    QWidget& window_;
    FormDialogs& dialogs_;
    ErrorBox& errorBox_;
    SetsHost& host_;
    FileWrites& writes_;
};

}  // namespace vardin
