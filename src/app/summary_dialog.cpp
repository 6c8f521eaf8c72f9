#include "app/summary_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "messages/japanese.h"
#include "settings/setting_table.h"
#include "text/codepage.h"

namespace vardin {

SummaryDialog::SummaryDialog(QWidget* parent, const QString& note, const SummaryValues& current)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(Japanese({.kind = MessageKind::SummaryDialogTitle})));
    values_.inputs.Summary = current;
    auto* layout = new QVBoxLayout(this);
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(QStringLiteral("note"));
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The table's rows decide which values there are: a new [Summary] row
    // gets its box here without a change.
    for (const Setting& setting : AllSettings()) {
        if (setting.section != "Summary") {
            continue;
        }
        auto* box = new QLineEdit(this);
        const QString tag =
            QString::fromUtf8(setting.name.data(), static_cast<qsizetype>(setting.name.size()));
        box->setObjectName(tag);
        box->setText(QString::fromStdString(SjisToUtf8Lossy(*setting.field(values_).text)));
        box->setMinimumWidth(320);
        form->addRow(tag, box);
        boxes_.emplace_back(&setting, box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

SummaryValues SummaryDialog::Values() {
    for (const auto& [setting, box] : boxes_) {
        *setting->field(values_).text = Utf8ToSjisLossy(box->text().toStdString());
    }
    return values_.inputs.Summary;
}

}  // namespace vardin
