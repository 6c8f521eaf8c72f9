#include "app/question_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace vardin {
namespace {

struct PositionCase {
    std::int32_t windowLeft, windowTop, buttonLeft, buttonTop, screenWidth, screenHeight;
    std::int32_t x, y;
};

TEST(QuestionPosition, FollowsTheButtonAndStaysOnTheScreen) {
    const PositionCase cases[] = {
        {100, 50, 416, 319, 1920, 1050, 256, 169},
        // Computed 9 becomes 20; 10 and 19 stay.
        {-147, -110, 416, 319, 1920, 1050, 20, 20},
        {-146, -109, 416, 319, 1920, 1050, 10, 10},
        {-137, -100, 416, 319, 1920, 1050, 19, 19},
        // Right or bottom edge: screen minus 200.
        {1800, 900, 416, 319, 1920, 1050, 1720, 850},
        // A screen so small the upper bound is below 10: the upper bound wins.
        {100, 50, 416, 319, 150, 160, -50, -40},
        {-147, -110, 416, 319, 205, 205, 5, 5},
        // Far-off values do not wrap around.
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 1920, 1050, 1720, 20},
    };
    for (const PositionCase& c : cases) {
        const QuestionPosition at = OverwriteQuestionPosition(
            c.windowLeft, c.windowTop, c.buttonLeft, c.buttonTop, c.screenWidth, c.screenHeight);
        EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(c.x, c.y))
            << "window " << c.windowLeft << "," << c.windowTop << " screen " << c.screenWidth << "x"
            << c.screenHeight;
    }
}

}  // namespace
}  // namespace vardin
