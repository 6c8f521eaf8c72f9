// The file system's spelling of the base path HamlogOpen is given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardin::hdb {

// The code page 932 text in UTF-8; nullopt when a byte sequence is not code
// page 932, or when converting back would not give the same bytes again.
// Throws when iconv cannot convert between the two at all.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

}  // namespace vardin::hdb
