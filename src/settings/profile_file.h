// A profile (INI) file on disk, with the operations VARDIN.ini needs. Every
// call reads the file afresh; every write saves the whole file at once. The
// text rules are ProfileText's.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings_error.h"
#include "text/bytes.h"

namespace vardin {

class ProfileFile {
public:
    // `path` is code page 932; it is turned into the file system's UTF-8 only
    // when the file is touched.
    explicit ProfileFile(SjisString path) : path_(std::move(path)) {}

    const SjisString& Path() const { return path_; }

    // Reads never fail and never create the file: a missing or unreadable
    // file, section or key gives the default. A key present with an empty
    // value gives "" to ReadString and the default to the other two.
    SjisString ReadString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // A whole-text number only (see ParseProfileInteger), else the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // Any non-zero number is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Each write saves the whole file through a temporary file in the same
    // folder renamed over it, so a failed write leaves the old file as it was
    // (or no file). Where the folder takes no new file but the file itself is
    // writable, the file is overwritten in place instead. A file that cannot
    // be written as it stands (read-only, immutable), a missing file in a
    // folder that takes no new file, a full disk or a path that is not valid
    // code page 932 raise SettingsWriteError with "<path> に書き込めません".
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    SjisString path_;
};

// The user's text for a settings file that cannot be written (UTF-8).
Utf8String CannotWriteMessage(std::string_view sjisPath);

}  // namespace vardin
