// Conversion between code page 932 and UTF-8 (iconv "CP932").
#pragma once

#include <optional>

#include "text/bytes.h"

namespace vardin {

// Text taken from a control: a character code page 932 cannot hold becomes "?".
SjisString Utf8ToSjisLossy(std::string_view utf8);

// Text put into a control: a byte sequence that is not valid code page 932
// shows as "?".
Utf8String SjisToUtf8Lossy(std::string_view sjis);

// Strict forms, for paths and fixed texts: nullopt when any character cannot
// be converted. A path is never silently turned into another name.
std::optional<SjisString> Utf8ToSjis(std::string_view utf8);
std::optional<Utf8String> SjisToUtf8(std::string_view sjis);

}  // namespace vardin
