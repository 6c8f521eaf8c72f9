// The progress bar vardin-convert draws on a terminal's standard error while
// a run lasts: one line, redrawn in place, erased when the run ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "cli/cli_text.h"
#include "text/bytes.h"

namespace vardin::cli {

// e.g. "[##########----------]  50%  500000 / 1000000  84000 records/s":
// the record number reached of the range's end and the records looked at
// per second.
Utf8String ProgressBar(Language language, std::int64_t firstNumber, std::int64_t number,
                       std::int64_t lastNumber, double recordsPerSecond);

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // `firstNumber`: the record the run starts from, at `start`.
    ProgressLine(std::FILE* out, Language language, std::int64_t firstNumber,
                 Clock::time_point start);
    // A run left by an exception leaves no bar before the line that says why.
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(std::int64_t number, std::int64_t lastNumber, Clock::time_point now);
    // Takes the line away again, if one was drawn, so what follows starts on
    // a clean line.
    void Clear();

private:
    std::FILE* out_;
    Language language_;
    std::int64_t firstNumber_;
    Clock::time_point start_;
    bool shown_ = false;
};

}  // namespace vardin::cli
