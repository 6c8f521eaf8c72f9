/*
 * Builds a dialog that edits part of a ConversionSettings and hands the result back as a new
 * value. The constructor copies the current settings into values_, then makes text boxes from rows
 * of the settings table and records each box beside its row in boxes_. Values() walks those pairs
 * and writes the texts back through the same field accessor that filled them, so settings without
 * a control here pass through unchanged. WithDialogValues uses the same table to carry just this
 * dialog's settings from one set of inputs to another.
 */
#include "app/summary_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/typing_limit.h"
#include "messages/japanese.h"
#include "settings/setting_table.h"
#include "text/codepage.h"

namespace vardin {
namespace {

bool IsSeriesRow(const Setting& setting) {
    return setting.name == "SeriesStrSel" || setting.name == "SeriesTop" ||
           setting.name == "SeriesCols";
}

QString NameOf(const Setting& setting) {
    return QString::fromUtf8(setting.name.data(), static_cast<qsizetype>(setting.name.size()));
}

}  // namespace

bool InSummaryDialog(const Setting& setting) {
    return setting.section == "Summary" || IsSeriesRow(setting);
}

// The table's field accessor works on a WindowSettings, so both inputs are wrapped in one; only
// their inputs part is filled and used.
ConversionSettings WithDialogValues(ConversionSettings to, const ConversionSettings& from) {
    WindowSettings source;
    source.inputs = from;
    WindowSettings target;
    target.inputs = std::move(to);
    for (const Setting& setting : AllSettings()) {
        if (!InSummaryDialog(setting)) {
            continue;
        }
        const SettingField in = setting.field(source);
        const SettingField out = setting.field(target);
        // Both fields come from the same row, so the member set in one is set in the other. The
        // check pointer is the fallback and is dereferenced untested: a row must have a number, a
        // text or a check.
        if (in.number != nullptr) {
            *out.number = *in.number;
        } else if (in.text != nullptr) {
            *out.text = *in.text;
        } else {
            *out.check = *in.check;
        }
    }
    return target.inputs;
}

SummaryDialog::SummaryDialog(QWidget* parent, const QString& note,
                             const ConversionSettings& current)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(Japanese({.kind = MessageKind::SummaryDialogTitle})));
    // Must come before any box is made, because textBox reads its starting text out of values_.
    values_.inputs = current;
    auto* layout = new QVBoxLayout(this);
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(QStringLiteral("note"));
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Serves text settings only, since the text pointer is dereferenced untested. The stored row
    // pointer is used again in Values(), so the row must outlive the dialog.
    const auto textBox = [this](const Setting& setting, QWidget* owner) {
        auto* box = new QLineEdit(owner);
        box->setObjectName(NameOf(setting));
        box->setText(QString::fromStdString(SjisToUtf8Lossy(*setting.field(values_).text)));
        boxes_.emplace_back(&setting, box);
        return box;
    };
    // The table's rows decide which values there are: a new [Summary] row
    // gets its box here without a change.
    for (const Setting& setting : AllSettings()) {
        if (setting.section != "Summary") {
            continue;
        }
        QLineEdit* box = textBox(setting, this);
        box->setMinimumWidth(320);
        form->addRow(NameOf(setting), box);
    }

    // Where each QSO's transmitter is cut from, as the contest numbers are:
    // a remarks field, its first column and number of columns.
    auto* series = new QGroupBox(QStringLiteral("2波の送信機番号（シリーズ）"), this);
    series->setToolTip(
        QStringLiteral("2波の参加部門では、各QSOの送信機番号（0～15、TXn、TX#n）を備考から切り出し"
                       "ます。「なし」なら全QSOが TX# の番号です"));
    auto* seriesRow = new QHBoxLayout(series);
    seriesField_ = new QComboBox(series);
    seriesField_->setObjectName(QStringLiteral("SeriesStrSel"));
    // The order is part of the stored format: Values() saves the index itself, so Rmks1 is 0,
    // Rmks2 is 1 and なし is 2.
    seriesField_->addItems(
        {QStringLiteral("Rmks1"), QStringLiteral("Rmks2"), QStringLiteral("なし")});
    seriesField_->setCurrentIndex(ShownNumber(SettingKind::Selection, current.SeriesStrSel));
    seriesRow->addWidget(seriesField_);
    for (const auto& [label, key] : {std::pair{QStringLiteral("先頭"), "SeriesTop"},
                                     std::pair{QStringLiteral("桁数"), "SeriesCols"}}) {
        seriesRow->addWidget(new QLabel(label, series));
        QLineEdit* box = textBox(SettingNamed(key), series);
        // Added after the stored text is in the box; the limit is counted in bytes, not
        // characters.
        new TypingLimit(RuleOf(key).maxBytes, box);
        box->setMaximumWidth(40);
        seriesRow->addWidget(box);
    }
    layout->addWidget(series);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the controls whether the dialog was accepted or cancelled, so the caller has to look at
// the dialog's result first.
ConversionSettings SummaryDialog::Values() {
    for (const auto& [setting, box] : boxes_) {
        *setting->field(values_).text = Utf8ToSjisLossy(box->text().toStdString());
    }
    values_.inputs.SeriesStrSel = seriesField_->currentIndex();
    return values_.inputs;
}

}  // namespace vardin
