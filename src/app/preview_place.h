// Where the preview opens: wholly on the screen, at a size that shows its
// table where the screen has room for it; beside the main window where that
// size fits, else where it covers least of the window, and never over what
// the user needs while it is open (the record range ① and the convert button
// ⑧) where the screen leaves room for that.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace vardin {

// The preview's outer rectangle on `screen` (the available area, title bars
// included throughout). `window`: the main window's; `keep`: the parts of it
// that stay uncovered; `wanted`: the preview's size; `least`: the size that
// shows its table. The result lies on `screen` and is at least `least` (or
// the whole screen where that is smaller); it is smaller than `wanted` rather
// than cover more of the window, and covers a part of `keep` only where no
// place of the least size leaves it free, then as little of it as it can.
QRect PreviewPlace(const QRect& screen, const QRect& window, const QList<QRect>& keep, QSize wanted,
                   QSize least);

}  // namespace vardin
