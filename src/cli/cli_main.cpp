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

// The first record number the run looks at, as it reads the range.
std::int64_t FirstRecord(const ConversionSettings& settings) {
    const std::int32_t start = std::max(ParseLeadingInt(settings.RecordStart), 1);
    const std::int32_t end = std::max(ParseLeadingInt(settings.RecordEnd), 1);
    return std::min(start, end);
}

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

private:
    const Terminal& terminal_;
    bool quiet_;
};

// The status texts a run ends with when its output could not be written.
bool IsWriteFailure(const Utf8String& status) {
    return status == "ファイル作成エラー(1)" || status == "ファイル書き込みエラー" ||
           status == "変換を中止しました";
}

int AfterRun(const TerminalWindow& window, const Reporter& report) {
    using Phase = TerminalWindow::Phase;
    const auto boxShownBefore = [&window](Phase phase) {
        return std::any_of(window.errorBoxes.begin(), window.errorBoxes.end(),
                           [phase](const TerminalWindow::Box& box) { return box.phase == phase; });
    };
    if (IsWriteFailure(window.status)) {
        report.Error(window.status);
    }
    for (const TerminalWindow::Box& box : window.errorBoxes) {
        report.Error(box.text);
    }
    // Power or transmitter number refused before the save dialog.
    if (boxShownBefore(Phase::BeforeDialog)) {
        return kUsageError;
    }
    // The output named the database or a backup file.
    if (boxShownBefore(Phase::BeforeRunning)) {
        return kOutputError;
    }
    if (window.status == "HAMLOGデータベースを開けません") {
        return kDatabaseError;
    }
    if (IsWriteFailure(window.status) || !window.errorBoxes.empty()) {
        return kOutputError;
    }
    report.Line(window.status);
    for (const Utf8String& note : window.informations) {
        report.Line(note);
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
        progress.emplace(terminal.err, language, FirstRecord(inputs->settings),
                         ProgressLine::Clock::now());
    }
    const Utf8String output = SjisToUtf8Lossy(inputs->output);
    TerminalWindow window(std::move(*inputs), options.force, stopSignal,
                          progress ? &*progress : nullptr);
    try {
        window.informations = RunConversion(window, library).notes;
    } catch (const RunStopped& stopped) {
        report.Error(language == Language::Japanese
                         ? "シグナル " + std::to_string(stopped.signal) + " により中止しました。" +
                               output + " はそこまでの完全なレコードを持ちます"
                         : "stopped by signal " + std::to_string(stopped.signal) + "; " + output +
                               " holds the whole records converted before");
        return 128 + stopped.signal;
    } catch (const ConversionError& error) {
        // The records before stay in the file, as the window leaves it.
        report.Error(window.status);
        report.Error(error.what());
        return kStoppedOnRecord;
    } catch (const std::exception& error) {
        report.Error(error.what());
        return kStoppedOnRecord;
    }
    const int code = AfterRun(window, report);
    if (const int signal = stopSignal.load(); signal != 0 && code == kConverted) {
        return 128 + signal;  // came after the last record: the file is complete
    }
    return code;
}

}  // namespace vardin::cli
