// The preview's place: beside the window where the screen has room, else
// where it covers least of it, never over the record range or ⑧.
#include <gtest/gtest.h>

#include <QRect>

#include "app/preview_place.h"

namespace vardin {
namespace {

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

TEST(PreviewPlaceTest, BesideAWindowInTheMiddleOfSmallAndLargeScreens) {
    const QSize windowSize(562, 396);  // title bar included
    const QSize wanted(860, 544);
    const QSize least(480, 300);
    const struct {
        QRect screen;
        bool roomBeside;  // a strip beside the window takes the least size
    } cases[] = {
        {QRect(0, 0, 800, 600), false},     {QRect(0, 0, 1024, 768), false},
        {QRect(0, 0, 1366, 768), false},    {QRect(0, 24, 1920, 1056), true},
        {QRect(1920, 0, 2560, 1440), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const QRect window(
            c.screen.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2),
            windowSize);
        // ① and ⑧ in screen coordinates, as the window lays them out.
        const QRect range = QRect(23, 54, 277, 21).translated(window.topLeft());
        const QRect convert = QRect(416, 343, 111, 34).translated(window.topLeft());
        const QRect place = PreviewPlace(c.screen, window, {range, convert}, wanted, least);
        EXPECT_TRUE(c.screen.contains(place));
        EXPECT_FALSE(place.intersects(range));
        EXPECT_FALSE(place.intersects(convert));
        EXPECT_GE(place.width(), least.width());
        EXPECT_GE(place.height(), least.height());
        EXPECT_LE(place.width(), wanted.width());
        EXPECT_LE(place.height(), wanted.height());
        const long long covered = Area(place.intersected(window));
        if (c.roomBeside) {
            // Right of the window, level with it, covering none of it.
            EXPECT_EQ(covered, 0);
            EXPECT_EQ(place.left(), window.right() + 1);
            EXPECT_EQ(place.top(), window.top());
        } else {
            // Less than any place centred over the window would.
            const QRect centred(window.center() - QPoint(place.width() / 2, place.height() / 2),
                                place.size());
            EXPECT_LT(covered, Area(centred.intersected(window)));
        }
    }
    // A screen with room for the whole size on the right gives it all.
    const QRect screen(0, 0, 2560, 1440);
    const QRect window(QPoint(1000, 500), windowSize);
    const QRect place = PreviewPlace(screen, window, {}, wanted, least);
    EXPECT_EQ(place, QRect(QPoint(1562, 500), wanted));
}

TEST(PreviewPlaceTest, ATinyScreenStillKeepsTheRangeAndConvertButtonFree) {
    const QRect screen(0, 0, 640, 480);
    const QRect window(39, 42, 562, 396);
    const QRect range = QRect(23, 54, 277, 21).translated(window.topLeft());
    const QRect convert = QRect(416, 343, 111, 34).translated(window.topLeft());
    const QRect place =
        PreviewPlace(screen, window, {range, convert}, QSize(860, 544), QSize(480, 300));
    EXPECT_TRUE(screen.contains(place));
    EXPECT_FALSE(place.intersects(range));
    EXPECT_FALSE(place.intersects(convert));
    EXPECT_FALSE(place.isEmpty());
}

}  // namespace
}  // namespace vardin
