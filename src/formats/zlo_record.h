// zLog's 256-byte log record (.ZLO): a header record, then one record per QSO.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vardin {

inline constexpr std::size_t kZloRecordSize = 256;
using ZloRecord = std::array<std::uint8_t, kZloRecordSize>;

// Byte offsets of the fields VARDIN writes; every other byte is zLog's. The
// extended record (.ZLOX) starts with the same 256 bytes.
namespace zlo {
inline constexpr std::size_t kDateTime = 0;
inline constexpr std::size_t kCallSign = 8;  // length byte, then the text
inline constexpr std::size_t kCallSignRoom = 12;
inline constexpr std::size_t kSentNumber = 21;
inline constexpr std::size_t kRcvdNumber = 52;
inline constexpr std::size_t kNumberRoom = 30;
inline constexpr std::size_t kReportA = 84;
inline constexpr std::size_t kReportB = 86;
inline constexpr std::size_t kSerial = 88;
inline constexpr std::size_t kMode = 92;
inline constexpr std::size_t kBand = 93;
inline constexpr std::size_t kPower = 94;
inline constexpr std::size_t kMemo = 175;
// zLog keeps 64 bytes for the memo text; the bytes after it are its own flags.
inline constexpr std::size_t kMemoRoom = 64;
inline constexpr std::size_t kTxNumber = 243;
// zLog's QSO ID, signed 32-bit (QSO records only: in the header these bytes
// are zLog's contest start time).
inline constexpr std::size_t kQsoId = 252;
}  // namespace zlo

// Lowest 8 bits of `value` at `offset`.
void PutByte(std::span<std::uint8_t> record, std::size_t offset, std::int64_t value);
// Lowest 16 bits of `value`, little-endian, at `offset` and `offset + 1`.
void PutUint16(std::span<std::uint8_t> record, std::size_t offset, std::int64_t value);
// Signed 32 bits, little-endian, at `offset` to `offset + 3`.
void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value);
// IEEE 754 double, little-endian, at `offset` to `offset + 7`.
void PutDouble(std::span<std::uint8_t> record, std::size_t offset, double value);
// Length byte at `lengthOffset`, then the bytes. A text longer than `room` is
// cut at a character boundary so it never runs into the next field.
void PutShortString(std::span<std::uint8_t> record, std::size_t lengthOffset, std::size_t room,
                    std::string_view sjisText);

// Gregorian leap year.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days since 30 December 1899 for a valid date of years 1 to 9999.
std::int32_t DayCount(int year, int month, int day);
// Day count plus the time of day as a fraction of 24 hours.
double EncodeDateTime(int year, int month, int day, int hour, int minute);

// The header record: own call sign, contest name and the value 1 at byte 88.
// `PutHeaderFields` writes them into a record of either size, zeroed before.
ZloRecord BuildHeaderRecord(std::string_view sjisMyCall, std::string_view sjisContestName);
void PutHeaderFields(std::span<std::uint8_t> record, std::string_view sjisMyCall,
                     std::string_view sjisContestName);

}  // namespace vardin
