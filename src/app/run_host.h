// What a conversion run needs of the window it runs in: its inputs, where the
// output went, the status line, the save dialog and whether to stop. The run's
// side of the window (FormRunWindow) knows the window only through this.
#pragma once

#include <QRect>
#include <QString>
#include <chrono>

#include "formats/conversion_settings.h"
#include "text/bytes.h"

class QFileDialog;
class QWidget;

namespace vardin {

class RunHost {
public:
    // The window: the questions' parent, its place on the screen, its cursor.
    virtual QWidget& RunWindow() = 0;
    // The convert button within the window's client area.
    virtual QRect ConvertButtonGeometry() const = 0;
    // Every input of a conversion as the window holds it now.
    virtual ConversionSettings RunInputs() const = 0;
    // The save dialog, set up with the log formats.
    virtual QFileDialog& SaveDialog() = 0;
    // The file the run writes (code page 932), kept as the output path.
    virtual void TakeOutputPath(const SjisString& path) = 0;
    // The zLog the user said reads the file (kZlog2, kZlog3), kept as the
    // window's choice.
    virtual void TakeZlogVersion(std::int32_t zlogVersion) = 0;
    // The summary dialog's values the user gave (summary_dialog.h), kept as
    // the window's.
    virtual void TakeSummary(const ConversionSettings& values) = 0;
    // The status line's text; empty clears it.
    virtual void ShowRunStatus(const QString& text) = 0;
    // Every input and the convert button; enabled again, the convert button
    // takes the focus.
    virtual void EnableInputs(bool enabled) = 0;
    virtual bool StopRequested() const = 0;
    // The clock the run paces its progress and events by.
    virtual std::chrono::steady_clock::time_point PaceTime() const = 0;

protected:
    ~RunHost() = default;
};

}  // namespace vardin
