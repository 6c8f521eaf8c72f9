// What the text formats (the JARL e-log, Cabrillo, ADIF) share: a QSO's time
// in the zone a format wants (qso_period.h's CivilOf makes it a date), columns
// padded with blanks, and the mode codes the preview names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/convert_record.h"
#include "convert/qso_period.h"

namespace vardin {

// The QSO's minute in Japan time and in UTC, read by its own zone mark (a
// time without one is Japan time, as HAMLOG's default is).
std::int64_t JapanMinute(const ConvertedQso& qso);
std::int64_t UtcMinute(const ConvertedQso& qso);

// `text` followed by blanks up to `width` (at least one blank after it).
std::string Column(std::string_view text, std::size_t width);

// HAMLOG's mode text without blanks around it, in capitals.
std::string ModeText(const ConvertedQso& qso);
std::string ModeText(std::string_view sjisMode);

// The band of the QSO's frequency in zLog 3's plan (each band above 10 GHz
// its own), as JARL names it ("7", "430", "10.1G"); empty for a frequency
// that names none (IsBandless), where zLog's files need their band 15.
std::string_view QsoBand(const ConvertedQso& qso);

// The names other loggers give a JARL band: Cabrillo's designator (empty
// below 50 MHz, where the frequency in kHz stands) and ADIF's band.
struct BandNames {
    std::string_view jarl;
    std::string_view cabrillo;
    std::string_view adif;
};
// The row of the QSO's band (QsoBand), of a JARL band name; nullptr for none.
const BandNames* BandNamesOf(const ConvertedQso& qso);
const BandNames* BandNamed(std::string_view jarlBand);

// The most bytes a frequency in kHz takes in a text format's field
// (FrequencyKhzText): any frequency HAMLOG holds.
inline constexpr std::size_t kTextKhzRoom = 16;

// HAMLOG's frequency text (MHz) when it is a plain decimal number, else empty.
std::string_view FrequencyMhz(const ConvertedQso& qso);

// HAMLOG's frequency text without its blanks, for a QSO with no band: what
// the user typed, so JARL's check and the user see it rather than a band it
// does not name. "?" for an empty text or one with more than ASCII (a log
// sheet is ASCII): a field must stand there and no band is called so.
std::string FrequencyAsHeld(const ConvertedQso& qso);

// The mode codes and names the text formats show in the preview.
inline constexpr ModeRow kTextModeRows[] = {{"CW", 0},   {"SSB", 1}, {"FM", 2},  {"AM", 3},
                                            {"RTTY", 4}, {"FT4", 5}, {"FT8", 6}, {"DV", 7}};
inline constexpr ModeTable kTextModes{kTextModeRows, 8};
inline constexpr std::string_view kTextModeNames[] = {"CW",  "SSB", "FM", "AM",   "RTTY",
                                                      "FT4", "FT8", "DV", "other"};

}  // namespace vardin
