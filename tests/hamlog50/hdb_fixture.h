// Temporary folders and an open-read-close helper for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/hamlog50.h"
#include "formats/hamlog_context.h"
#include "hamlog_writer.h"

namespace vardin {

// Readable failure messages for whole records.
inline void PrintTo(const HamlogRecordFields& f, std::ostream* out) {
    *out << "{Call \"" << f.Call << "\" Date \"" << f.Date << "\" Time \"" << f.Time << "\" Code \""
         << f.Code << "\" ReportA \"" << f.ReportA << "\" ReportB \"" << f.ReportB << "\" Freq \""
         << f.Freq << "\" Mode \"" << f.Mode << "\" Rmks1 \"" << f.Rmks1 << "\" Rmks2 \"" << f.Rmks2
         << "\"}";
}

}  // namespace vardin

namespace vardin::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hdbtest.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The base path the conversion hands to HamlogOpen for this folder.
    std::string base() const { return path_ + "/HAMLOG"; }
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string file = path_ + "/" + name;
        if (!hamlog_writer::WriteFile(file, bytes)) {
            throw std::runtime_error("cannot write " + file);
        }
        return file;
    }

private:
    std::string path_;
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
        if (THW_readv(context_.data(), n, context_.data()) != 0) {
            return std::nullopt;
        }
        return ReadRecordFields(context_.bytes.data());
    }
    HamlogContext& context() { return context_; }

private:
    HamlogContext context_;
    std::int32_t result_;
};

// Writes `qsos` as Hamlog.hdb into the folder.
inline void WriteHamlog(const TempFolder& folder, const std::vector<hamlog_writer::Qso>& qsos,
                        const hamlog_writer::HdbOptions& options = {}) {
    folder.Write("Hamlog.hdb", hamlog_writer::BuildHdb(qsos, options));
}

}  // namespace vardin::testing
