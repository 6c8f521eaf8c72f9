#include "cli/cli_main.h"

#include <algorithm>
#include <optional>

#include "cli/cli_options.h"
#include "cli/cli_settings.h"
#include "cli/progress_line.h"
#include "cli/terminal_window.h"
#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "text/codepage.h"

namespace vardin::cli {
namespace {

class Reporter {
public:
    Reporter(const Terminal& terminal, bool quiet) : terminal_(terminal), quiet_(quiet) {}

    void Error(const Utf8String& text) const {
        std::fprintf(terminal_.err, "vardin-convert: %s\n", text.c_str());
    }
    void Line(const Utf8String& text) const {
        if (!quiet_) {
            std::fprintf(terminal_.out, "%s\n", text.c_str());
        }
    }
    // False when anything written to standard output was lost.
    bool Flushed() const {
        return std::fflush(terminal_.out) == 0 && std::ferror(terminal_.out) == 0;
    }

private:
    const Terminal& terminal_;
    bool quiet_;
};

// The line that ends a run: what was converted and what was skipped.
Utf8String Summary(const RunResult& result, const Utf8String& status, Language language) {
    const auto n = [](std::int32_t count) { return std::to_string(count); };
    if (language == Language::Japanese) {
        Utf8String line = status + "（スキップ: 検索外 " + n(result.skippedBySearch) +
                          " 件、削除 " + n(result.deleted) + " 件、読めない " +
                          n(result.unreadable) + " 件";
        if (result.missing > 0) {
            line += "、ファイルの終わりより後 " + n(result.missing) + " 件";
        }
        return line + "）";
    }
    Utf8String line =
        n(result.converted) +
        (result.converted > 0 ? " QSOs converted (zLog completes them when it opens the file)"
                              : " QSOs converted: none matched, no file written") +
        "; skipped: " + n(result.skippedBySearch) + " outside the search, " + n(result.deleted) +
        " deleted, " + n(result.unreadable) + " unreadable";
    if (result.missing > 0) {
        line += ", " + n(result.missing) + " past the database's end";
    }
    return line;
}

int AfterRun(const RunResult& result, const TerminalWindow& window, const Reporter& report,
             Language language) {
    const bool failed = result.outcome != RunOutcome::Converted;
    // The status line says which write failed; the boxes say why.
    if (failed && !window.status.empty()) {
        report.Error(window.status);
    }
    for (const TerminalWindow::Box& box : window.errorBoxes) {
        report.Error(box.text);
    }
    switch (result.outcome) {
        case RunOutcome::SettingsRefused:
            return kUsageError;
        case RunOutcome::DatabaseNotOpened:
            return kDatabaseError;
        case RunOutcome::NameRefused:
        case RunOutcome::Cancelled:
        case RunOutcome::CreateFailed:
        case RunOutcome::OverwriteDeclined:
        case RunOutcome::WriteFailed:
        case RunOutcome::Stopped:
            return kOutputError;
        case RunOutcome::Converted:
            break;
    }
    report.Line(Summary(result, window.status, language));
    for (const Utf8String& note : result.notes) {
        report.Line(note);
    }
    // A summary that could not be written is no report of success.
    if (!report.Flushed()) {
        report.Error(Say(language, {"the summary could not be written to standard output",
                                    "結果を標準出力に書き込めませんでした"}));
        return kOutputError;
    }
    return kConverted;
}

}  // namespace

int ConvertMain(const std::vector<std::string>& arguments, const Utf8String& workingFolder,
                Language language, const Terminal& terminal, HamlogAccess& library,
                const std::atomic<int>& stopSignal) {
    CliOptions options;
    try {
        options = ParseOptions(arguments, language);
    } catch (const CliError& error) {
        Reporter(terminal, false).Error(error.what());
        std::fputs(Say(language, {"Try 'vardin-convert --help'.\n",
                                  "使い方は vardin-convert --help で表示されます。\n"})
                       .c_str(),
                   terminal.err);
        return error.code();
    }
    if (options.help) {
        std::fputs(HelpText(language).c_str(), terminal.out);
        return kConverted;
    }
    if (options.version) {
        std::fprintf(terminal.out, "vardin-convert %s\n", VARDIN_VERSION);
        return kConverted;
    }
    const Reporter report(terminal, options.quiet);

    std::optional<RunInputs> inputs;
    try {
        inputs = BuildRunInputs(options, workingFolder, language);
    } catch (const CliError& error) {
        report.Error(error.what());
        return error.code();
    }
    if (const int signal = stopSignal.load()) {
        return 128 + signal;  // nothing written yet
    }

    std::optional<ProgressLine> progress;
    if (terminal.errIsTerminal && !options.quiet) {
        progress.emplace(terminal.err, language, RecordRange(inputs->settings).first,
                         ProgressLine::Clock::now());
    }
    const Utf8String output = SjisToUtf8Lossy(inputs->output);
    TerminalWindow window(std::move(*inputs), options.force, stopSignal,
                          progress ? &*progress : nullptr);
    RunResult result;
    try {
        result = RunConversion(window, library);
    } catch (const ConversionError& error) {
        // The records before stay in the file, as the window leaves it.
        report.Error(window.status);
        report.Error(error.what());
        return kStoppedOnRecord;
    } catch (const std::exception& error) {
        report.Error(error.what());
        return kStoppedOnRecord;
    }
    if (result.outcome == RunOutcome::Stopped) {
        const int signal = stopSignal.load();
        report.Error(language == Language::Japanese
                         ? "シグナル " + std::to_string(signal) + " により中止しました。" + output +
                               " はそこまでの完全なレコードを持ちます"
                         : "stopped by signal " + std::to_string(signal) + "; " + output +
                               " holds the whole records converted before");
        return 128 + signal;
    }
    const int code = AfterRun(result, window, report, language);
    if (const int signal = stopSignal.load(); signal != 0 && code == kConverted) {
        return 128 + signal;  // came after the last record: the file is complete
    }
    return code;
}

}  // namespace vardin::cli
