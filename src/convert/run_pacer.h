// What a long conversion run shows while it works: after half a second a
// short progress text in the status line, renewed at most ten times a second,
// and across stretches of records that are skipped the window's events every
// 50 ms, so it repaints and answers however few records are written.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vardin {

// What a paced run shows its progress to.
class PaceTarget {
public:
    virtual ~PaceTarget() = default;
    // The record number reached of the last one the run can reach.
    virtual void ShowProgress(std::int64_t number, std::int64_t lastNumber) = 0;
    // Lets the window repaint and answer.
    virtual void ProcessPendingEvents() = 0;
};

class RunPacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kQuietStart = std::chrono::milliseconds(500);
    static constexpr Clock::duration kProgressEvery = std::chrono::milliseconds(100);
    static constexpr Clock::duration kEventsEvery = std::chrono::milliseconds(50);

    // `lastNumber`: the last record number the run can reach.
    RunPacer(std::int64_t lastNumber, Clock::time_point start);

    // Before each record number is looked at. Costs a comparison unless
    // something is due.
    void Step(PaceTarget& window, std::int64_t number, Clock::time_point now) {
        if (now >= due_) {
            Report(window, number, now);
        }
    }

    // The run has processed the window's events itself (after a record
    // written) in the step that began at `stepTime`.
    void EventsProcessed(Clock::time_point stepTime) {
        nextEvents_ = stepTime + kEventsEvery;
        due_ = std::min(nextProgress_, nextEvents_);
    }

private:
    void Report(PaceTarget& window, std::int64_t number, Clock::time_point now);

    std::int64_t lastNumber_;
    Clock::time_point nextProgress_;
    Clock::time_point nextEvents_;
    Clock::time_point due_;
};

// For a window asked to process its events after every record written: due
// at the first call, then at most every few milliseconds, so a click or a
// repaint waits no longer than that and the records between cost one clock
// reading each.
class EventsGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kEvery = std::chrono::milliseconds(4);

    // `now`: the run's pace time (ConversionWindow::PaceTime).
    bool Due(Clock::time_point now) {
        if (now < next_) {
            return false;
        }
        next_ = now + kEvery;
        return true;
    }

private:
    Clock::time_point next_{};
};

}  // namespace vardin
