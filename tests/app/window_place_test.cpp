// Where a stored window position puts the window at start.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "app/window_place.h"

namespace vardin::testing {
namespace {

TEST(StoredPlace, UsesAStoredPlaceOnlyWhereTheTitleBarCanBeReached) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040)};
    const QPoint system(300, 200);
    const int width = 564;
    struct Case {
        const char* what;
        std::optional<int> x;
        std::optional<int> y;
        std::optional<QPoint> place;  // nullopt: where the system puts it
    };
    const Case cases[] = {
        {"normal", 100, 50, QPoint(100, 50)},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt},
        {"far right", 100000, 50, std::nullopt},
        {"far below", 100, 100000, std::nullopt},
        {"negative Y", 100, -200, std::nullopt},
        {"title bar just above the top", 100, -1, std::nullopt},
        {"far left", -100000, 50, std::nullopt},
        {"extremes", INT_MAX, INT_MIN, std::nullopt},
        {"partly off the left, title bar still held", -500, 50, QPoint(-500, 50)},
        {"title bar on the bottom edge", 100, 1040 - kTitleBarHeight, QPoint(100, 1016)},
        {"title bar under the bottom edge", 100, 1040 - kTitleBarHeight + 1, std::nullopt},
        {"only X", 100, std::nullopt, QPoint(100, 200)},
        {"only X, far out", 5000, std::nullopt, std::nullopt},
        {"only Y", std::nullopt, 60, QPoint(300, 60)},
        {"only Y, negative", std::nullopt, -200, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredPlace(c.x, c.y, system, width, screens), c.place) << c.what;
    }
}

TEST(StoredPlace, AnyScreenWillDo) {
    // A second screen left of and above the first.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(-1280, -300, 1280, 1024)};
    EXPECT_EQ(StoredPlace(-1000, -200, QPoint(), 564, screens), QPoint(-1000, -200));
    EXPECT_EQ(StoredPlace(-1000, 800, QPoint(), 564, screens), std::nullopt);
    EXPECT_EQ(StoredPlace(100, 100, QPoint(), 564, {}), std::nullopt);
}

}  // namespace
}  // namespace vardin::testing
