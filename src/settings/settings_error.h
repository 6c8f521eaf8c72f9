// The error a settings write raises.
#pragma once

#include <stdexcept>
#include <string>

namespace vardin {

// A settings write that could not be done. The message is the user's text
// (UTF-8): the file's path followed by " に書き込めません"; `cause` is the
// error number of the step that failed, 0 when none is known.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& message, int cause = 0)
        : std::runtime_error(message), cause_(cause) {}
    int cause() const { return cause_; }

private:
    int cause_;
};

}  // namespace vardin
