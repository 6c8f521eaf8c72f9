// Where a stored window position puts the window at start.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "app/window_place.h"

namespace vardin::testing {
namespace {

// The main window: 562 x 372 inside, the title bar above, the convert button
// at (416, 319), 111 x 34, inside.
const WindowShape kShape{QSize(562, 372 + kTitleBarHeight),
                         QRect(416, 319 + kTitleBarHeight, 111, 34)};

TEST(StartPlace, UsesAStoredPlaceOnlyWhereTheTitleBarAndTheButtonCanBeReached) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040)};
    const QPoint system(300, 200);
    const QPoint pointer(10, 10);
    const QPoint centred((1920 - 562) / 2, (1040 - 396) / 2);
    struct Case {
        const char* what;
        std::optional<int> x;
        std::optional<int> y;
        std::optional<QPoint> place;  // nullopt: where the system puts it
    };
    const Case cases[] = {
        {"normal", 100, 50, QPoint(100, 50)},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt},
        {"far right", 100000, 50, centred},
        {"far below", 100, 100000, centred},
        {"negative Y", 100, -200, centred},
        {"title bar just above the top", 100, -1, centred},
        {"far left", -100000, 50, centred},
        {"extremes", INT_MAX, INT_MIN, centred},
        {"title bar held, button off the left", -500, 50, centred},
        {"button's middle on the left edge", -471, 50, QPoint(-471, 50)},
        {"button's middle just off the right edge", 1920 - 471, 50, centred},
        {"button's middle on the right edge", 1919 - 471, 50, QPoint(1448, 50)},
        {"button's middle on the bottom edge", 100, 1039 - 360, QPoint(100, 679)},
        {"button's middle under the bottom edge", 100, 1040 - 360, centred},
        {"only X", 100, std::nullopt, QPoint(100, 200)},
        {"only X, far out", 5000, std::nullopt, centred},
        {"only Y", std::nullopt, 60, QPoint(300, 60)},
        {"only Y, negative", std::nullopt, -200, centred},
    };
    for (const Case& c : cases) {
        const std::optional<QPoint> place = StartPlace(c.x, c.y, system, kShape, screens, pointer);
        EXPECT_EQ(place, c.place) << c.what;
        if (place) {
            EXPECT_TRUE(Reachable(*place, kShape, screens)) << c.what;
        }
    }
}

// The screen as Qt gives it to the program: its pixels divided by the scale
// factor, less a panel along the top.
QRect Area(int width, int height, double scale, int panel = 0) {
    return QRect(0, panel, static_cast<int>(std::floor(width / scale)),
                 static_cast<int>(std::floor(height / scale)) - panel);
}

TEST(StartPlace, EveryScreenSizeAndScaleKeepsTheTitleBarAndTheButtonInReach) {
    struct Case {
        const char* what;
        QRect area;
        std::optional<int> x;
        std::optional<int> y;
        std::optional<QPoint> place;
    };
    const Case cases[] = {
        {"1920x1080 at 1, stored place fine", Area(1920, 1080, 1), 100, 50, QPoint(100, 50)},
        {"1920x1080 at 1, button off the right", Area(1920, 1080, 1), 1500, 50, QPoint(679, 342)},
        {"1366x768 at 1.25, button under the bottom", Area(1366, 768, 1.25), 0, 300,
         QPoint(265, 109)},
        {"1366x768 at 1.25 with a panel, title bar under it", Area(1366, 768, 1.25, 27), 200, 10,
         QPoint(265, 122)},
        {"1024x768 at 1, button off the right", Area(1024, 768, 1), 600, 40, QPoint(231, 186)},
        // 1124 x 744 device pixels: larger than the area, so its top-left.
        {"1024x768 at 2, stored place", Area(1024, 768, 2), 100, 50, QPoint(0, 0)},
        {"1024x768 at 2, stored at the origin", Area(1024, 768, 2), 0, 0, QPoint(0, 0)},
        {"1024x768 at 2, nothing stored", Area(1024, 768, 2), std::nullopt, std::nullopt,
         std::nullopt},
        {"800x600 at 1.5, panel", Area(800, 600, 1.5, 20), 40, 40, QPoint(0, 20)},
    };
    for (const Case& c : cases) {
        const QList<QRect> screens = {c.area};
        const std::optional<QPoint> place =
            StartPlace(c.x, c.y, QPoint(), kShape, screens, QPoint(5, c.area.top() + 5));
        EXPECT_EQ(place, c.place) << c.what;
        if (place) {
            EXPECT_TRUE(Reachable(*place, kShape, screens)) << c.what;
        }
    }
}

TEST(StartPlace, AnyScreenWillDoAndTheOneWithThePointerTakesAMovedWindow) {
    // A second screen left of and above the first.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(-1280, -300, 1280, 1024)};
    const QPoint onFirst(500, 500);
    const QPoint onSecond(-100, 0);
    EXPECT_EQ(StartPlace(-1000, -200, QPoint(), kShape, screens, onFirst), QPoint(-1000, -200));
    // Title bar on the second screen, button on the first.
    EXPECT_EQ(StartPlace(-300, 400, QPoint(), kShape, screens, onFirst), QPoint(-300, 400));
    // Below the second screen: moved onto the one with the pointer.
    EXPECT_EQ(StartPlace(-1000, 800, QPoint(), kShape, screens, onFirst), QPoint(679, 342));
    EXPECT_EQ(StartPlace(-1000, 800, QPoint(), kShape, screens, onSecond),
              QPoint(-1280 + 359, -300 + 314));
    // A pointer on no screen: the first.
    EXPECT_EQ(StartPlace(5000, 5000, QPoint(), kShape, screens, QPoint(9000, 9000)),
              QPoint(679, 342));
    EXPECT_EQ(StartPlace(100, 100, QPoint(), kShape, {}, onFirst), std::nullopt);
}

}  // namespace
}  // namespace vardin::testing
