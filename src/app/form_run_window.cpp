/*
 * Puts a conversion run's questions, errors and progress on the main window. Questions go through
 * the dialogs object and errors through the error box, while the host supplies the settings and
 * takes back answers, status text and the output path. Messages are turned into Japanese UTF-8 and
 * then into QString on the way out; a chosen file name travels the other way, into code page 932.
 * The host, dialogs and error box are held by reference, so they must outlive this object.
 */
#include "app/form_run_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <thread>

#include "app/dialogs.h"
#include "app/question_position.h"
#include "app/run_host.h"
#include "convert/log_format.h"
#include "messages/japanese.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// The length is passed along because a string_view need not end in a null byte.
QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Lossy, so for display only; ShowSaveDialog converts the name that comes back strictly.
QString Shown(const SjisString& sjis) {
    return ToQt(SjisToUtf8Lossy(sjis));
}

}  // namespace

FormRunWindow::FormRunWindow(RunHost& host, FormDialogs& dialogs, ErrorBox& errorBox)
    : host_(host), dialogs_(dialogs), errorBox_(errorBox) {}

bool FormRunWindow::ConfirmOverwrite() {
    const QRect screen = Screen();
    QWidget& window = host_.RunWindow();
    const QRect button = host_.ConvertButtonGeometry();
    const QuestionPosition at =
        OverwriteQuestionPosition(window.pos().x(), window.pos().y(), button.x(), button.y(),
                                  screen.width(), screen.height());
    return dialogs_.AskOverwrite(&window, at.x, at.y);
}

std::optional<std::int32_t> FormRunWindow::AskZlogVersion(const Message& differing) {
    const std::optional<int> answer = dialogs_.AskZlogVersion(
        &host_.RunWindow(), ToQt(Japanese(differing, Tense::Planned) + "\n\n" +
                                 Japanese(Message{.kind = MessageKind::ZlogVersionQuestion})));
    // Tests for the presence of an answer, not its value, so a version of 0 would still count.
    // Cancelling leaves the host untouched.
    if (!answer) {
        return std::nullopt;
    }
    host_.TakeZlogVersion(*answer);
    return *answer;
}

std::optional<ConversionSettings> FormRunWindow::AskSummary(const Message& missing,
                                                            const ConversionSettings& current) {
    const std::optional<ConversionSettings> answer = dialogs_.AskSummary(
        &host_.RunWindow(),
        ToQt(Japanese(Message{.kind = MessageKind::SummaryValueAsked, .text = missing.text})),
        current);
    // A cancelled dialog changes nothing in the host, and the caller gets nullopt.
    if (answer) {
        host_.TakeSummary(*answer);
    }
    return answer;
}

void FormRunWindow::ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) {
    errorBox_.Show(ErrorBoxText(JapaneseErrorBox(error, notesOfWritten)));
}

ConversionSettings FormRunWindow::ReadSettings() const {
    return host_.RunInputs();
}

std::optional<SjisString> FormRunWindow::ShowSaveDialog(const SjisString& proposedName) {
    // Every run opens on the default format's entry, whatever the last one chose.
    QFileDialog& dialog = host_.SaveDialog();
    dialog.selectNameFilter(ToQt(DefaultLogFormat().filter));
    // Qt appends this to a typed name that has no suffix: with "txt", "log" becomes "log.txt".
    dialog.setDefaultSuffix(ToQt(DefaultLogFormat().suffix));
    const std::optional<QString> chosen = dialogs_.AskSaveFile(dialog, Shown(proposedName));
    if (!chosen) {
        return std::nullopt;
    }
    // A name code page 932 cannot spell exactly would become another
    // file: the user is told, and the run ends as if cancelled.
    std::optional<SjisString> path = Utf8ToSjis(chosen->toStdString());
    if (!path) {
        errorBox_.Show(ErrorBoxText(chosen->toStdString() +
                                    " はShift-JIS (コードページ932) "
                                    "で正確に表せない文字を含むため、ファイル名に使えません"));
    }
    return path;
}

void FormRunWindow::SetOutputFilename(const SjisString& path) {
    host_.TakeOutputPath(path);
}

void FormRunWindow::SetStatus(const Message& status) {
    host_.ShowRunStatus(ToQt(Japanese(status)));
}

void FormRunWindow::ClearStatus() {
    host_.ShowRunStatus(QString());
}

// Events are still processed during a run, so the inputs are disabled to keep clicks and keys from
// changing them midway. Each call with true needs a later one with false, or the window stays
// locked.
void FormRunWindow::SetRunning(bool running) {
    if (running) {
        host_.RunWindow().setCursor(Qt::WaitCursor);
    } else {
        host_.RunWindow().unsetCursor();
    }
    host_.EnableInputs(!running);
}

void FormRunWindow::ProcessPendingEvents() {
    if (eventsDue_.Due(PaceTime())) {
        // Handlers run inside this call, so window state may differ once it returns.
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
}

bool FormRunWindow::StopRequested() {
    return host_.StopRequested();
}

// Wall-clock time, which can jump when the system clock is set; pacing uses the steady PaceTime
// instead.
std::chrono::system_clock::time_point FormRunWindow::Now() const {
    return std::chrono::system_clock::now();
}

std::chrono::steady_clock::time_point FormRunWindow::PaceTime() const {
    return host_.PaceTime();
}

QRect FormRunWindow::Screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the empty QRect gives ConfirmOverwrite a width and height of 0.
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace vardin
