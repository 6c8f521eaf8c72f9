/*
 * Turns the button's place in its window into a screen position, then bounds each axis separately.
 */
#include "app/question_position.h"

namespace vardin {

std::int32_t ClampQuestionCoordinate(std::int64_t computed, std::int32_t screenExtent) {
    const std::int64_t upper = static_cast<std::int64_t>(screenExtent) - 200;
    if (computed > upper) {
        return static_cast<std::int32_t>(upper);
    }
    if (computed < 10) {
        return 20;
    }
    // Here the value lies between 10 and upper, so narrowing loses nothing.
    return static_cast<std::int32_t>(computed);
}

QuestionPosition OverwriteQuestionPosition(std::int32_t windowLeft, std::int32_t windowTop,
                                           std::int32_t buttonLeft, std::int32_t buttonTop,
                                           std::int32_t screenWidth, std::int32_t screenHeight) {
    // Widening the first operand makes the whole sum 64-bit, so it cannot overflow; 300 + 100 -
    // 260 gives 140.
    const std::int64_t x = static_cast<std::int64_t>(buttonLeft) + windowLeft - 260;
    const std::int64_t y = static_cast<std::int64_t>(buttonTop) + windowTop - 200;
    return {ClampQuestionCoordinate(x, screenWidth), ClampQuestionCoordinate(y, screenHeight)};
}

}  // namespace vardin
