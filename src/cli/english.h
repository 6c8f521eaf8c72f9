// vardin-convert's words for every message: English here, Japanese from the
// window's own table, one language for a whole run.
#pragma once

#include "cli/cli_text.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin::cli {

Utf8String English(const Message& message, Tense tense = Tense::Done);
Utf8String EnglishCause(const Cause& cause);

// `message` in `language`.
Utf8String InLanguage(Language language, const Message& message, Tense tense = Tense::Done);

}  // namespace vardin::cli
