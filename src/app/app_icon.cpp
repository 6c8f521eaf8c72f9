/*
 * Draws the icon as vector shapes on a 16-unit grid scaled to the wanted size, then bundles two
 * separately drawn sizes as a QIcon.
 */
#include "app/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vardin {

// A log page (white sheet with ruled lines) with an arrow into a "Z". Drawn
// on an image, so the icon files are written without a display.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size >= 32);
    // Coordinates below are in sixteenths of the side: at size 32 a unit is 2 pixels.
    const qreal unit = size / 16.0;

    painter.setPen(QPen(QColor(0, 0, 128), unit * 0.75));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(QRectF(unit * 0.5, unit * 0.5, unit * 8, unit * 11));
    painter.setPen(QPen(QColor(0, 128, 128), unit * 0.75));
    for (int line = 0; line < 4; ++line) {
        // Lines fall at 3, 5.2, 7.4 and 9.6 units, above the sheet's lower edge at 11.5.
        const qreal y = unit * (3 + line * 2.2);
        painter.drawLine(QPointF(unit * 2, y), QPointF(unit * 7, y));
    }

    painter.setPen(QPen(QColor(192, 0, 0), unit * 1.5, Qt::SolidLine, Qt::SquareCap));
    // The square cap adds 0.75 units, so the shaft runs under the head, which starts at 9.
    painter.drawLine(QPointF(unit * 5, unit * 13), QPointF(unit * 9.5, unit * 13));
    QPainterPath head;
    head.moveTo(unit * 9, unit * 10.5);
    head.lineTo(unit * 11.5, unit * 13);
    head.lineTo(unit * 9, unit * 15.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(192, 0, 0));
    painter.drawPath(head.simplified());

    painter.setPen(
        QPen(QColor(0, 0, 192), unit * 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Without this the red brush would fill the open path.
    painter.setBrush(Qt::NoBrush);
    QPainterPath zed;
    zed.moveTo(unit * 10.5, unit * 3);
    zed.lineTo(unit * 15, unit * 3);
    zed.lineTo(unit * 10.5, unit * 9);
    zed.lineTo(unit * 15, unit * 9);
    painter.drawPath(zed);
    // Ends painting before the image it refers to is returned.
    painter.end();
    return image;
}

QIcon VardinIcon() {
    QIcon icon;
    // QPixmap, unlike DrawIcon, needs a QGuiApplication.
    icon.addPixmap(QPixmap::fromImage(DrawIcon(32)));
    icon.addPixmap(QPixmap::fromImage(DrawIcon(16)));
    return icon;
}

}  // namespace vardin
