/*
 * Paints a closed combo box whose text is cut in the middle to fit its edit field, and cuts the
 * items of its list the same way to fit the screen.
 */
#include "app/path_box.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace vardin {

// Room a list's frame, margins and scroll bar take beside its text.
constexpr int kListRoom = 48;

void PathBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only the style option's copy is cut, so the item itself keeps its whole path.
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QString PathItemText(const QString& path, const QFontMetrics& metrics, int screenWidth) {
    // On a screen of 40 pixels the difference would be -8; the lower limit turns that into 0.
    return metrics.elidedText(path, Qt::ElideMiddle, std::max(screenWidth - kListRoom, 0));
}

}  // namespace vardin
