#include "app/form_run_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <thread>

#include "app/dialogs.h"
#include "app/form1.h"
#include "app/question_position.h"
#include "app/typing_limit.h"
#include "convert/log_format.h"
#include "messages/japanese.h"
#include "text/codepage.h"

namespace vardin {
namespace {

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Shown(const SjisString& sjis) {
    return ToQt(SjisToUtf8Lossy(sjis));
}

}  // namespace

FormRunWindow::FormRunWindow(TForm1& form, FormDialogs& dialogs, ErrorBox& errorBox)
    : form_(form), dialogs_(dialogs), errorBox_(errorBox) {}

bool FormRunWindow::ConfirmOverwrite() {
    const QRect screen = Screen();
    const QuestionPosition at =
        OverwriteQuestionPosition(form_.pos().x(), form_.pos().y(), form_.Button4->geometry().x(),
                                  form_.Button4->geometry().y(), screen.width(), screen.height());
    return dialogs_.AskOverwrite(&form_, at.x, at.y);
}

std::optional<std::int32_t> FormRunWindow::AskZlogVersion(const Message& differing) {
    const std::optional<int> answer = dialogs_.AskZlogVersion(
        &form_, ToQt(Japanese(differing, Tense::Planned) + "\n\n" +
                     Japanese(Message{.kind = MessageKind::ZlogVersionQuestion})));
    if (!answer) {
        return std::nullopt;
    }
    form_.ShowZlogVersion(*answer);
    return *answer;
}

void FormRunWindow::ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) {
    errorBox_.Show(ErrorBoxText(JapaneseErrorBox(error, notesOfWritten)));
}

ConversionSettings FormRunWindow::ReadSettings() const {
    return form_.CurrentValues().inputs;
}

std::optional<SjisString> FormRunWindow::ShowSaveDialog(const SjisString& proposedName) {
    // Every run opens on the default format's entry, whatever the last one chose.
    form_.SaveDialog1->selectNameFilter(ToQt(DefaultLogFormat().filter));
    form_.SaveDialog1->setDefaultSuffix(ToQt(DefaultLogFormat().suffix));
    const std::optional<QString> chosen =
        dialogs_.AskSaveFile(*form_.SaveDialog1, Shown(proposedName));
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
    PutText(form_.Edit5, Shown(path));
}

void FormRunWindow::SetStatus(const Message& status) {
    form_.StaticText1->setText(ToQt(Japanese(status)));
}

void FormRunWindow::ClearStatus() {
    form_.StaticText1->clear();
}

void FormRunWindow::SetRunning(bool running) {
    if (running) {
        form_.setCursor(Qt::WaitCursor);
    } else {
        form_.unsetCursor();
    }
    for (QWidget* input :
         {static_cast<QWidget*>(form_.GroupBox2), static_cast<QWidget*>(form_.GroupBox3),
          static_cast<QWidget*>(form_.Button4), form_.SetsPanel,
          static_cast<QWidget*>(form_.ZlogVersionBox)}) {
        input->setEnabled(!running);
    }
    if (!running) {
        form_.Button4->setFocus();
    }
}

void FormRunWindow::ProcessPendingEvents() {
    if (eventsDue_.Due(PaceTime())) {
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
}

bool FormRunWindow::StopRequested() {
    return form_.StopRequested();
}

std::chrono::system_clock::time_point FormRunWindow::Now() const {
    return std::chrono::system_clock::now();
}

std::chrono::steady_clock::time_point FormRunWindow::PaceTime() const {
    return form_.runClock ? form_.runClock() : std::chrono::steady_clock::now();
}

QRect FormRunWindow::Screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace vardin
