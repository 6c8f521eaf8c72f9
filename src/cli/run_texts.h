// The conversion run speaks Japanese, as the window shows it. vardin-convert
// speaks one language for the whole run: under an English locale each text
// the run gives (status line, error boxes, notes) is said in English here,
// from one table of the run's texts and their English forms.
#pragma once

#include "cli/cli_text.h"
#include "text/bytes.h"

namespace vardin::cli {

// `runText` in `language`: the text itself in Japanese; its English form,
// or the text unchanged when the table has no form for it (a path, say).
Utf8String InLanguage(Language language, const Utf8String& runText);

}  // namespace vardin::cli
