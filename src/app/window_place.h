// Where the window goes at start when a position is stored.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

namespace vardin {

// The height of a title bar, counted from the window's top edge: the strip
// that must lie on a screen for the user to reach and drag the window.
inline constexpr int kTitleBarHeight = 24;

// The place to move a window of `width` to, from the stored left and top
// (either may be missing; a missing one keeps `systemPlace`'s), or nullopt to
// leave it where the system put it: when nothing is stored, or when the stored
// place would leave the title bar off every screen in `screens` (available
// geometries).
std::optional<QPoint> StoredPlace(std::optional<int> storedX, std::optional<int> storedY,
                                  QPoint systemPlace, int width, const QList<QRect>& screens);

// The available geometry of every screen.
QList<QRect> AvailableScreens();

}  // namespace vardin
