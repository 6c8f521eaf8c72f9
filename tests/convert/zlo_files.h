// .ZLO files as the writer and run tests read them back, on top of the shared
// temporary folder.
#pragma once

#include <string>
#include <vector>

#include "formats/zlo_record.h"
#include "support/temp_folder.h"

namespace vardin::testing {

inline std::string AsBytes(const ZloRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// The .ZLO file cut into its 256-byte records; a short tail is returned too so
// that a wrong length shows as a failed comparison.
inline std::vector<std::string> ReadZloRecords(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += 256) {
        records.push_back(bytes.substr(at, 256));
    }
    return records;
}

}  // namespace vardin::testing
