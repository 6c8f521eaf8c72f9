// Why a file operation failed, in the user's words: the texts error boxes and
// questions give as the cause.
#pragma once

#include "text/bytes.h"

namespace vardin {

// The cause of the error number `error` (UTF-8, Japanese).
Utf8String FileErrorReason(int error);

}  // namespace vardin
