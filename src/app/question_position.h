// Where the overwrite question stands: near the convert button, but always
// on the screen.
#pragma once

#include <cstdint>

namespace vardin {

struct QuestionPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One coordinate of the question: above `screenExtent` - 200 it becomes that
// value; otherwise below 10 it becomes 20.
std::int32_t ClampQuestionCoordinate(std::int64_t computed, std::int32_t screenExtent);

// The convert button's position in the window plus the window's on the screen,
// less 260 across and 200 down, each clamped against the screen's extent.
QuestionPosition OverwriteQuestionPosition(std::int32_t windowLeft, std::int32_t windowTop,
                                           std::int32_t buttonLeft, std::int32_t buttonTop,
                                           std::int32_t screenWidth, std::int32_t screenHeight);

}  // namespace vardin
