#include "cli/cli_main.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "cli/cli_list.h"
#include "cli/cli_options.h"
#include "cli/cli_settings.h"
#include "cli/progress_line.h"
#include "cli/run_end.h"
#include "cli/terminal_window.h"
#include "convert/contest_score.h"
#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "messages/english.h"
#include "messages/language.h"
#include "places/hamlog_search.h"
#include "system/version.h"
#include "text/codepage.h"

namespace vardin::cli {
namespace {

Utf8String Hex(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// Every line the program says, each in the run's one language.
class Reporter {
public:
    Reporter(const Terminal& terminal, Language language, bool quiet)
        : terminal_(terminal), language_(language), quiet_(quiet) {}

    // `text` is in the run's language already.
    void Error(const Utf8String& text) const {
        // Errors ignore quiet_. A caller with a mere note tests the quiet option itself before
        // coming here.
        std::fprintf(terminal_.err, "vardin-convert: %s\n", text.c_str());
    }
    void Error(const Message& message) const { Error(InLanguage(language_, message)); }
    // A failure on a record: which one, and why, on one line.
    void Error(const Message& where, const Message& why) const {
        Error(InLanguage(language_, where) + ": " + InLanguage(language_, why));
    }
    void Line(const Utf8String& text) const {
        if (!quiet_) {
            std::fprintf(terminal_.out, "%s\n", text.c_str());
        }
    }
    void Line(const Message& message) const { Line(InLanguage(language_, message)); }
    // False when anything written to standard output was lost.
    bool Flushed() const {
        // The stream's error flag stays set once a write has failed, so this one check at the end
        // also covers the earlier fprintf calls, whose results are not looked at.
        return std::fflush(terminal_.out) == 0 && std::ferror(terminal_.out) == 0;
    }

private:
    // Held by reference: the caller's Terminal must outlive the Reporter.
    const Terminal& terminal_;
    Language language_;
    bool quiet_;
};

RunEnd AfterRun(const RunResult& result, const TerminalWindow& window, const Reporter& report,
                const Utf8String& output, bool outputExisted, Language language) {
    const RunEnd end = EndOf(result);
    const bool failed = result.outcome != RunOutcome::Converted;
    // A box says what failed and why; the status line says it shorter, so
    // it is told only when no box did.
    if (failed && window.errorBoxes.empty() && window.status) {
        report.Error(*window.status);
    }
    for (const TerminalWindow::Box& box : window.errorBoxes) {
        report.Error(box.error);
        if (!box.notesOfWritten.empty()) {
            report.Error(Message{.kind = MessageKind::NotesOfWrittenHeading});
            for (const Message& note : box.notesOfWritten) {
                report.Error(note);
            }
        }
    }
    if (failed) {
        return end;
    }
    // The line that ends a run: what was converted and what was skipped.
    report.Line(Message{.kind = MessageKind::RunSummary,
                        .text = InLanguage(language, window.status.value_or(Message{})),
                        .skips = SkipsOf(result)});
    for (const Message& note : result.notes) {
        report.Line(note);
    }
    if (result.score) {
        for (const Message& note : result.score->notes) {
            report.Line(note);
        }
        for (const Utf8String& line : ScoreTableLines(*result.score, language)) {
            report.Line(line);
        }
    }
    if (end == RunEnd::Converted && &LogFormatNamed(output) == &JarlElogFormat()) {
        // The e-log is handed in by pasting it into JARL's page.
        report.Line(Message{
            .kind = MessageKind::ElogWritten, .path = output, .text = Utf8String(kJarlUploadPage)});
    }
    if (end == RunEnd::NothingConverted) {
        // A script must not take an old file of that name for this run's.
        report.Error(Message{.kind = outputExisted ? MessageKind::NothingConvertedOldFile
                                                   : MessageKind::NothingConvertedNoFile,
                             .path = output});
    }
    // A summary that could not be written is no report of success.
    if (!report.Flushed()) {
        report.Error(Message{.kind = MessageKind::SummaryNotWritten});
        return RunEnd::OutputFailed;
    }
    return end;
}

// What every mode of the program is given.
struct Invocation {
    const CliOptions& options;
    const Utf8String& workingFolder;
    Language language;
    const Terminal& terminal;
    HamlogAccess& library;
    const std::atomic<int>& stopSignal;
    const UserPlaces& places;
};

// --help and --version: the text, on standard output.
RunEnd ShowText(const Invocation& call) {
    const Language language = call.language;
    const Utf8String text = call.options.help
                                ? HelpText(language)
                                : Utf8String("vardin-convert ") + VARDIN_VERSION + "\n";
    errno = 0;
    if (std::fputs(text.c_str(), call.terminal.out) < 0 || std::fflush(call.terminal.out) != 0) {
        // A script that reads the text must not take silence for it.
        Reporter(call.terminal, language, false)
            .Error(Message{.kind = MessageKind::CannotWriteStandardOutput,
                           .cause = {CauseKind::SystemErrno, errno != 0 ? errno : EIO}});
        return RunEnd::OutputFailed;
    }
    return RunEnd::Answered;
}

// A file name on one line of a terminal: as it is when every byte of it is
// printable UTF-8, else quoted the way bash reads it back ($'...'), a line
// break as \n and a byte that is no UTF-8 as \xHH, so a script that reads a
// line each never takes one name for two.
Utf8String OneLine(std::string_view name) {
    const auto plain = [](unsigned char byte) { return byte >= 0x20 && byte != 0x7F; };
    bool whole = ValidUtf8Length(name) == name.size() && !name.starts_with("$'");
    for (const char c : name) {
        whole = whole && plain(static_cast<unsigned char>(c));
    }
    if (whole) {
        return Utf8String(name);
    }
    Utf8String quoted = "$'";
    while (!name.empty()) {
        const std::size_t valid = ValidUtf8Length(name);
        for (std::size_t i = 0; i < valid; ++i) {
            const auto byte = static_cast<unsigned char>(name[i]);
            switch (byte) {
                case '\n':
                    quoted += "\\n";
                    break;
                case '\t':
                    quoted += "\\t";
                    break;
                case '\\':
                case '\'':
                    quoted += '\\';
                    quoted += static_cast<char>(byte);
                    break;
                default:
                    if (plain(byte)) {
                        quoted += static_cast<char>(byte);
                    } else {
                        quoted += Hex(byte);
                    }
            }
        }
        if (valid < name.size()) {
            quoted += Hex(static_cast<unsigned char>(name[valid]));
        }
        name.remove_prefix(std::min(name.size(), valid + 1));
    }
    return quoted + "'";
}

// --find: every HAMLOG folder of the Wine prefixes that a conversion can
// use, one a line; NothingFound when there is none.
RunEnd FindFolders(const Invocation& call) {
    const Language language = call.language;
    const Reporter report(call.terminal, language, call.options.quiet);
    const FolderSearch search = FindHamlogFolders(call.places);
    std::size_t listed = 0;
    for (const Utf8String& folder : search.folders) {
        if (!Utf8ToSjis(folder)) {
            // A name a conversion refuses is no folder to offer.
            report.Error(Message{.kind = MessageKind::FolderNotUsable, .path = OneLine(folder)});
            continue;
        }
        std::fprintf(call.terminal.out, "%s\n", OneLine(folder).c_str());
        ++listed;
    }
    if (const std::optional<Message> cut = SearchCutNote(search)) {
        report.Error(*cut);
    }
    if (listed == 0 && !call.options.quiet) {
        report.Error(Message{.kind = MessageKind::NoHamlogFolderFound,
                             .text = SearchedPlacesText(call.places)});
    }
    if (!report.Flushed()) {
        report.Error(Message{.kind = MessageKind::ListNotWritten});
        return RunEnd::OutputFailed;
    }
    return listed == 0 ? RunEnd::NothingFound : RunEnd::Answered;
}

// --profiles: the names of the settings sets beside the database, one a
// line, whatever --quiet says: they are what was asked for.
RunEnd ListSets(const Invocation& call) {
    const Language language = call.language;
    const Reporter report(call.terminal, language, call.options.quiet);
    try {
        for (const Utf8String& name : SetsBesideDatabase(call.options, call.workingFolder, language,
                                                         call.places, call.library)) {
            std::fprintf(call.terminal.out, "%s\n", name.c_str());
        }
    } catch (const CliError& error) {
        report.Error(error.what());
        return error.end();
    }
    if (std::fflush(call.terminal.out) != 0 || std::ferror(call.terminal.out) != 0) {
        report.Error(Message{.kind = MessageKind::ListNotWritten});
        return RunEnd::OutputFailed;
    }
    return RunEnd::Answered;
}

// The conversion, or with --list the QSOs it would write.
RunEnd ConvertOrList(const Invocation& call) {
    const CliOptions& options = call.options;
    const Language language = call.language;
    const Terminal& terminal = call.terminal;
    const std::atomic<int>& stopSignal = call.stopSignal;
    const Reporter report(terminal, language, options.quiet);
    std::optional<RunInputs> inputs;
    try {
        inputs = BuildRunInputs(options, call.workingFolder, language, call.places);
    } catch (const CliError& error) {
        report.Error(error.what());
        return error.end();
    }
    if (inputs->folderNote && !options.quiet) {
        report.Error(*inputs->folderNote);
    }
    if (stopSignal.load() != 0) {
        return RunEnd::Stopped;  // nothing written yet
    }
    if (inputs->settingsNote && !options.quiet) {
        // A list's standard output holds the table alone.
        if (options.list) {
            report.Error(*inputs->settingsNote);
        } else {
            report.Line(*inputs->settingsNote);
        }
    }

    std::optional<ProgressLine> progress;
    if (terminal.errIsTerminal && !options.quiet) {
        progress.emplace(terminal.err, language, RecordRange(inputs->settings).first,
                         terminal.runClock ? terminal.runClock() : ProgressLine::Clock::now());
    }
    if (options.list) {
        return ListQsos(*inputs, terminal, language, options.quiet, call.library, stopSignal,
                        progress ? &*progress : nullptr);
    }
    const Utf8String output = SjisToUtf8Lossy(inputs->output);
    struct stat outputStatus {};
    const bool outputExisted = ::lstat(output.c_str(), &outputStatus) == 0;
    TerminalWindow window(std::move(*inputs), options.force, stopSignal,
                          progress ? &*progress : nullptr);
    window.runClock = terminal.runClock;
    RunResult result;
    try {
        result = RunConversion(window, call.library);
    } catch (const ConversionError& error) {
        // The records before stay in the file, as the window leaves it.
        report.Error(window.status.value_or(Message{.kind = MessageKind::StoppedOnRecord}),
                     error.message());
        return RunEnd::StoppedOnRecord;
    }
    if (result.outcome == RunOutcome::Stopped) {
        const int signal = stopSignal.load();
        report.Error(
            Message{.kind = MessageKind::StoppedBySignal, .count = signal, .path = output});
        return RunEnd::Stopped;
    }
    const RunEnd end = AfterRun(result, window, report, output, outputExisted, language);
    if (stopSignal.load() != 0 && end == RunEnd::Converted) {
        return RunEnd::Stopped;  // came after the last record: the file is complete
    }
    return end;
}

// The modes that answer instead of converting, one a row: the first one
// asked for runs; with none, the conversion (or --list).
struct Mode {
    bool CliOptions::*asked;
    RunEnd (*run)(const Invocation& call);
};
constexpr Mode kModes[] = {
    {&CliOptions::help, ShowText},
    {&CliOptions::version, ShowText},
    {&CliOptions::find, FindFolders},
    {&CliOptions::profiles, ListSets},
};

RunEnd Convert(const std::vector<std::string>& arguments, const Utf8String& workingFolder,
               Language language, const Terminal& terminal, HamlogAccess& library,
               const std::atomic<int>& stopSignal) {
    CliOptions options;
    try {
        options = ParseOptions(arguments, language);
    } catch (const CliError& error) {
        Reporter(terminal, language, false).Error(error.what());
        std::fprintf(terminal.err, "%s\n",
                     InLanguage(language, {.kind = MessageKind::TryHelp}).c_str());
        return error.end();
    }
    const UserPlaces places = UserPlaces::FromEnvironment();
    const Invocation call{options, workingFolder, language, terminal, library, stopSignal, places};
    for (const Mode& mode : kModes) {
        if (options.*mode.asked) {
            return mode.run(call);
        }
    }
    return ConvertOrList(call);
}

}  // namespace

int ConvertMain(const std::vector<std::string>& arguments, const Utf8String& workingFolder,
                Language language, const Terminal& terminal, HamlogAccess& library,
                const std::atomic<int>& stopSignal) {
    RunEnd end = RunEnd::UnexpectedError;
    try {
        end = Convert(arguments, workingFolder, language, terminal, library, stopSignal);
    } catch (const std::exception& error) {
        // Whatever no other code covers (no memory, a fault of the program)
        // gets a code of its own: a script must not take it for a bad record.
        // A run it stops keeps what it wrote, as the window leaves it.
        const auto* carried = dynamic_cast<const MessageError*>(&error);
        const Utf8String cause =
            carried != nullptr ? InLanguage(language, carried->message()) : error.what();
        Reporter(terminal, language, false)
            .Error(Message{.kind = MessageKind::StoppedOnUnexpectedError, .text = cause});
    }
    // The one place an end becomes the exit code.
    return ExitCodeOf(end, stopSignal.load());
}

}  // namespace vardin::cli
