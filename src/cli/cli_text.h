// The language vardin-convert speaks for its own texts: Japanese when the
// locale says so, English otherwise. Every word it says comes from that
// language's message table (messages/language.h).
#pragma once

#include <string_view>

#include "messages/language.h"
#include "text/bytes.h"

namespace vardin::cli {

// The run's one language, as the message tables word it.
using vardin::Language;

// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty,
// as the C library picks the messages' locale; each value as getenv gives it
// (nullptr when unset).
Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the process's environment.
Language LanguageOfEnvironment();

}  // namespace vardin::cli
