// The error a settings write raises.
#pragma once

#include <stdexcept>

namespace vardin {

// A settings write that could not be done. The message is the user's text
// (UTF-8): the file's path followed by " に書き込めません".
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vardin
