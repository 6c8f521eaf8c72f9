#include "cli/cli_list.h"

#include <string>

#include "cli/cli_options.h"
#include "cli/english.h"
#include "convert/preview.h"
#include "text/codepage.h"

namespace vardin::cli {
namespace {

class TerminalProgress final : public PreviewProgress {
public:
    TerminalProgress(const std::atomic<int>& stopSignal, ProgressLine* line)
        : stopSignal_(stopSignal), line_(line) {}

    void ShowProgress(std::int64_t number, std::int64_t lastNumber) override {
        if (line_ != nullptr) {
            line_->Show(number, lastNumber, ProgressLine::Clock::now());
        }
    }
    bool Cancelled() override { return stopSignal_.load(std::memory_order_relaxed) != 0; }

private:
    const std::atomic<int>& stopSignal_;
    ProgressLine* line_;
};

Utf8String Counts(const RunResult& r, Language language) {
    const auto n = [](std::int32_t count) { return std::to_string(count); };
    if (language == Language::Japanese) {
        Utf8String line = n(r.converted) + " QSO（スキップ: 検索外 " + n(r.skippedBySearch) +
                          " 件、期間外 " + n(r.outsidePeriod) + " 件、削除 " + n(r.deleted) +
                          " 件、読めない " + n(r.unreadable) + " 件";
        if (r.missing > 0) {
            line += "、ファイルの終わりより後 " + n(r.missing) + " 件";
        }
        return line + "）";
    }
    Utf8String line = n(r.converted) + " QSOs; skipped: " + n(r.skippedBySearch) +
                      " outside the search, " + n(r.outsidePeriod) + " outside the period, " +
                      n(r.deleted) + " deleted, " + n(r.unreadable) + " unreadable";
    if (r.missing > 0) {
        line += ", " + n(r.missing) + " past the database's end";
    }
    return line;
}

}  // namespace

int ListQsos(const RunInputs& inputs, const Terminal& terminal, Language language, bool quiet,
             HamlogAccess& library, const std::atomic<int>& stopSignal, ProgressLine* progress) {
    TerminalProgress watch(stopSignal, progress);
    Cause opened;
    const std::optional<Preview> preview = BuildPreview(inputs.settings, library, watch, &opened);
    if (progress != nullptr) {
        progress->Clear();
    }
    if (!preview) {
        std::fprintf(
            terminal.err, "vardin-convert: %s\n",
            InLanguage(language, CannotOpenDatabase(inputs.settings.DatabasePath, opened)).c_str());
        return kDatabaseError;
    }
    if (preview->cancelled) {
        const int signal = stopSignal.load();
        std::fprintf(terminal.err, "vardin-convert: %s\n",
                     (language == Language::Japanese
                          ? "シグナル " + std::to_string(signal) + " により中止しました"
                          : "stopped by signal " + std::to_string(signal))
                         .c_str());
        return 128 + signal;
    }
    std::fprintf(terminal.out, "%s\n", PreviewTsvHeader().c_str());
    for (const PreviewQso& qso : preview->qsos) {
        std::fprintf(terminal.out, "%s\n", PreviewTsvLine(*preview, qso).c_str());
    }
    std::fflush(terminal.out);
    if (preview->stopsAt) {
        // The conversion would stop on this record with what it has written.
        const Message where{.kind = MessageKind::StoppedOnRecord, .count = *preview->stopsAt};
        std::fprintf(terminal.err, "vardin-convert: %s: %s\n", InLanguage(language, where).c_str(),
                     InLanguage(language, preview->stopMessage).c_str());
        return kStoppedOnRecord;
    }
    if (!quiet) {
        std::fprintf(terminal.err, "%s\n", Counts(preview->counts, language).c_str());
        // Nothing is written: the notes say what a conversion would do.
        for (const Message& note : preview->counts.notes) {
            std::fprintf(terminal.err, "%s\n", InLanguage(language, note, Tense::Planned).c_str());
        }
    }
    return kConverted;
}

}  // namespace vardin::cli
