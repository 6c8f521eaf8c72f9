#include "cli/cli_list.h"

#include <cerrno>
#include <chrono>
#include <string>

#include "cli/cli_options.h"
#include "cli/run_end.h"
#include "convert/contest_score.h"
#include "convert/conversion_run.h"
#include "convert/preview.h"
#include "messages/english.h"
#include "messages/language.h"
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

// Writes `text` and a line break; false when the stream has lost anything,
// `error` then saying why.
bool PutLine(std::FILE* stream, const Utf8String& text, int& error) {
    errno = 0;
    if (std::fputs(text.c_str(), stream) >= 0 && std::fputc('\n', stream) != EOF) {
        return true;
    }
    error = errno != 0 ? errno : EIO;
    return false;
}

// False when anything written to the stream was lost, `error` saying why.
bool Flushed(std::FILE* stream, int& error) {
    errno = 0;
    if (std::fflush(stream) == 0 && std::ferror(stream) == 0) {
        return true;
    }
    error = errno != 0 ? errno : EIO;
    return false;
}

// A list that did not reach its reader whole: a reader that went away (a
// closed pipe, as after `head`) ends the run quietly, as SIGPIPE would
// have; anything else is said, with its cause, on standard error.
RunEnd ListLost(const Terminal& terminal, Language language, int error) {
    if (error == EPIPE) {
        return RunEnd::ReaderGone;
    }
    const Message lost{.kind = MessageKind::ListLost, .cause = {CauseKind::StandardOutput, error}};
    std::fprintf(terminal.err, "vardin-convert: %s\n", InLanguage(language, lost).c_str());
    return RunEnd::OutputFailed;
}

// The file a text format would write, as the terminal reads it (UTF-8, one
// line break a line).
RunEnd ListWholeFile(const RunInputs& inputs, const Terminal& terminal, Language language,
                     bool quiet, HamlogAccess& library, const std::atomic<int>& stopSignal) {
    Message failure;
    WholeFileReport report;
    const std::optional<std::string> text = WholeFileText(
        inputs.settings, library, *inputs.listFormat, std::chrono::system_clock::now(),
        [&stopSignal] { return stopSignal.load(std::memory_order_relaxed) != 0; }, failure,
        &report);
    if (!text) {
        std::fprintf(terminal.err, "vardin-convert: %s\n", InLanguage(language, failure).c_str());
        switch (failure.kind) {
            case MessageKind::DatabaseNotOpened:
                return RunEnd::DatabaseNotOpened;
            case MessageKind::StoppedBetweenRecords:
                return RunEnd::Stopped;
            case MessageKind::BadDate:
            case MessageKind::BadTime:
                return RunEnd::StoppedOnRecord;
            case MessageKind::SummaryValueMissing:
                return RunEnd::SettingsRefused;
            default:
                return RunEnd::UsageError;  // the contest or category
        }
    }
    Utf8String shown = SjisToUtf8Lossy(*text);
    std::erase(shown, '\r');
    int error = 0;
    errno = 0;
    if (std::fputs(shown.c_str(), terminal.out) < 0 || !Flushed(terminal.out, error)) {
        return ListLost(terminal, language, error != 0 ? error : (errno != 0 ? errno : EIO));
    }
    if (quiet) {
        return RunEnd::Answered;
    }
    // As for the table: the counts, the notes the run would give, the
    // contest's checks and score, on standard error.
    const Message counts{.kind = MessageKind::ListSummary, .skips = SkipsOf(report.walk)};
    bool whole = PutLine(terminal.err, InLanguage(language, counts), error);
    std::vector<Message> notes = report.walk.notes;
    if (report.score) {
        notes.insert(notes.end(), report.score->notes.begin(), report.score->notes.end());
    }
    for (std::size_t i = 0; whole && i < notes.size(); ++i) {
        whole = PutLine(terminal.err, InLanguage(language, notes[i], Tense::Planned), error);
    }
    if (report.score) {
        for (const Utf8String& line : ScoreTableLines(*report.score, language)) {
            whole = whole && PutLine(terminal.err, line, error);
        }
    }
    if (!whole || !Flushed(terminal.err, error)) {
        return error == EPIPE ? RunEnd::ReaderGone : RunEnd::OutputFailed;
    }
    return RunEnd::Answered;
}

}  // namespace

RunEnd ListQsos(const RunInputs& inputs, const Terminal& terminal, Language language, bool quiet,
                HamlogAccess& library, const std::atomic<int>& stopSignal, ProgressLine* progress) {
    // Refused as the conversion refuses it, before a record is read.
    if (const std::optional<Message> refusal = SettingsRefusal(inputs.settings)) {
        std::fprintf(terminal.err, "vardin-convert: %s\n", InLanguage(language, *refusal).c_str());
        return RunEnd::SettingsRefused;
    }
    // The contest and category, before a record is read.
    std::optional<ChosenContest> chosen;
    try {
        chosen = ChooseContest(inputs.settings, ContestFoldersFor(inputs.settings));
    } catch (const MessageError& error) {
        std::fprintf(terminal.err, "vardin-convert: %s\n",
                     InLanguage(language, error.message()).c_str());
        return RunEnd::UsageError;
    }
    if (inputs.listFormat != nullptr && inputs.listFormat->wholeText) {
        return ListWholeFile(inputs, terminal, language, quiet, library, stopSignal);
    }
    TerminalProgress watch(stopSignal, progress);
    Cause opened;
    const std::optional<Preview> preview =
        BuildPreview(inputs.settings, library, watch, &opened, inputs.listFormat);
    if (progress != nullptr) {
        progress->Clear();
    }
    if (!preview) {
        std::fprintf(
            terminal.err, "vardin-convert: %s\n",
            InLanguage(language, CannotOpenDatabase(inputs.settings.DatabasePath, opened)).c_str());
        return RunEnd::DatabaseNotOpened;
    }
    if (preview->cancelled) {
        const int signal = stopSignal.load();
        const Message stopped{.kind = MessageKind::StoppedBySignal, .count = signal};
        std::fprintf(terminal.err, "vardin-convert: %s\n", InLanguage(language, stopped).c_str());
        return RunEnd::Stopped;
    }
    // The preview's table: its rows in record order, its problem column.
    const DupeFindings dupes = FindDupes(*preview);
    const auto problemText = [&](const std::vector<Message>& problems) {
        std::vector<Utf8String> worded;
        for (const Message& problem : problems) {
            worded.push_back(InLanguage(language, problem, Tense::Planned));
        }
        return Joined(language, worded);
    };
    // Every line is checked, so a list cut by a full disk or a closed output
    // ends at once and is never taken for a whole one.
    const std::optional<contest::Score>& score = preview->score;
    // With a contest, each QSO's new multiplier (or "-") and points.
    const auto scored = [&](Utf8String line, std::size_t i) {
        if (score) {
            const PreviewQso& qso = preview->qsos[i];
            line += "\t" + MultiplierText(preview->Texts(qso).rcvd, qso.newMultiplier) + "\t" +
                    std::to_string(qso.points);
        }
        return line;
    };
    int error = 0;
    bool whole = PutLine(terminal.out, PreviewTsvHeader() + (score ? "\tMlt\tPts" : ""), error);
    for (const std::int32_t row : PreviewRows(*preview)) {
        if (!whole) {
            break;
        }
        if (row >= 0) {
            const auto at = static_cast<std::size_t>(row);
            const PreviewQso& qso = preview->qsos[at];
            whole = PutLine(
                terminal.out,
                scored(PreviewTsvLine(*preview, qso,
                                      problemText(QsoProblems(*preview, qso, &dupes.marks[at]))),
                       at),
                error);
        } else {
            const PreviewSkip& skip = preview->skipped[static_cast<std::size_t>(~row)];
            whole = PutLine(terminal.out,
                            PreviewTsvLine(*preview, skip, SkipReasonText(language, skip.reason)) +
                                (score ? "\t\t" : ""),
                            error);
        }
    }
    if (!whole || !Flushed(terminal.out, error)) {
        return ListLost(terminal, language, error);
    }
    if (preview->stopsAt) {
        // The conversion would stop on this record with what it has written.
        const Message where{.kind = MessageKind::StoppedOnRecord, .count = *preview->stopsAt};
        std::fprintf(terminal.err, "vardin-convert: %s: %s\n", InLanguage(language, where).c_str(),
                     InLanguage(language, preview->stopMessage).c_str());
        return RunEnd::StoppedOnRecord;
    }
    if (!quiet) {
        // Counts that cannot be told are no report of success either; there
        // is nowhere left to say why.
        const Message counts{.kind = MessageKind::ListSummary, .skips = SkipsOf(preview->counts)};
        whole = PutLine(terminal.err, InLanguage(language, counts), error);
        std::vector<Message> notes = preview->counts.notes;
        if (std::optional<Message> dupeNote = DupeNote(dupes)) {
            notes.push_back(std::move(*dupeNote));
        }
        for (std::size_t i = 0; whole && i < notes.size(); ++i) {
            whole = PutLine(terminal.err, InLanguage(language, notes[i], Tense::Planned), error);
        }
        if (score) {
            for (std::size_t i = 0; whole && i < score->notes.size(); ++i) {
                whole = PutLine(terminal.err, InLanguage(language, score->notes[i], Tense::Planned),
                                error);
            }
            for (const Utf8String& line : ScoreTableLines(*score, language)) {
                whole = whole && PutLine(terminal.err, line, error);
            }
        }
        if (!whole || !Flushed(terminal.err, error)) {
            return error == EPIPE ? RunEnd::ReaderGone : RunEnd::OutputFailed;
        }
    }
    return RunEnd::Answered;
}

}  // namespace vardin::cli
