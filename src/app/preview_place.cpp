#include "app/preview_place.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

namespace vardin {
namespace {

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

// The rectangles of `screen` that no rectangle of `keep` reaches into: for
// each side, the screen's edge, the far edge of a kept rectangle or the
// window's. Every largest free rectangle is among them, and so is every strip
// beside the window.
std::vector<QRect> FreeAreas(const QRect& screen, const QRect& window, const QList<QRect>& keep) {
    std::vector<int> lefts{screen.left(), window.right() + 1};
    std::vector<int> rights{screen.right(), window.left() - 1};
    std::vector<int> tops{screen.top(), window.bottom() + 1};
    std::vector<int> bottoms{screen.bottom(), window.top() - 1};
    for (const QRect& k : keep) {
        lefts.push_back(k.right() + 1);
        rights.push_back(k.left() - 1);
        tops.push_back(k.bottom() + 1);
        bottoms.push_back(k.top() - 1);
    }
    std::vector<QRect> areas;
    for (const int left : lefts) {
        for (const int right : rights) {
            for (const int top : tops) {
                for (const int bottom : bottoms) {
                    const QRect area(QPoint(left, top), QPoint(right, bottom));
                    if (area.isEmpty() || !screen.contains(area) ||
                        std::any_of(keep.begin(), keep.end(),
                                    [&](const QRect& k) { return k.intersects(area); })) {
                        continue;
                    }
                    areas.push_back(area);
                }
            }
        }
    }
    return areas;
}

// How far apart two rectangles are (0 when they touch or overlap).
int Gap(const QRect& a, const QRect& b) {
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx + dy;
}

// The best place inside `area` for a rectangle of `size`: least of the window
// covered, then as large as possible, then next to the window, on its right
// rather than its left, level with its top.
std::optional<QRect> BestIn(const std::vector<QRect>& areas, const QRect& window, QSize wanted,
                            QSize least) {
    std::optional<QRect> best;
    std::tuple<long long, long long, int, int, int> bestScore{};
    for (const QRect& area : areas) {
        const QSize size = wanted.boundedTo(area.size());
        if (size.width() < least.width() || size.height() < least.height()) {
            continue;
        }
        const int lastX = area.right() - size.width() + 1;
        const int lastY = area.bottom() - size.height() + 1;
        const int xs[] = {area.left(), lastX, window.right() + 1, window.left() - size.width(),
                          window.left()};
        const int ys[] = {area.top(), lastY, window.top(), window.bottom() + 1,
                          window.top() - size.height()};
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect place(
                    QPoint(std::clamp(x, area.left(), lastX), std::clamp(y, area.top(), lastY)),
                    size);
                const auto score =
                    std::tuple(Area(place.intersected(window)), -Area(place), Gap(place, window),
                               place.center().x() >= window.center().x() ? 0 : 1,
                               std::abs(place.top() - window.top()));
                if (!best || score < bestScore) {
                    best = place;
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

// The place of `size` on `screen` that covers least of `keep`, then least of
// the window, then lies next to it, on its right rather than its left, level
// with its top.
QRect LeastCovering(const QRect& screen, const QRect& window, const QList<QRect>& keep,
                    QSize size) {
    std::vector<int> xs{screen.left(), screen.right() - size.width() + 1, window.right() + 1,
                        window.left() - size.width(), window.left()};
    std::vector<int> ys{screen.top(), screen.bottom() - size.height() + 1, window.top(),
                        window.bottom() + 1, window.top() - size.height()};
    for (const QRect& k : keep) {
        xs.push_back(k.right() + 1);
        xs.push_back(k.left() - size.width());
        ys.push_back(k.bottom() + 1);
        ys.push_back(k.top() - size.height());
    }
    const int lastX = screen.right() - size.width() + 1;
    const int lastY = screen.bottom() - size.height() + 1;
    std::optional<QRect> best;
    std::tuple<long long, long long, int, int, int> bestScore{};
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(
                QPoint(std::clamp(x, screen.left(), lastX), std::clamp(y, screen.top(), lastY)),
                size);
            long long keptCovered = 0;
            for (const QRect& k : keep) {
                keptCovered += Area(place.intersected(k));
            }
            const auto score =
                std::tuple(keptCovered, Area(place.intersected(window)), Gap(place, window),
                           place.center().x() >= window.center().x() ? 0 : 1,
                           std::abs(place.top() - window.top()));
            if (!best || score < bestScore) {
                best = place;
                bestScore = score;
            }
        }
    }
    return *best;
}

}  // namespace

QRect PreviewPlace(const QRect& screen, const QRect& window, const QList<QRect>& keep, QSize wanted,
                   QSize least) {
    // A screen smaller than the table needs gets the whole screen at most.
    const QSize fitting = least.boundedTo(screen.size());
    const QSize most = wanted.expandedTo(fitting).boundedTo(screen.size());
    if (const std::optional<QRect> place =
            BestIn(FreeAreas(screen, window, keep), window, most, fitting)) {
        return *place;
    }
    // No place that shows the table leaves ① and ⑧ free: the table comes
    // first, over as little of them as it can.
    return LeastCovering(screen, window, keep, fitting);
}

}  // namespace vardin
