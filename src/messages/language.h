// The two languages VARDIN words its messages in, and the table that says a
// message in one of them: Japanese for the window, either for vardin-convert.
#pragma once

#include <vector>

#include "messages/help.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

enum class Language { English, Japanese };

// `message` in `language`.
Utf8String InLanguage(Language language, const Message& message, Tense tense = Tense::Done);

// A record the preview and --list leave out, why, in `language`.
Utf8String SkipReasonText(Language language, SkipReason reason);

// An error number's reason in `language`: the C library's words in English,
// the window's words in Japanese.
Utf8String ErrnoText(Language language, int error);

// Several worded messages on one line, as `language` separates them.
Utf8String Joined(Language language, const std::vector<Utf8String>& parts);

// One entry of --help, and the whole text, every entry in order.
Utf8String HelpEntryText(Language language, HelpEntry entry);
Utf8String HelpText(Language language);
// The window's --help: vardin's.
Utf8String WindowHelpText(Language language);

}  // namespace vardin
