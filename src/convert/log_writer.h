// Appends one record to the .ZLO file named by the window's output path. The
// count-0 call also prepares the file: asks before replacing an existing one,
// keeps the old one as ".BAK" beside it, and creates the new file.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/bytes.h"

namespace vardin {

// What the writer needs from the window; every value is read afresh.
class WriterWindow {
public:
    virtual ~WriterWindow() = default;

    // The output path (Edit5).
    virtual SjisString OutputFilename() const = 0;
    // The window's left and top edge on the screen.
    virtual std::int32_t WindowLeft() const = 0;
    virtual std::int32_t WindowTop() const = 0;
    // Button4's left and top within the window's client area.
    virtual std::int32_t ConvertButtonLeft() const = 0;
    virtual std::int32_t ConvertButtonTop() const = 0;
    // Width and height of the primary screen's available area.
    virtual std::int32_t ScreenWidth() const = 0;
    virtual std::int32_t ScreenHeight() const = 0;
    // The modal overwrite question with its top-left corner at (x, y);
    // true only when the user answers OK.
    virtual bool ConfirmOverwrite(std::int32_t x, std::int32_t y) = 0;
    // The standard error box, for a failure the status line cannot explain
    // (which file, and why); the text is UTF-8.
    virtual void ShowErrorBox(const Utf8String& utf8Message) = 0;
};

inline constexpr std::int32_t kWriteFailed = -1;
inline constexpr std::int32_t kOverwriteDeclined = -99;

// Top-left corner of the overwrite question on the screen.
struct QuestionPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One coordinate of the question: above `screenExtent` - 200 it becomes that
// value; otherwise below 10 it becomes 20.
std::int32_t ClampQuestionCoordinate(std::int64_t computed, std::int32_t screenExtent);

// Button4's position plus the window's, less 260 across and 200 down, each
// clamped against the screen.
QuestionPosition OverwriteQuestionPosition(const WriterWindow& window);

// Where the old file goes when it is replaced: its base name with ".BAK", in
// the output file's own folder.
SjisString BackupPath(std::string_view outputPath);

// True when the output's own name ends in ".BAK" (any case): it would be its
// own backup, so it cannot be written safely.
bool IsBackupName(std::string_view outputPath);

// The text of the error box for an output path that is refused because of
// its ".BAK" extension (UTF-8).
Utf8String BackupNameMessage(std::string_view outputPath);

// -99 when the overwrite was declined, -1 on failure, else the bytes written.
//
// A record is appended whole or not at all: a short or failed write is taken
// back to the last whole record and gives -1. On count 0 an existing file is
// only replaced once it has become the backup; when the old backup cannot be
// set aside or the old file cannot take its place, the error box says why,
// nothing on disk has changed and the result is -1.
std::int32_t WriteLogRecord(WriterWindow& window, const std::uint8_t* record, std::int32_t length,
                            std::int32_t count);

}  // namespace vardin
