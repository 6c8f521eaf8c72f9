#include "app/save_dialog.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <string_view>

#include "convert/log_format.h"

namespace vardin {
namespace {

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QFileDialog* NewSaveDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(QStringLiteral("VARDIN            zLOG形式のログファイルを作成します"));
    // One entry per log format. The dialog matches patterns without regard
    // to case, so "*.zlo" shows .ZLO and .zlo files alike.
    QStringList filters;
    for (const LogFormatFacts* format : LogFormats()) {
        filters.append(ToQt(format->filter));
    }
    filters.append(QStringLiteral("All files (*.*)"));
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(ToQt(DefaultLogFormat().filter));
    dialog->setDefaultSuffix(ToQt(DefaultLogFormat().suffix));
    // Qt's default suffix is one for all filters: a name typed without an
    // extension takes another format's suffix only while its filter is chosen.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        QString suffix = ToQt(DefaultLogFormat().suffix);
        for (const LogFormatFacts* format : LogFormats()) {
            if (filter == ToQt(format->filter)) {
                suffix = ToQt(format->suffix);
            }
        }
        dialog->setDefaultSuffix(suffix);
    });
    return dialog;
}

}  // namespace vardin
