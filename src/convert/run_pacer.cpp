#include "convert/run_pacer.h"

namespace vardin {

RunPacer::RunPacer(std::int64_t lastNumber, Clock::time_point start)
    : lastNumber_(lastNumber),
      nextProgress_(start + kQuietStart),
      nextEvents_(start + kEventsEvery),
      due_(std::min(nextProgress_, nextEvents_)) {}

void RunPacer::Report(PaceTarget& window, std::int64_t number, Clock::time_point now) {
    if (now >= nextProgress_) {
        window.ShowProgress(number, lastNumber_);
        nextProgress_ = now + kProgressEvery;
    }
    // A new text is painted by the events; otherwise they are due now.
    window.ProcessPendingEvents();
    nextEvents_ = now + kEventsEvery;
    due_ = std::min(nextProgress_, nextEvents_);
}

}  // namespace vardin
