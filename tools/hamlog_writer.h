// Writes HAMLOG's database file (Hamlog.hdb, a dBASE III table) for fixtures,
// the sample database and benchmarks. Every field list, width, flag and count
// can be set, so that odd files are as easy to build as HAMLOG's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/bytes.h"

namespace vardin::hamlog_writer {

struct HdbField {
    std::string name;  // at most 10 bytes
    std::uint8_t width;
};

// HAMLOG's sixteen fields with their usual widths: header 545 bytes, record 209.
std::vector<HdbField> StandardFields();

// One QSO. Texts are Shift-JIS bytes. Numbers are stored as they are, so an
// impossible date or time (month 13, minute 75) can be written on purpose.
struct Qso {
    SjisString call;  // split over CALLS, IGN and FLAG by the options' CallForm
    int year = 2024;  // DATE holds year / 100 and year % 100
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    bool utc = false;  // high bit of the minute byte
    SjisString code, his, my, freq, mode, name, qth, rmk1, rmk2;
    bool deleted = false;
    // Raw bytes for fields by name, over whatever the members above give
    // (for GL, QSL, FLAG or a field HAMLOG does not have).
    std::vector<std::pair<std::string, std::string>> otherFields;
};

// How a call sign is stored.
enum class CallForm {
    // HAMLOG's: CALLS and the start of IGN hold the call, the designator
    // (what a "/" sets apart) stands right-aligned in IGN without its "/",
    // and FLAG says whether it goes in front (0x000A) and marks a station
    // outside Japan (0x0008).
    kHamlog,
    // Older writers': the call as typed, cut at CALLS's width and carried on
    // from IGN's first byte; FLAG left blank.
    kCutAndCarryOn,
};

// CALLS, IGN and FLAG for a call sign in HAMLOG's form, at the given widths.
// A call whose designator does not fit IGN is stored cut and carried on.
struct CallFields {
    SjisString calls;  // unpadded
    SjisString ign;    // padded to its width
    std::uint16_t flag = 0;
};
CallFields SplitCallSign(std::string_view call, std::size_t callsWidth, std::size_t ignWidth,
                         char pad = ' ');

struct HdbOptions {
    std::vector<HdbField> fields = StandardFields();
    // The file's first byte: dBASE III's 3, or the 0x1A some HAMLOG tables carry.
    std::uint8_t firstByte = 3;
    // The header's record count; by default the number of records written.
    // Fewer leaves the rest after the count, as while HAMLOG has the table open.
    std::optional<std::uint32_t> declaredCount;
    bool endMark = true;      // 0x1A after the last record
    bool padWithNul = false;  // pad texts with NULs instead of blanks
    CallForm callForm = CallForm::kHamlog;
    // Date of last update: year - 1900, month, day.
    std::array<std::uint8_t, 3> lastUpdate = {124, 1, 1};
};

// Builds a table one piece at a time, so large files can be streamed.
class HdbWriter {
public:
    explicit HdbWriter(HdbOptions options = {});

    std::size_t HeaderLength() const { return 32 + 32 * options_.fields.size() + 1; }
    std::size_t RecordLength() const { return recordLength_; }
    // Position of a field inside a record (the flag byte is 0); nullopt when
    // the table has no such field.
    std::optional<std::size_t> FieldOffset(std::string_view name) const;

    // Header and descriptors for a table of `recordCount` records (or the
    // declared count of the options).
    std::string Header(std::uint32_t recordCount) const;
    // Appends one record of RecordLength() bytes.
    void AppendRecord(const Qso& qso, std::string& out) const;
    // The end mark, if the options ask for one.
    std::string Trailer() const { return options_.endMark ? std::string(1, '\x1A') : ""; }

private:
    HdbOptions options_;
    std::size_t recordLength_;
    std::size_t callsWidth_;
    std::size_t ignWidth_;
};

// A whole table in memory.
std::string BuildHdb(const std::vector<Qso>& qsos, const HdbOptions& options = {});

// Writes bytes to a file; false (with errno set) when it cannot.
bool WriteFile(const std::string& path, std::string_view bytes);

// One line of the text form (UTF-8, tab-separated): call, date yyyy/mm/dd,
// time hh:mm followed by J or U, code, his, my, freq, mode, name, qth,
// remarks 1, remarks 2. Columns after the time may be left off. nullopt with
// `error` set when the line cannot be read or holds a character Shift-JIS
// lacks.
std::optional<Qso> ParseQsoLine(std::string_view line, std::string& error);

// Every QSO of a text: lines starting with '#' and empty lines are skipped.
// nullopt with `error` ("line N: ...") at the first bad line.
std::optional<std::vector<Qso>> ParseQsoText(std::string_view text, std::string& error);

// A made-up but plausible QSO, different for every index, cheap to make.
// Some calls are portable ("/3", "/P", "/QRP") or prefixed ("JD1/").
Qso SyntheticQso(std::uint32_t index);

// Streams `count` synthetic QSOs into a table file; false when it cannot write.
bool WriteSyntheticHdb(const std::string& path, std::uint32_t count,
                       const HdbOptions& options = {});

}  // namespace vardin::hamlog_writer
