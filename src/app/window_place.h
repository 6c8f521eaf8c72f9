// Where the window goes at start when a position is stored.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace vardin {

// The height of a title bar, counted from the window's top edge: the strip
// that must lie on a screen for the user to reach and drag the window.
inline constexpr int kTitleBarHeight = 24;

// The window as placing it sees it: its outer size, title bar included, and
// the convert button's rectangle relative to the window's top-left corner.
struct WindowShape {
    QSize size;
    QRect convertButton;
};

// The place to move the window to at start, from the stored left and top
// (either may be missing; a missing one keeps `systemPlace`'s), or nullopt to
// leave it where the system put it, which is when nothing is stored. A stored
// place is kept when the title bar and the convert button both lie on the
// available area of a screen in `screens`; else the window goes onto the
// screen under `pointer` (the first screen when none is), centred, or at the
// area's top-left corner along a side where it is larger than the area.
std::optional<QPoint> StartPlace(std::optional<int> storedX, std::optional<int> storedY,
                                 QPoint systemPlace, const WindowShape& shape,
                                 const QList<QRect>& screens, QPoint pointer);

// True when the title bar and the convert button of a window of `shape` at
// `place` can both be reached on `screens`.
bool Reachable(QPoint place, const WindowShape& shape, const QList<QRect>& screens);

// The available geometry of every screen.
QList<QRect> AvailableScreens();

}  // namespace vardin
