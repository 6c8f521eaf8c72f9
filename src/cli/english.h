// vardin-convert's words for every message: English here, Japanese from the
// window's own table, one language for a whole run.
#pragma once

#include "cli/cli_text.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin::cli {

Utf8String English(const Message& message, Tense tense = Tense::Done);
Utf8String EnglishCause(const Cause& cause);

// An error number's reason in `language`: the C library's words in English,
// the window's words in Japanese.
Utf8String ErrnoText(Language language, int error);

// A record the preview and --list leave out, why, in `language`.
Utf8String SkipReasonText(Language language, SkipReason reason);

// `message` in `language`.
Utf8String InLanguage(Language language, const Message& message, Tense tense = Tense::Done);

}  // namespace vardin::cli
