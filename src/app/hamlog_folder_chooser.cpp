#include "app/hamlog_folder_chooser.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "app/dialogs.h"
#include "app/path_box.h"
#include "messages/japanese.h"
#include "places/hamlog_database.h"
#include "places/hamlog_folder.h"
#include "places/recent_folders.h"
#include "text/codepage.h"

namespace vardin {
namespace {

const char* const kOtherFolderItem = "別のフォルダーを選ぶ…";

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Keys that a closed combo box takes as a choice of another item: the arrows,
// Page Up/Down, Home, End and typed characters. Alt+Down, F4 and Space, which
// open its list, Tab and Enter are not among them.
bool MovesClosedBox(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Down:
            return !(key.modifiers() & Qt::AltModifier);
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        case Qt::Key_Space:
            return false;
        default:
            return !key.text().isEmpty() && key.text().front().isPrint();
    }
}

}  // namespace

HamlogFolderChooser::HamlogFolderChooser(QComboBox& box, QWidget& window, FormDialogs& dialogs,
                                         ErrorBox& errorBox, FolderBoxHost& host,
                                         FileWrites& writes)
    : QObject(&window),
      box_(box),
      window_(window),
      dialogs_(dialogs),
      errorBox_(errorBox),
      host_(host),
      writes_(writes) {
    // Neither a wheel turned over it nor an arrow key on the closed box
    // switches folders: only a choice in its list does (see eventFilter).
    box_.installEventFilter(this);
    connect(&box_, &QComboBox::activated, this,
            [this](int index) { ReportErrors(errorBox_, [&] { Chosen(index); }); });
}

void HamlogFolderChooser::UsePlaces(const UserPlaces& places,
                                    std::optional<Utf8String> folderArgument) {
    places_ = places;
    folderArgument_ = std::move(folderArgument);
}

HamlogFolderChooser::StartChoice HamlogFolderChooser::ChooseAtStart(const Utf8String& ownFolder) {
    if (!places_) {
        return {};
    }
    const FolderChoice choice = ChooseHamlogFolder(ownFolder, folderArgument_, *places_);
    found_ = choice.found;
    searchCut_ = SearchCutNote({choice.found, choice.cutIn, choice.cutAfter});
    if (choice.source == FolderSource::Given || choice.source == FolderSource::LastUsed) {
        Search();  // offered in the folder box
    }
    if (choice.givenRefused) {
        errorBox_.Show(ErrorBoxText(
            Japanese({.kind = MessageKind::GivenFolderWithoutDatabase, .path = *folderArgument_})));
    }
    StartChoice start;
    switch (choice.source) {
        case FolderSource::StartFolder:
            return start;
        case FolderSource::Given:
        case FolderSource::LastUsed:
        case FolderSource::OnlyFound:
            start.chosen = choice.folder;
            break;
        case FolderSource::SeveralFound:
        case FolderSource::NoneFound:
            // Asked once, at the first start; later the folder box is there.
            if (choice.recent.empty()) {
                start.chosen = Ask(choice.found);
            }
            break;
    }
    start.ownFolder = false;
    return start;
}

void HamlogFolderChooser::Remember(const Utf8String& folder) {
    if (!places_) {
        return;
    }
    if (const std::optional<Message> failure = RememberFolder(*places_, folder, writes_)) {
        errorBox_.Show(ErrorBoxText(Japanese(*failure)));
    }
}

void HamlogFolderChooser::Show(const Utf8String& inUse) {
    // Whole paths in the open list, which is as wide as the longest: two
    // prefixes' folders often differ only in the middle.
    const QFontMetrics metrics(box_.font());
    const QScreen* screen = box_.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    QStringList listed;
    box_.clear();
    const auto add = [&](const Utf8String& folder) {
        const QString path = ToQt(folder);
        if (folder.empty() || listed.contains(path)) {
            return;
        }
        listed << path;
        box_.addItem(PathItemText(path, metrics, screenWidth), path);
        box_.setItemData(box_.count() - 1, path, Qt::ToolTipRole);
    };
    add(inUse);
    if (places_) {
        for (const Utf8String& folder : ReadRecentFolders(*places_)) {
            if (HoldsHamlogDatabase(folder)) {
                add(folder);
            }
        }
    }
    for (const Utf8String& folder : found_) {
        add(folder);
    }
    box_.addItem(QString::fromUtf8(kOtherFolderItem));
    box_.setCurrentIndex(inUse.empty() ? -1 : 0);
}

void HamlogFolderChooser::Search() {
    FolderSearch search = FindHamlogFolders(*places_);
    searchCut_ = SearchCutNote(search);
    found_ = std::move(search.folders);
}

std::optional<Utf8String> HamlogFolderChooser::Ask() {
    if (places_) {
        Search();
    }
    return Ask(found_);
}

std::optional<Utf8String> HamlogFolderChooser::Ask(const std::vector<Utf8String>& found) {
    QStringList offered;
    for (const Utf8String& folder : found) {
        offered << ToQt(folder);
    }
    QString explanation =
        ToQt(Japanese({.kind = MessageKind::FolderDialogSearched,
                       .names = places_ ? SearchedPlaces(*places_) : std::vector<Utf8String>()})) +
        QStringLiteral("\n") +
        ToQt(Japanese({.kind = MessageKind::FolderDialogFound, .names = found}));
    if (searchCut_) {
        explanation += QStringLiteral("\n") + ToQt(Japanese(*searchCut_, Tense::Done));
    }
    for (;;) {
        const std::optional<QString> answer =
            dialogs_.AskHamlogFolder(&window_, explanation, offered);
        if (!answer) {
            return std::nullopt;
        }
        if (std::optional<Utf8String> folder = HamlogFolderOf(answer->toStdString())) {
            return folder;
        }
        dialogs_.ShowInformation(&window_,
                                 ToQt(Japanese({.kind = MessageKind::ChosenFolderNoDatabaseBox,
                                                .path = answer->toStdString()})));
    }
}

void HamlogFolderChooser::Chosen(int index) {
    const QVariant folder = box_.itemData(index);
    std::optional<Utf8String> chosen;
    if (folder.isValid()) {
        chosen = folder.toString().toStdString();
    } else {
        chosen = Ask();
    }
    // The box shows the folder in use again whatever happens.
    const QPointer<QWidget> window(&window_);
    const auto reset = qScopeGuard([window, this] {
        if (window) {
            host_.ShowFolderInUse();
        }
    });
    if (chosen && Utf8ToSjis(*chosen + "/") != host_.FolderInUse()) {
        host_.OpenFolder(*chosen);
    }
}

bool HamlogFolderChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &box_) {
        // Switching folders saves the settings and replaces every input, with
        // no undo: a wheel turned while the pointer passes over the box, or
        // a key on the closed box, must not do that.
        if (event->type() == QEvent::Wheel) {
            return true;
        }
        if (event->type() == QEvent::KeyPress && MovesClosedBox(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vardin
