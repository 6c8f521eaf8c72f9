/*
 * Forwards each request to the Japanese or the English wording functions by the `language`
 * argument, keeping no state; the tests name only Japanese, so a further enumerator would silently
 * get English.
 */
#include "messages/language.h"

#include <cstring>

#include "messages/english.h"
#include "messages/japanese.h"

namespace vardin {

Utf8String InLanguage(Language language, const Message& message, Tense tense) {
    return language == Language::Japanese ? Japanese(message, tense) : English(message, tense);
}

Utf8String SkipReasonText(Language language, SkipReason reason) {
    // The one-argument overload is the Japanese table's, so this is no recursion.
    return language == Language::Japanese ? SkipReasonText(reason) : EnglishSkipReason(reason);
}

Utf8String ErrnoText(Language language, int error) {
    return language == Language::Japanese ? FileErrorReason(error) : std::strerror(error);
}

Utf8String Joined(Language language, const std::vector<Utf8String>& parts) {
    return language == Language::Japanese ? JapaneseJoined(parts) : EnglishJoined(parts);
}

Utf8String HelpEntryText(Language language, HelpEntry entry) {
    return language == Language::Japanese ? JapaneseHelp(entry) : EnglishHelp(entry);
}

Utf8String HelpText(Language language) {
    Utf8String text;
    // Counts from 0 up to End, so the enumerators must stay contiguous with End last.
    for (int entry = 0; entry < static_cast<int>(HelpEntry::End); ++entry) {
        // Nothing is put between entries: line breaks must come from their own texts.
        text += HelpEntryText(language, static_cast<HelpEntry>(entry));
    }
    return text;
}

Utf8String WindowHelpText(Language language) {
    return language == Language::Japanese ? JapaneseWindowHelp() : EnglishWindowHelp();
}

}  // namespace vardin
