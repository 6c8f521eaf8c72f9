// A profile (INI) file on disk, with the operations VARDIN.ini needs. Read
// gives the whole file parsed once; Update changes any number of keys and
// saves the whole file at once. The text rules are ProfileText's.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "settings/profile_text.h"
#include "settings/settings_error.h"
#include "text/bytes.h"

namespace vardin {

class ProfileFile {
public:
    // `path` is code page 932; it is turned into the file system's UTF-8 only
    // when the file is touched.
    explicit ProfileFile(SjisString path) : path_(std::move(path)) {}

    const SjisString& Path() const { return path_; }

    // The file as it stands, parsed once. Never fails and never creates the
    // file: a missing, unreadable or non-regular file reads as empty.
    ProfileText Read() const;

    // Reads the file, lets `edit` change its text, and saves the result in one
    // step: a temporary file in the same folder renamed over it, so a failed
    // save leaves the old file whole (or no file). Where the folder takes no
    // new file but the file itself is writable, the file is overwritten in
    // place instead, and put back as it was when that fails. A file that
    // cannot be written as it stands (read-only, immutable), a missing file in
    // a folder that takes no new file, a full disk or a path that is not valid
    // code page 932 raise SettingsWriteError with "<path> に書き込めません".
    void Update(const std::function<void(ProfileText&)>& edit);

    // One key at a time, each a Read or an Update of its own (see ProfileText
    // for how a value reads).
    SjisString ReadString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    SjisString path_;
};

// The user's text for a settings file that cannot be written (UTF-8).
Utf8String CannotWriteMessage(std::string_view sjisPath);

}  // namespace vardin
