// The JARL e-log's summary sheet values, one box for each [Summary] row of
// the settings table, named by the tag it fills.
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "formats/conversion_settings.h"
#include "settings/window_settings.h"

class QLineEdit;

namespace vardin {

struct Setting;

class SummaryDialog final : public QDialog {
public:
    // `note` stands above the boxes; empty for none.
    SummaryDialog(QWidget* parent, const QString& note, const SummaryValues& current);

    // The values as the boxes hold them now.
    SummaryValues Values();

private:
    WindowSettings values_;
    std::vector<std::pair<const Setting*, QLineEdit*>> boxes_;
};

}  // namespace vardin
