/*
 * Keeps one database open and turns the library's result codes into causes and reasons the program
 * can report. The constructor's open result decides what follows: without an open database,
 * counting gives 0, reading fails and the destructor closes nothing. Read stores its result, which
 * Why then interprets, so Why has to be asked before the next Read.
 */
#include "formats/hamlog_reader.h"

#include "hamlog50/hamlog50.h"

namespace vardin {

// context_ is declared before openResult_, so the block is already zeroed when HamlogOpen gets its
// address.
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
    // The same fields_ object is refilled, so a caller keeping a record across reads must copy it.
    ReadRecordFieldsInto(context_.bytes.data(), fields_);
    return &fields_;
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
        case HAMLOG50_NOT_REGULAR_FILE:
            return {CauseKind::DatabaseNotRegularFile};
        default:
            // Carries the library's code along, as this kind alone does not tell which result it
            // was.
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
        // Also reached for HAMLOG50_NOT_OPEN and for 0, so the answer means something only after a
        // failed Read.
        default:
            return Unread::Unreadable;
    }
}

std::int32_t HamlogReader::Band(const SjisString& frequency) const {
    return library_.FreqPCheck(frequency.c_str());
}

}  // namespace vardin
