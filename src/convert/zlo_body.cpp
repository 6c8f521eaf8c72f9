/*
 * Writes each converted field at its fixed offset and leaves the bytes between as they are, which
 * is why both Encode methods zero the record first.
 */
#include "convert/zlo_body.h"

#include "formats/zlo_record.h"

namespace vardin {

void PutZloBody(std::span<std::uint8_t> record, const ConvertedQso& qso, const ModeTable& modes,
                std::int32_t qsoId) {
    PutDouble(record, zlo::kDateTime, qso.dateTime);
    PutShortString(record, zlo::kCallSign, zlo::kCallSignRoom, qso.call);
    PutUint16(record, zlo::kReportA, qso.sentReport);
    PutUint16(record, zlo::kReportB, qso.rcvdReport);
    PutShortString(record, zlo::kRcvdNumber, zlo::kNumberRoom, qso.rcvdNumber);
    PutShortString(record, zlo::kSentNumber, zlo::kNumberRoom, qso.sentNumber);
    // The code depends on the table passed in: the .ZLOX format gives DV code 8 for zLog 3 and its
    // "other" code 7 without it.
    PutByte(record, zlo::kMode, modes.Code(qso.mode));
    PutByte(record, zlo::kBand, qso.band);
    PutByte(record, zlo::kPower, qso.power);
    PutByte(record, zlo::kTxNumber, qso.txNumber);
    PutUint16(record, zlo::kSerial, qso.serial);
    PutShortString(record, zlo::kMemo, zlo::kMemoRoom, qso.memo);
    PutInt32(record, zlo::kQsoId, qsoId);
}

}  // namespace vardin
