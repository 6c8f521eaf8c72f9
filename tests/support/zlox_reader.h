// Reads a .ZLOX file the way current zLog does: a 384-byte header spelling
// "ZLOX" with the QSO count in bytes 4 to 7, then 384-byte QSO records whose
// first 256 bytes are laid out as a .ZLO record and whose frequency is a short
// string at byte 256. Written from the format's description, independently of
// the program's writer. Header only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace vardin::testing {

struct ZloxQso {
    std::string first256;  // the .ZLO part, mode byte included
    int mode = -1;         // byte 92
    std::string freq;      // the short string at byte 256
    // Every byte after the frequency text (QsyViolation, PCName, Forced,
    // QslState, Invalid, RbnVerified, Reserve4) is zero, as VARDIN leaves them.
    bool restZero = false;
};

struct ZloxFile {
    bool magic = false;  // bytes 0 to 3 are "ZLOX"
    std::int32_t count = -1;
    std::string header;  // all 384 bytes
    std::vector<ZloxQso> qsos;
    std::size_t tailBytes = 0;  // bytes after the last whole record
};

inline ZloxFile ReadZlox(const fs::path& path) {
    constexpr std::size_t kRecord = 384;
    const std::string bytes = ReadBytes(path);
    ZloxFile file;
    if (bytes.size() < kRecord) {
        file.tailBytes = bytes.size();
        return file;
    }
    file.header = bytes.substr(0, kRecord);
    file.magic = file.header.compare(0, 4, "ZLOX") == 0;
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i) {
        count =
            count << 8 | static_cast<unsigned char>(file.header[4 + static_cast<std::size_t>(i)]);
    }
    file.count = static_cast<std::int32_t>(count);
    std::size_t at = kRecord;
    for (; at + kRecord <= bytes.size(); at += kRecord) {
        const std::string record = bytes.substr(at, kRecord);
        ZloxQso qso;
        qso.first256 = record.substr(0, 256);
        qso.mode = static_cast<unsigned char>(record[92]);
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(record[256]), 10);
        qso.freq = record.substr(257, length);
        qso.restZero = record.find_first_not_of('\0', 257 + length) == std::string::npos;
        file.qsos.push_back(qso);
    }
    file.tailBytes = bytes.size() - at;
    return file;
}

}  // namespace vardin::testing
