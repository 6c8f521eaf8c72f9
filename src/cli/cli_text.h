// The language vardin-convert speaks for its own texts: Japanese when the
// locale says so, English otherwise. The run's texts stay Japanese, as the
// window shows them.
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

// One text in both languages.
struct Text {
    std::string_view english;
    std::string_view japanese;
};

inline Utf8String Say(Language language, Text text) {
    return Utf8String(language == Language::Japanese ? text.japanese : text.english);
}

}  // namespace vardin::cli
