#include "app/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTranslator>
#include <QUrl>
#include <algorithm>

#include "app/summary_dialog.h"
#include "messages/japanese.h"
#include "text/bytes.h"
#include "text/codepage.h"

namespace vardin {

QString ErrorBoxText(std::string_view utf8Message) {
    QString text =
        QString::fromUtf8(utf8Message.data(), static_cast<qsizetype>(utf8Message.size()));
    if (text.isEmpty()) {
        return text;
    }
    const SjisString sjis = Utf8ToSjisLossy(utf8Message);
    const std::size_t last = sjis.size() - 1;
    // The last character, which may be a double-byte one.
    std::size_t start = 0;
    while (start + SjisCharLength(sjis, start) <= last) {
        start += SjisCharLength(sjis, start);
    }
    if (CompareBytes(std::string_view(sjis).substr(start), ".") > 0) {
        text += QLatin1Char('.');
    }
    return text;
}

namespace {

// Room the window manager's frame takes around a window.
constexpr int kFrameRoom = 16;
constexpr int kTitleRoom = 32;

// The roles of the file dialog's side list: a place's URL, and whether it
// can be opened.
constexpr int kSideUrlRole = Qt::UserRole + 1;
constexpr int kSideEnabledRole = Qt::UserRole + 2;
// Room the folder list keeps beside a wide side list.
constexpr int kFolderListRoom = 360;

// The side list's places as whole paths: Qt shows a folder's bare name, and
// every HAMLOG folder is called "HAMLOG".
class WholePathDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QUrl url = index.data(kSideUrlRole).toUrl();
        if (url.isLocalFile()) {
            option->text = url.toLocalFile();
        }
        // A place that is gone stays greyed, as Qt's own list shows it.
        const QVariant enabled = index.data(kSideEnabledRole);
        if (enabled.isValid() && !enabled.toBool()) {
            option->state &= ~QStyle::State_Enabled;
        }
    }
};

// Shows the side list's places whole, the list as wide as the longest; cut in
// the middle only where the screen is too narrow for it and the folders.
void WidenSideList(QFileDialog& dialog) {
    auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (side == nullptr) {
        return;
    }
    side->setItemDelegate(new WholePathDelegate(side));
    side->setTextElideMode(Qt::ElideMiddle);
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen =
        parent != nullptr ? parent->window()->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int wanted = side->sizeHintForColumn(0) + 2 * side->frameWidth() +
                       side->verticalScrollBar()->sizeHint().width();
    // The dialog's size hint grows with it; FitOnScreen keeps it on the screen.
    side->setMinimumWidth(
        std::clamp(wanted, 0, std::max(screenWidth - kFrameRoom - kFolderListRoom, 0)));
}

// Sizes `dialog` to fit the available area of the screen it opens on (its
// parent's), so its buttons can be reached on a small or scaled screen; Qt
// then centres it on its parent within that area.
void FitOnScreen(QWidget& dialog) {
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen =
        parent != nullptr ? parent->window()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QSize room = screen->availableGeometry().size() - QSize(kFrameRoom, kTitleRoom);
    const QSize wanted = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room).expandedTo(QSize(0, 0)));
    dialog.resize(wanted.boundedTo(room));
}

}  // namespace

std::optional<QString> QtFormDialogs::AskSaveFile(QFileDialog& dialog,
                                                  const QString& proposedName) {
    dialog.selectFile(proposedName);
    FitOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtFormDialogs::AskHamlogFolder(QWidget* parent, const QString& explanation,
                                                      const QStringList& found) {
    QFileDialog dialog(parent,
                       QStringLiteral("VARDIN            HAMLOGのフォルダーを選んで下さい"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // The folders found stand in the side list, the first one open.
    QList<QUrl> side;
    for (const QString& folder : found) {
        side.append(QUrl::fromLocalFile(folder));
    }
    side.append(QUrl::fromLocalFile(QDir::homePath()));
    dialog.setSidebarUrls(side);
    dialog.setDirectory(found.isEmpty() ? QDir::homePath() : found.constFirst());
    // Qt's own dialog lays itself out in a grid; the explanation goes under it.
    auto* label = new QLabel(explanation, &dialog);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    }
    WidenSideList(dialog);
    FitOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

bool QtFormDialogs::AskOverwrite(QWidget* parent, int x, int y) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"),
                    QString::fromStdString(Japanese({.kind = MessageKind::OverwriteQuestion})),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    box.move(x, y);
    return box.exec() == QMessageBox::Ok;
}

namespace {
void OpenWithDesktop(const QString& folder, std::function<void()> failed) {
    // Started directly, never through a shell, and watched, so that an opener
    // that is missing or finds no file manager is told. It has no owner and is
    // never killed: a file manager it started stays when VARDIN ends.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({folder});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             failed();
                         }
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failed();
                             opener->deleteLater();
                         }
                     });
    opener->start();
}
}  // namespace

void QtFormDialogs::OpenFolder(const QString& folder, std::function<void()> failed) {
    OpenWithDesktop(folder, std::move(failed));
}

void QtFormDialogs::OpenUrl(const QString& url, std::function<void()> failed) {
    OpenWithDesktop(url, std::move(failed));
}

std::optional<ConversionSettings> QtFormDialogs::AskSummary(QWidget* parent, const QString& note,
                                                            const ConversionSettings& current) {
    SummaryDialog dialog(parent, note, current);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Values();
}

void QtFormDialogs::ShowInformation(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("VARDIN"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

bool QtFormDialogs::AskCloseWithoutSaving(QWidget* parent, const QString& errorText) {
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("VARDIN"),
        errorText + QStringLiteral("\n\n") +
            QString::fromStdString(Japanese({.kind = MessageKind::CloseWithoutSavingQuestion})),
        QMessageBox::Yes | QMessageBox::No, parent);
    // Named here, so the answers read the same with or without Qt's own
    // Japanese texts.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtFormDialogs::AskSetName(QWidget* parent, const QStringList& names,
                                                 const QString& proposed) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("VARDIN"));
    dialog.setLabelText(QStringLiteral("設定セットの名前 (例: ALL JA、6m and down、Field Day):"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(true);
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(QStringLiteral("保存"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    FitOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

bool QtFormDialogs::AskYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("VARDIN"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<int> QtFormDialogs::AskZlogVersion(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("VARDIN"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* two = box.addButton(QStringLiteral("zLog 2"), QMessageBox::AcceptRole);
    QPushButton* three = box.addButton(QStringLiteral("zLog 3"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == two) {
        return 2;
    }
    if (box.clickedButton() == three) {
        return 3;
    }
    return std::nullopt;
}

bool InstallQtJapanese(QCoreApplication& app) {
    // Owned by the application, so it lives as long as the texts are used.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void QtErrorBox::Show(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("VARDIN"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

}  // namespace vardin
