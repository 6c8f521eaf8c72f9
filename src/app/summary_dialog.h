// The values of a submission that the main form has no room for: the JARL
// e-log's summary sheet, one box for each [Summary] row of the settings
// table, named by the tag it fills, and the series rule that gives each QSO
// its transmitter (a two-transmitter entry's series).
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "formats/conversion_settings.h"
#include "settings/window_settings.h"

class QComboBox;
class QLineEdit;

namespace vardin {

struct Setting;

// Whether a setting is edited in the summary dialog rather than on the main form.
bool InSummaryDialog(const Setting& setting);

// `to` with the summary dialog's settings taken from `from`.
ConversionSettings WithDialogValues(ConversionSettings to, const ConversionSettings& from);

class SummaryDialog final : public QDialog {
public:
    // `note` stands above the boxes; empty for none.
    SummaryDialog(QWidget* parent, const QString& note, const ConversionSettings& current);

    // `current` with the values as the boxes hold them now.
    ConversionSettings Values();

private:
    WindowSettings values_;
    std::vector<std::pair<const Setting*, QLineEdit*>> boxes_;
    QComboBox* seriesField_ = nullptr;
};

}  // namespace vardin
