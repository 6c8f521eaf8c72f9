// The English words for every message: vardin-convert's under any locale but
// a Japanese one.
#pragma once

#include "messages/help.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

Utf8String English(const Message& message, Tense tense = Tense::Done);
Utf8String EnglishCause(const Cause& cause);
Utf8String EnglishHelp(HelpEntry entry);
// vardin --help.
Utf8String EnglishWindowHelp();
// The preview's and --list's word for a record left out.
Utf8String EnglishSkipReason(SkipReason reason);

}  // namespace vardin
