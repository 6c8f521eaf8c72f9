/*
 * Draws a one-line progress bar and keeps redrawing it in place. Show works out the average pace
 * since the start, has ProgressBar build the text and flushes it without a newline. Clear writes
 * only while shown_ says a bar stands there, so calling it twice, or again through the destructor,
 * does no harm.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vardin::cli {

namespace {
constexpr int kBarWidth = 20;
}

Utf8String ProgressBar(Language language, std::int64_t firstNumber, std::int64_t number,
                       std::int64_t lastNumber, double recordsPerSecond) {
    // At least 1, so an empty or reversed range doesn't divide by zero. The + 1 counts both ends:
    // for records 1 to 4, number 4 gives 3/4, so 15 marks and 75%; 100% needs a number past the
    // last.
    const std::int64_t span = std::max<std::int64_t>(lastNumber - firstNumber + 1, 1);
    const double done =
        std::clamp(static_cast<double>(number - firstNumber) / static_cast<double>(span), 0.0, 1.0);
    const auto filled = static_cast<int>(done * kBarWidth);
    const auto percent = static_cast<int>(done * 100);
    const auto rate = static_cast<long long>(std::max(recordsPerSecond, 0.0));
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " +
           (percent < 10    ? "  "
            : percent < 100 ? " "
                            : "") +
           std::to_string(percent) + "%  " + std::to_string(number) + " / " +
           std::to_string(lastNumber) + "  " +
           InLanguage(language, {.kind = MessageKind::RecordsPerSecond, .count = rate});
}

ProgressLine::ProgressLine(std::FILE* out, Language language, std::int64_t firstNumber,
                           Clock::time_point start)
    : out_(out), language_(language), firstNumber_(firstNumber), start_(start) {}

void ProgressLine::Show(std::int64_t number, std::int64_t lastNumber, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // The average since the start, not the latest pace; a call at the start instant gives 0
    // instead of a division by zero.
    const double rate = seconds > 0 ? static_cast<double>(number - firstNumber_) / seconds : 0;
    // Back to the line's start, the bar, and the rest of the old line erased.
    std::fprintf(out_, "\r%s\x1b[K",
                 ProgressBar(language_, firstNumber_, number, lastNumber, rate).c_str());
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) {
        std::fputs("\r\x1b[K", out_);
        std::fflush(out_);
        shown_ = false;
    }
}

}  // namespace vardin::cli
