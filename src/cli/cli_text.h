// The language vardin-convert speaks for its own texts: Japanese when the
// locale says so, English otherwise. The run's texts stay Japanese, as the
// window shows them.
#pragma once

#include <string_view>

#include "text/bytes.h"

namespace vardin::cli {

enum class Language { English, Japanese };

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

// --help.
Utf8String HelpText(Language language);
// The window's --help: vardin's.
Utf8String WindowHelpText(Language language);

}  // namespace vardin::cli
