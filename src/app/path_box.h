// A combo box of paths: its open list shows them whole, as wide as the
// longest, while the closed box, narrower, cuts the one shown in the middle
// (where paths that look alike differ least).
#pragma once

#include <QComboBox>

namespace vardin {

// Without Q_OBJECT on purpose: it adds no signal or property, and the window
// knows it as the combo box it is.
class PathBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// `path` as an item of a list on `screenWidth` pixels: whole, or cut in the
// middle where it would not fit the screen.
QString PathItemText(const QString& path, const QFontMetrics& metrics, int screenWidth);

}  // namespace vardin
