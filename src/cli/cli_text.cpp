/*
 * Picks the run's language from the first locale value that is neither null nor empty: with LC_ALL
 * "en_US.UTF-8" and LANG "ja_JP.UTF-8" the answer is English.
 */
#include "cli/cli_text.h"

#include <cstdlib>
#include <string>

namespace vardin::cli {

Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            // The first value with text decides alone; "C" matches nothing and gives English
            // without a look at the rest.
            return std::string_view(value).substr(0, 2) == "ja" ? Language::Japanese
                                                                : Language::English;
        }
    }
    return Language::English;
}

Language LanguageOfEnvironment() {
    return LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace vardin::cli
