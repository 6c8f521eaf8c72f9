// Where the preview opens: beside the main window where the screen has room
// for it, else where it covers least of the window, and never over what the
// user needs while it is open (the record range ① and the convert button ⑧).
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace vardin {

// The preview's outer rectangle on `screen` (the available area, title bars
// included throughout). `window`: the main window's; `keep`: the parts of it
// that stay uncovered; `wanted`: the preview's size; `least`: the smallest it
// is useful at. It is made smaller than `wanted` rather than cover more of
// the window, and smaller than `least` only where no place that large leaves
// `keep` uncovered.
QRect PreviewPlace(const QRect& screen, const QRect& window, const QList<QRect>& keep, QSize wanted,
                   QSize least);

}  // namespace vardin
