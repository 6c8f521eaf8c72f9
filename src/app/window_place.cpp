#include "app/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vardin {

namespace {

// Enough of the title bar to take hold of with the mouse.
constexpr int kGrip = 40;

bool TitleBarOn(const QRect& screen, QPoint place, int width) {
    // Whole pixel ranges, in 64 bits: a stored position may be anything.
    const long long left = std::max<long long>(place.x(), screen.left());
    const long long right = std::min<long long>(static_cast<long long>(place.x()) + width,
                                                static_cast<long long>(screen.right()) + 1);
    const long long top = place.y();
    const long long bottom = top + kTitleBarHeight;
    return right - left >= std::min(kGrip, width) && top >= screen.top() &&
           bottom <= static_cast<long long>(screen.bottom()) + 1;
}

}  // namespace

std::optional<QPoint> StoredPlace(std::optional<int> storedX, std::optional<int> storedY,
                                  QPoint systemPlace, int width, const QList<QRect>& screens) {
    if (!storedX && !storedY) {
        return std::nullopt;
    }
    const QPoint place(storedX.value_or(systemPlace.x()), storedY.value_or(systemPlace.y()));
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        return TitleBarOn(screen, place, width);
    });
    return reachable ? std::optional<QPoint>(place) : std::nullopt;
}

QList<QRect> AvailableScreens() {
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens()) {
        geometries << screen->availableGeometry();
    }
    return geometries;
}

}  // namespace vardin
