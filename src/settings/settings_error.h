// The error a settings write raises.
#pragma once

#include "messages/message.h"

namespace vardin {

// A settings write that could not be done: a SettingsNotWritten message with
// the file's path and, when known, the error number of the step that failed.
class SettingsWriteError : public MessageError {
public:
    using MessageError::MessageError;
    int cause() const {
        return message().cause.kind == CauseKind::Errno ? message().cause.code : 0;
    }
};

}  // namespace vardin
