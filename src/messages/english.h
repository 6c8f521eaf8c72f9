// The English words for every message: vardin-convert's under any locale but
// a Japanese one.
#pragma once

#include <vector>

#include "messages/help.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

Utf8String English(const Message& message, Tense tense = Tense::Done);
Utf8String EnglishCause(const Cause& cause);
Utf8String EnglishHelp(HelpEntry entry);
// Several worded messages on one line.
Utf8String EnglishJoined(const std::vector<Utf8String>& parts);
// vardin --help.
Utf8String EnglishWindowHelp();
// The preview's and --list's word for a record left out.
Utf8String EnglishSkipReason(SkipReason reason);

}  // namespace vardin
