#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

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

std::optional<QString> QtFormDialogs::AskSaveFile(QFileDialog& dialog,
                                                  const QString& proposedName) {
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

bool QtFormDialogs::AskOverwrite(QWidget* parent, int x, int y) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"),
                    QStringLiteral("同名のファイルがあります。上書きしますか？"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    box.move(x, y);
    return box.exec() == QMessageBox::Ok;
}

void QtFormDialogs::OpenFolder(const QString& folder) {
    // Started directly, never through a shell; whether it starts is not checked.
    QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

void QtFormDialogs::ShowInformation(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("VARDIN"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void QtErrorBox::Show(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("VARDIN"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

}  // namespace vardin
