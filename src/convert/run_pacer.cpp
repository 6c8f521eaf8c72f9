#include "convert/run_pacer.h"

#include <string>

namespace vardin {

RunPacer::RunPacer(std::int64_t lastNumber, Clock::time_point start)
    : lastNumber_(lastNumber),
      nextProgress_(start + kQuietStart),
      nextEvents_(start + kEventsEvery),
      due_(std::min(nextProgress_, nextEvents_)) {}

void RunPacer::Report(ConversionWindow& window, std::int64_t number, Clock::time_point now) {
    if (now >= nextProgress_) {
        window.ShowProgress(number, lastNumber_);
        nextProgress_ = now + kProgressEvery;
    }
    // A new text is painted by the events; otherwise they are due now.
    window.ProcessPendingEvents();
    nextEvents_ = now + kEventsEvery;
    due_ = std::min(nextProgress_, nextEvents_);
}

void ConversionWindow::ShowProgress(std::int64_t number, std::int64_t lastNumber) {
    SetStatusText(ProgressText(number, lastNumber));
}

Utf8String ProgressText(std::int64_t number, std::int64_t lastNumber) {
    return "処理中 " + std::to_string(number) + " / " + std::to_string(lastNumber);
}

}  // namespace vardin
