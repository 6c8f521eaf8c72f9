// The window's save dialog for the log file.
#pragma once

class QFileDialog;
class QWidget;

namespace vardin {

// A save dialog owned by `parent`: Qt's own dialog (never the desktop's), one
// name filter per log format, the default format's chosen; no overwrite
// question of its own (the window asks).
QFileDialog* NewSaveDialog(QWidget* parent);

}  // namespace vardin
