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

// The button can be pressed where its middle is on the screen.
bool ButtonOn(const QRect& screen, QPoint place, const QRect& button) {
    const long long x = static_cast<long long>(place.x()) + button.x() + button.width() / 2;
    const long long y = static_cast<long long>(place.y()) + button.y() + button.height() / 2;
    return x >= screen.left() && x <= screen.right() && y >= screen.top() && y <= screen.bottom();
}

// Centred along one side of the area, or at its start when the window is larger.
int Along(int areaStart, int areaLength, int length) {
    return length <= areaLength ? areaStart + (areaLength - length) / 2 : areaStart;
}

}  // namespace

bool Reachable(QPoint place, const WindowShape& shape, const QList<QRect>& screens) {
    const auto any = [&](auto on) { return std::any_of(screens.begin(), screens.end(), on); };
    return any([&](const QRect& s) { return TitleBarOn(s, place, shape.size.width()); }) &&
           any([&](const QRect& s) { return ButtonOn(s, place, shape.convertButton); });
}

std::optional<QPoint> StartPlace(std::optional<int> storedX, std::optional<int> storedY,
                                 QPoint systemPlace, const WindowShape& shape,
                                 const QList<QRect>& screens, QPoint pointer) {
    if ((!storedX && !storedY) || screens.isEmpty()) {
        return std::nullopt;
    }
    const QPoint stored(storedX.value_or(systemPlace.x()), storedY.value_or(systemPlace.y()));
    if (Reachable(stored, shape, screens)) {
        return stored;
    }
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const QRect& s) { return s.contains(pointer); });
    const QRect area = under != screens.end() ? *under : screens.first();
    return QPoint(Along(area.left(), area.width(), shape.size.width()),
                  Along(area.top(), area.height(), shape.size.height()));
}

QList<QRect> AvailableScreens() {
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens()) {
        geometries << screen->availableGeometry();
    }
    return geometries;
}

}  // namespace vardin
