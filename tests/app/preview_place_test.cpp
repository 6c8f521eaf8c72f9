// The preview's place on the screens people have, at every scale: wholly on
// the screen, at the size that shows its table where the screen has room;
// beside the window where that fits, else covering least of it, and over the
// record range ① or ⑧ only where no place that large leaves them free.
#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cmath>

#include "app/preview_place.h"

namespace vardin {
namespace {

long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

enum class Expect {
    Beside,     // next to the window, none of it covered
    KeepsFree,  // over a part of the window, never over ① or ⑧
    Covers,     // the table's size leaves no place beside ① and ⑧
    Screen,     // a screen smaller than the table: the whole screen at most
};

TEST(PreviewPlaceTest, EveryScreenSizeAndScale) {
    const QSize windowSize(562, 396);  // title bar included
    // The dialog's own size and the size that shows 12 rows and the columns
    // up to the received number, title bar included, as the preview gives
    // them on the offscreen platform.
    const QSize wanted(860, 552);
    const QSize least(736, 552);
    const struct {
        int width;
        int height;
        double scale;
        Expect expect;
    } cases[] = {
        {1024, 768, 1, Expect::Covers},        {1024, 768, 1.25, Expect::Covers},
        {1024, 768, 2, Expect::Screen},        {1280, 1024, 1, Expect::KeepsFree},
        {1280, 1024, 1.25, Expect::Covers},    {1280, 1024, 2, Expect::Screen},
        {1366, 768, 1, Expect::Covers},        {1366, 768, 1.25, Expect::Covers},
        {1366, 768, 2, Expect::Screen},        {1920, 1080, 1, Expect::KeepsFree},
        {1920, 1080, 1.25, Expect::KeepsFree}, {1920, 1080, 2, Expect::Screen},
        {2560, 1440, 1, Expect::Beside},       {2560, 1440, 1.25, Expect::Beside},
        {2560, 1440, 2, Expect::Covers},       {640, 480, 1, Expect::Screen},
    };
    for (const auto& c : cases) {
        // Qt gives the program the screen's pixels divided by the scale, less
        // a panel at the top.
        const QRect screen(0, 24, static_cast<int>(std::lround(c.width / c.scale)),
                           static_cast<int>(std::lround(c.height / c.scale)) - 24);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale << ": "
                                        << screen.width() << "x" << screen.height());
        // Where a desktop puts a new window: in the middle, or at the top
        // left of a screen too small for it.
        QRect window(screen.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2),
                     windowSize);
        window.moveTopLeft(
            QPoint(std::max(window.left(), screen.left()), std::max(window.top(), screen.top())));
        // ① and ⑧ in screen coordinates, as the window lays them out.
        const QRect range = QRect(23, 54, 277, 21).translated(window.topLeft());
        const QRect convert = QRect(416, 343, 111, 34).translated(window.topLeft());
        const QRect place = PreviewPlace(screen, window, {range, convert}, wanted, least);

        EXPECT_TRUE(screen.contains(place)) << place.x() << "," << place.y();
        const QSize fitting = least.boundedTo(screen.size());
        EXPECT_GE(place.width(), fitting.width());
        EXPECT_GE(place.height(), fitting.height());
        EXPECT_LE(place.width(), wanted.width());
        EXPECT_LE(place.height(), wanted.height());
        const long long keptCovered =
            Area(place.intersected(range)) + Area(place.intersected(convert));
        const long long covered = Area(place.intersected(window));
        switch (c.expect) {
            case Expect::Beside:
                EXPECT_EQ(covered, 0);
                EXPECT_EQ(place.left(), window.right() + 1);  // on its right
                EXPECT_EQ(place.top(), window.top());
                break;
            case Expect::KeepsFree:
                EXPECT_GT(covered, 0);
                EXPECT_EQ(keptCovered, 0);
                break;
            case Expect::Covers:
            case Expect::Screen: {
                EXPECT_GT(keptCovered, 0);
                // No more of them than a place of that size over the window's
                // middle (all of them where the screen leaves no choice).
                const QRect centred(window.center() - QPoint(place.width() / 2, place.height() / 2),
                                    place.size());
                EXPECT_LE(keptCovered,
                          Area(centred.intersected(range)) + Area(centred.intersected(convert)));
                if (c.expect == Expect::Screen) {
                    EXPECT_TRUE(place.width() == screen.width() ||
                                place.height() == screen.height());
                }
                break;
            }
        }
    }
}

// A screen with room for the whole size on the right gives it all there; a
// screen with room for the table only beside the window gives that.
TEST(PreviewPlaceTest, BesideTakesTheWholeSizeOrWhatTheStripHolds) {
    const QRect window(QPoint(100, 500), QSize(562, 396));
    const QSize wanted(860, 552);
    const QSize least(736, 552);
    EXPECT_EQ(PreviewPlace(QRect(0, 0, 2560, 1440), window, {}, wanted, least),
              QRect(QPoint(662, 500), wanted));
    // 800 pixels right of the window: narrower than wanted, as wide as the strip.
    EXPECT_EQ(PreviewPlace(QRect(0, 0, 1462, 1440), window, {}, wanted, least),
              QRect(QPoint(662, 500), QSize(800, 552)));
}

}  // namespace
}  // namespace vardin
