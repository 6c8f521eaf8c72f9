/*
 * Wraps one database session around the access library: the constructor opens it, the record calls
 * share one context block, and the destructor closes it if the open gave 0. The results of the
 * open and of the last Read are kept as library codes and turned into the program's own terms by
 * OpenCause and Why. Read decodes the block into one reused set of fields.
 */
#include "formats/hamlog_reader.h"

#include "hamlog50/hamlog50.h"

namespace vardin {

// Members are initialised in the order the class declares them, so the context block is zeroed
// before HamlogOpen receives it.
HamlogReader::HamlogReader(HamlogAccess& library, const SjisString& basePath)
    : library_(library), openResult_(library.HamlogOpen(0, context_.data(), basePath.c_str(), 1)) {}

HamlogReader::~HamlogReader() {
    if (IsOpen()) {
        library_.HamlogClose(context_.data(), 0);
    }
}

std::int32_t HamlogReader::RecordCount() {
    return IsOpen() ? library_.dbf_rcount(context_.LibraryState()) : 0;
}

const HamlogRecordFields* HamlogReader::Read(std::int32_t number) {
    readResult_ =
        IsOpen() ? library_.THW_readv(context_.data(), number, context_.data()) : HAMLOG50_NOT_OPEN;
    if (readResult_ != 0) {
        return nullptr;
    }
    ReadRecordFieldsInto(context_.bytes.data(), fields_);
    return &fields_;
}

std::optional<HamlogReader::Shortfall> HamlogReader::ShortOfCount(std::int32_t present) {
    // At INT32_MAX, present + 1 below would overflow.
    if (!IsOpen() || present == INT32_MAX) {
        return std::nullopt;
    }
    // Leaves readResult_ alone, so Why() still speaks of the last Read.
    const auto counted = [this](std::int32_t number) {
        const std::int32_t result = library_.THW_readv(context_.data(), number, context_.data());
        return result == HAMLOG50_RECORD_CUT || result == HAMLOG50_RECORD_NOT_IN_FILE;
    };
    const std::int32_t next = library_.THW_readv(context_.data(), present + 1, context_.data());
    if (next != HAMLOG50_RECORD_CUT && next != HAMLOG50_RECORD_NOT_IN_FILE) {
        return std::nullopt;
    }
    // The library answers every number up to the header's count so, and none
    // after it: the count is the last number answered, found by halving.
    std::int64_t low = std::int64_t{present} + 1;     // counted
    // Held in 64 bits because 2147483648 does not fit std::int32_t; middle stays below it. With
    // present 5 and a declared count of 8, low ends at 8 and high at 9.
    std::int64_t high = std::int64_t{INT32_MAX} + 1;  // not counted, or past the numbers
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (counted(static_cast<std::int32_t>(middle)) ? low : high) = middle;
    }
    return Shortfall{present, static_cast<std::int32_t>(low), next == HAMLOG50_RECORD_CUT};
}

Cause HamlogReader::OpenCause() const {
    switch (openResult_) {
        case HAMLOG50_OK:
            return {};
        case HAMLOG50_NOT_FOUND:
            return {CauseKind::DatabaseNotFound};
        case HAMLOG50_NOT_READABLE:
            return {CauseKind::DatabaseNotReadable};
        case HAMLOG50_NOT_A_TABLE:
            return {CauseKind::DatabaseNotATable};
        case HAMLOG50_LAYOUT_MISMATCH:
            return {CauseKind::DatabaseLayoutMismatch};
        case HAMLOG50_NOT_REGULAR_FILE:
            return {CauseKind::DatabaseNotRegularFile};
        default:
            return {CauseKind::DatabaseRefused, openResult_};
    }
}

HamlogReader::Unread HamlogReader::Why() const {
    switch (readResult_) {
        case HAMLOG50_RECORD_DELETED:
            return Unread::Deleted;
        case HAMLOG50_RECORD_MISSING:
            return Unread::Missing;
        case HAMLOG50_RECORD_PAST_COUNT:
            return Unread::PastCount;
        case HAMLOG50_RECORD_CUT:
        case HAMLOG50_RECORD_NOT_IN_FILE:
            return Unread::NotInFile;
        default:
            return Unread::Unreadable;
    }
}

std::int32_t HamlogReader::Band(const SjisString& frequency) const {
    return library_.FreqPCheck(frequency.c_str());
}

}  // namespace vardin
