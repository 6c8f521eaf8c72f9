// The open HAMLOG database for the length of one run: owns the context block
// and the fixed arguments of the access library's calls, and closes the
// database on every way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/hamlog_access.h"
#include "formats/hamlog_context.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

class HamlogReader {
public:
    // Opens `basePath` + ".hdb"; IsOpen() and OpenCause() tell how that went.
    HamlogReader(HamlogAccess& library, const SjisString& basePath);
    ~HamlogReader();
    HamlogReader(const HamlogReader&) = delete;
    HamlogReader& operator=(const HamlogReader&) = delete;

    bool IsOpen() const { return openResult_ == 0; }
    // Why the database is not open, in the messages' terms.
    Cause OpenCause() const;

    // The number of records the database holds.
    std::int32_t RecordCount();

    // Why a record gave no fields. NotInFile: the header counts it, the file
    // as opened ends before it or inside it.
    enum class Unread { Deleted, Missing, PastCount, NotInFile, Unreadable };

    // A file that holds fewer records than its header counts (a copy cut
    // short): the whole records there, the count the header declares, and
    // whether the file ends inside the first record it lacks.
    struct Shortfall {
        std::int32_t present;
        std::int32_t declared;
        bool lastCut;
        bool operator==(const Shortfall&) const = default;
    };
    // nullopt when the file holds every record its header counts;
    // `present`: RecordCount().
    std::optional<Shortfall> ShortOfCount(std::int32_t present);

    // Record `number`'s fields, valid until the next Read; nullptr when the
    // record cannot be read, and Why() then tells why.
    const HamlogRecordFields* Read(std::int32_t number);
    Unread Why() const;

    // zLog's band code for a frequency text without trailing blanks.
    std::int32_t Band(const SjisString& frequency) const;

private:
    HamlogAccess& library_;
    HamlogContext context_;
    HamlogRecordFields fields_;
    std::int32_t openResult_;
    std::int32_t readResult_ = 0;
};

}  // namespace vardin
