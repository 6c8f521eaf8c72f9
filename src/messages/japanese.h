// The Japanese words for every message: the texts the window shows, and
// vardin-convert's under a Japanese locale.
#pragma once

#include <exception>
#include <vector>

#include "messages/help.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

Utf8String Japanese(const Message& message, Tense tense = Tense::Done);
Utf8String JapaneseCause(const Cause& cause);
// One line each.
Utf8String JapaneseLines(const std::vector<Message>& messages, Tense tense = Tense::Done);
// An error box after a run: the error, then the notes of the records it
// wrote before, under their heading.
Utf8String JapaneseErrorBox(const Message& error, const std::vector<Message>& notesOfWritten);
// A caught error: its message when it carries one, else its own text.
Utf8String JapaneseErrorText(const std::exception& error);
Utf8String JapaneseHelp(HelpEntry entry);
// Several worded messages on one line.
Utf8String JapaneseJoined(const std::vector<Utf8String>& parts);
// The preview's word for a record it leaves out.
Utf8String SkipReasonText(SkipReason reason);

// vardin --help.
Utf8String JapaneseWindowHelp();

// The reason for an error number, as the file operations' boxes give it:
// Japanese for every number, never the C library's English.
Utf8String FileErrorReason(int error);

}  // namespace vardin
