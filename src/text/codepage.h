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

// Strict forms, for paths: nullopt when any character cannot be converted or
// when converting back would not give the same bytes again. A path is never
// silently turned into another name.
std::optional<SjisString> Utf8ToSjis(std::string_view utf8);
std::optional<Utf8String> SjisToUtf8(std::string_view sjis);

// How many bytes from the start of `bytes` read as UTF-8 (no over-long
// forms, surrogates or numbers past Unicode), and as code page 932: the whole
// size when all of it does.
std::size_t ValidUtf8Length(std::string_view bytes);
std::size_t ValidSjisLength(std::string_view bytes);

// The file system's spelling of a code page 932 path, at the moment a file is
// touched; nullopt for an empty path, one holding a NUL, or one code page 932
// cannot spell exactly: such a name is a file that cannot be found or created.
std::optional<Utf8String> FileSystemPath(std::string_view sjisPath);

}  // namespace vardin
