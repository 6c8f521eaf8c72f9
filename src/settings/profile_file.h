// A profile (INI) file on disk, with the operations VARDIN.ini needs. Read
// gives the whole file parsed once; Update changes any number of keys and
// saves the whole file at once. The text rules are ProfileText's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "settings/profile_text.h"
#include "settings/settings_error.h"
#include "text/bytes.h"
#include "text/file_writes.h"

namespace vardin {

// A settings file larger than this is not read: no settings file comes near.
inline constexpr std::int64_t kMaxProfileFileBytes = 1 << 20;

// What reading a profile file found. A file with a UTF-8 byte-order mark, or
// one without that is valid UTF-8 holding non-ASCII text, is read as UTF-8
// (what a Linux editor saves) and its text handed on in code page 932 like
// any other, a character that code page cannot hold becoming "?". A file that
// does not read whole in its encoding is BadText: `badLine` names the first
// line holding a byte it cannot read, and `bytes` holds the rest.
struct ProfileRead {
    enum class Status {
        Read,
        Missing,     // no file of that name (or a path that cannot be spelled)
        NotRegular,  // a folder, FIFO, device...: never opened for reading
        TooLarge,    // over kMaxProfileFileBytes; `size` says how large
        Unreadable,  // `error` says why
        BadText,     // with a mark, a byte that is not UTF-8; without, one
                     // that is neither UTF-8 nor Shift-JIS
    };
    Status status = Status::Missing;
    int error = 0;
    std::int64_t size = 0;
    bool utf8 = false;
    bool marked = false;       // began with a UTF-8 byte-order mark
    std::int32_t badLine = 0;  // 1-based; 0 unless BadText
    SjisString bytes;          // code page 932; empty unless Read or BadText
};

// What a line holding a byte its encoding cannot read becomes: left out, so
// that no value is read half (a section line stays, so that its keys never
// count as the section's before), or kept for a save that keeps every line
// (in a UTF-8 file with "?" for what cannot be read; in Shift-JIS as it is).
enum class BadLines { Dropped, KeptLossily };

// The text a profile file holds, in code page 932 (see ProfileRead).
struct ProfileBytes {
    SjisString text;
    bool utf8 = false;
    bool marked = false;
    std::int32_t badLine = 0;
};
ProfileBytes ProfileBytesAsSjis(std::string_view bytes, BadLines badLines = BadLines::Dropped);

class ProfileFile {
public:
    // `path` is code page 932; it is turned into the file system's UTF-8 only
    // when the file is touched. A save writes through `writes`.
    explicit ProfileFile(SjisString path, FileWrites& writes = SystemFileWrites())
        : path_(std::move(path)), writes_(writes) {}

    const SjisString& Path() const { return path_; }

    // The file as it stands, parsed once. Never fails and never creates the
    // file: a missing, unreadable, non-regular or too large file reads as
    // empty. Never blocks: a FIFO by that name is not opened for reading.
    ProfileText Read() const;
    // The same, saying what it found.
    ProfileRead ReadFile() const;

    // Reads the file (a UTF-8 one turned into code page 932 as Read does, so
    // the whole file is saved in code page 932; a line that does not read
    // whole kept as BadLines::KeptLossily says), lets `edit` change its text,
    // and saves the result in one
    // step: a temporary file in the same folder renamed over it, so a failed
    // save leaves the old file whole (or no file). Where the folder takes no
    // new file but the file itself is writable, the file is overwritten in
    // place instead, and put back as it was when that fails. A file that
    // cannot be written as it stands (read-only, immutable, over
    // kMaxProfileFileBytes), a missing file in
    // a folder that takes no new file, a full disk or a path that is not valid
    // code page 932 raise SettingsWriteError (SettingsNotWritten).
    void Update(const std::function<void(ProfileText&)>& edit);

private:
    SjisString path_;
    FileWrites& writes_;
};

// A settings file that cannot be written, for the error number `error` (0:
// none known).
Message CannotWriteSettings(std::string_view sjisPath, int error);

// A settings file there that could not be read, named `shownName`: why;
// nullopt when it was read (a bad line included) or is not there at all.
std::optional<Message> CannotReadSettings(const ProfileRead& read, std::string_view shownName);

}  // namespace vardin
