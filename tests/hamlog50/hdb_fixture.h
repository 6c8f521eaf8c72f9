// Folders of HAMLOG tables and an open-read-close helper for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/hamlog_context.h"
#include "hamlog50/hamlog50.h"
#include "hamlog_writer.h"
#include "support/temp_folder.h"

// In the fields' own namespace, where GoogleTest looks for it.
namespace vardin::hamlog50 {

// Readable failure messages for whole records.
inline void PrintTo(const RecordFields& f, std::ostream* out) {
    *out << "{Call \"" << f.Call << "\" Date \"" << f.Date << "\" Time \"" << f.Time << "\" Code \""
         << f.Code << "\" ReportA \"" << f.ReportA << "\" ReportB \"" << f.ReportB << "\" Freq \""
         << f.Freq << "\" Mode \"" << f.Mode << "\" Rmks1 \"" << f.Rmks1 << "\" Rmks2 \"" << f.Rmks2
         << "\"}";
}

}  // namespace vardin::hamlog50

namespace vardin::testing {

// A temporary folder to hold HAMLOG tables.
class HdbFolder : public TempFolder {
public:
    // The base path the conversion hands to HamlogOpen for this folder.
    std::string base() const { return *this / "HAMLOG"; }
    // Writes `bytes` as `name` into the folder; the file's path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string file = *this / name;
        WriteBytes(file, bytes);
        return file;
    }
};

// A database opened through the library, closed on destruction.
class OpenDatabase {
public:
    explicit OpenDatabase(const std::string& basePath)
        : result_(HamlogOpen(0, context_.data(), basePath.c_str(), 1)) {}
    ~OpenDatabase() {
        if (result_ == 0) {
            HamlogClose(context_.data(), 0);
        }
    }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

    bool ok() const { return result_ == 0; }
    std::int32_t Count() { return dbf_rcount(context_.LibraryState()); }
    // The record's fields, or nullopt when the library refuses it.
    std::optional<HamlogRecordFields> Read(std::int32_t n) {
        if (ReadResult(n) != HAMLOG50_OK) {
            return std::nullopt;
        }
        return ReadRecordFields(context_.bytes.data());
    }
    // What THW_readv gives for record n.
    std::int32_t ReadResult(std::int32_t n) {
        return THW_readv(context_.data(), n, context_.data());
    }
    HamlogContext& context() { return context_; }

private:
    HamlogContext context_;
    std::int32_t result_;
};

// Writes `qsos` as Hamlog.hdb into the folder.
inline void WriteHamlog(const HdbFolder& folder, const std::vector<hamlog_writer::Qso>& qsos,
                        const hamlog_writer::HdbOptions& options = {}) {
    folder.Write("Hamlog.hdb", hamlog_writer::BuildHdb(qsos, options));
}

}  // namespace vardin::testing
