#include "app/sets_row.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <stdexcept>

#include "app/dialogs.h"
#include "messages/japanese.h"
#include "settings/settings_error.h"
#include "settings/settings_sets.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// Why a set's values could not be taken; nullopt when they were, a set with a
// bad line included.
std::optional<Cause> SetNotReadCause(const ProfileRead& read) {
    switch (read.status) {
        case ProfileRead::Status::Read:
        case ProfileRead::Status::BadText:
            return std::nullopt;
        case ProfileRead::Status::Missing:
            return Cause{CauseKind::FileNotFound};
        case ProfileRead::Status::NotRegular:
            return Cause{CauseKind::NotRegularFile};
        case ProfileRead::Status::TooLarge:
            return ErrnoCause(EFBIG);
        case ProfileRead::Status::Unreadable:
            // The file was only read: a refusal is one to read it.
            if (read.error == EACCES || read.error == EPERM) {
                return Cause{CauseKind::ReadRefused};
            }
            return read.error != 0 ? ErrnoCause(read.error) : Cause{CauseKind::Unreadable};
    }
    return Cause{CauseKind::Unreadable};
}

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Shown(const SjisString& sjis) {
    return ToQt(SjisToUtf8Lossy(sjis));
}

SjisString Taken(const QString& text) {
    return Utf8ToSjisLossy(text.toStdString());
}

// The last part of a path, as the user reads it.
QString FileNameOf(const SjisString& path) {
    return Shown(path.substr(path.rfind('/') + 1));
}

}  // namespace

SetsRow::SetsRow(QComboBox& box, QPushButton& save, QPushButton& remove, QLabel& status,
                 QWidget& window, FormDialogs& dialogs, ErrorBox& errorBox, SetsHost& host,
                 FileWrites& writes)
    : QObject(&window),
      box_(box),
      save_(save),
      remove_(remove),
      status_(status),
      window_(window),
      dialogs_(dialogs),
      errorBox_(errorBox),
      host_(host),
      writes_(writes) {
    // Chosen by the user only (in the list, or the arrow keys on the closed
    // box; a wheel turned over it chooses nothing, see eventFilter): filling
    // the list loads nothing.
    box_.installEventFilter(this);
    connect(&box_, &QComboBox::activated, this,
            [this](int index) { ReportErrors(errorBox_, [this, index] { Choose(index); }); });
    connect(&box_, &QComboBox::currentIndexChanged, this,
            [this](int index) { remove_.setEnabled(index >= 0); });
    connect(&save_, &QPushButton::clicked, this,
            [this] { ReportErrors(errorBox_, [this] { SaveClick(); }); });
    connect(&remove_, &QPushButton::clicked, this,
            [this] { ReportErrors(errorBox_, [this] { DeleteClick(); }); });
}

void SetsRow::Show(const SjisString& selected) {
    box_.clear();
    int index = -1;
    const std::optional<SjisString> folder = host_.SetFolder();
    if (folder) {
        for (const SjisString& name : ListSets(*folder)) {
            if (name == selected) {
                index = box_.count();
            }
            box_.addItem(Shown(name));
        }
    }
    box_.setCurrentIndex(index);
    remove_.setEnabled(index >= 0);
    save_.setEnabled(folder.has_value());
}

SjisString SetsRow::Chosen() const {
    return box_.currentIndex() >= 0 ? Taken(box_.currentText()) : SjisString();
}

void SetsRow::Choose(int index) {
    const std::optional<SjisString> folder = host_.SetFolder();
    if (index < 0 || !folder) {
        return;
    }
    const QString shownName = box_.itemText(index);
    const SjisString name = Taken(shownName);
    ConversionSettings inputs = host_.Inputs();
    const ProfileRead read = LoadSet(SetFilePath(*folder, name), inputs);
    if (const std::optional<Cause> cause = SetNotReadCause(read)) {
        // Gone or changed since the list was made: the list is made afresh.
        Show();
        throw MessageError(
            {.kind = MessageKind::SetNotRead, .text = shownName.toStdString(), .cause = *cause});
    }
    // As if the user had typed them: the preview follows, and VARDIN.ini
    // takes them at close.
    host_.ShowInputs(inputs);
    if (read.status == ProfileRead::Status::BadText) {
        // Like VARDIN.ini: what could be read is used, and the line the user
        // has to mend is named.
        const QFontMetrics metrics(status_.font());
        status_.setText(metrics.elidedText(
            QString::fromUtf8(Japanese({.kind = read.marked ? MessageKind::SetLineNotUtf8Status
                                                            : MessageKind::SetLineUnreadableStatus,
                                        .count = read.badLine,
                                        .text = shownName.toStdString()})),
            Qt::ElideMiddle, status_.width() - 8));
    } else if (read.utf8) {
        status_.setText(QString::fromUtf8(
            Japanese({.kind = MessageKind::SetReadAsUtf8Status, .text = shownName.toStdString()})));
    }
}

void SetsRow::SaveClick() {
    const std::optional<SjisString> folder = host_.SetFolder();
    if (!folder) {
        return;  // no folder to keep anything in
    }
    QStringList names;
    for (int i = 0; i < box_.count(); ++i) {
        names << box_.itemText(i);
    }
    const std::optional<QString> typed = dialogs_.AskSetName(&window_, names, box_.currentText());
    if (!typed) {
        return;
    }
    const SetName name = CheckSetName(typed->toStdString());
    if (name.problem) {
        throw MessageError(SetNameMessage(*name.problem));
    }
    const SjisString path = SetFilePath(*folder, name.sjis);
    const std::optional<Utf8String> utf8 = FileSystemPath(path);
    if (utf8 && QFileInfo::exists(ToQt(*utf8)) &&
        !dialogs_.AskYesNo(&window_,
                           QString::fromStdString(
                               Japanese({.kind = MessageKind::ReplaceSetQuestion,
                                         .otherPath = FileNameOf(SetBackupPath(path)).toStdString(),
                                         .text = typed->toStdString()})))) {
        return;
    }
    try {
        SaveSet(path, host_.Inputs(), writes_);
    } catch (const SettingsWriteError&) {
        Show();
        throw;
    }
    Show(name.sjis);
}

void SetsRow::DeleteClick() {
    const int index = box_.currentIndex();
    const std::optional<SjisString> folder = host_.SetFolder();
    if (index < 0 || !folder) {
        return;
    }
    const QString shownName = box_.itemText(index);
    const SjisString path = SetFilePath(*folder, Taken(shownName));
    const QString backup = FileNameOf(SetBackupPath(path));
    if (!dialogs_.AskYesNo(&window_,
                           QString::fromStdString(Japanese({.kind = MessageKind::DeleteSetQuestion,
                                                            .otherPath = backup.toStdString(),
                                                            .text = shownName.toStdString()})))) {
        return;
    }
    const int error = DeleteSet(path);
    Show();
    if (error != 0) {
        throw MessageError({.kind = MessageKind::SetNotDeleted,
                            .text = shownName.toStdString(),
                            .cause = ErrnoCause(error)});
    }
}

bool SetsRow::eventFilter(QObject* watched, QEvent* event) {
    // Choosing a set replaces every input, with no undo: a wheel turned while
    // the pointer passes over the box must not do that.
    if (watched == &box_ && event->type() == QEvent::Wheel) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vardin
