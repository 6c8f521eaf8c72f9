// The HAMLOG folder box of row ①: the folder the window works on, the recent
// and found folders to switch to, and the folder dialog; and which folder the
// window takes at start.
#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "places/hamlog_search.h"
#include "text/bytes.h"
#include "text/file_writes.h"

class QComboBox;
class QWidget;

namespace vardin {

class ErrorBox;
class FormDialogs;

// What the folder box needs of the window.
class FolderBoxHost {
public:
    // The folder in use (code page 932, with its final "/"); empty while none
    // is chosen.
    virtual SjisString FolderInUse() const = 0;
    // Works on `folder` (UTF-8, a HAMLOG folder) from now on; see
    // TForm1::OpenHamlogFolder.
    virtual bool OpenFolder(const Utf8String& folder) = 0;
    // Shows the folder in use: the box, and the status line and title.
    virtual void ShowFolderInUse() = 0;

protected:
    ~FolderBoxHost() = default;
};

class HamlogFolderChooser final : public QObject {
    Q_OBJECT
public:
    // Errors of the user's choices go to `errorBox`; the window is the
    // dialogs' parent; the recent list is written through `writes`.
    HamlogFolderChooser(QComboBox& box, QWidget& window, FormDialogs& dialogs, ErrorBox& errorBox,
                        FolderBoxHost& host, FileWrites& writes);

    // Where to look for HAMLOG folders, and the folder named on the command
    // line. Without places the program's own folder is used, as it always was.
    void UsePlaces(const UserPlaces& places, std::optional<Utf8String> folderArgument);
    bool HasPlaces() const { return places_.has_value(); }

    // The folder to work on at start, for a program in `ownFolder` (UTF-8,
    // with its final "/").
    struct StartChoice {
        bool ownFolder = true;             // the program's own folder, as it always was
        std::optional<Utf8String> chosen;  // else this one (no final "/"), or none
    };
    StartChoice ChooseAtStart(const Utf8String& ownFolder);

    // Puts `folder` (UTF-8) first in the recent list, when places are known;
    // says when the list cannot be written.
    void Remember(const Utf8String& folder);

    // Lists the folder in use (UTF-8; empty for none) first, then the recent
    // and the found ones, then the choice of another.
    void Show(const Utf8String& inUse);

    // Searches afresh and asks for a folder until the user picks one that
    // holds Hamlog.hdb or cancels.
    std::optional<Utf8String> Ask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The choice at `index`: a listed folder, or the dialog.
    void Chosen(int index);
    std::optional<Utf8String> Ask(const std::vector<Utf8String>& found);
    // Searches the Wine prefixes again: found_ and searchCut_.
    void Search();

    QComboBox& box_;
    QWidget& window_;
    FormDialogs& dialogs_;
    ErrorBox& errorBox_;
    FolderBoxHost& host_;
    FileWrites& writes_;
    std::optional<UserPlaces> places_;  // set by UsePlaces
    std::optional<Utf8String> folderArgument_;
    std::vector<Utf8String> found_;     // the HAMLOG folders the search found
    std::optional<Message> searchCut_;  // what to say when that search was cut short
};

}  // namespace vardin
