// QSOs and a header record the test programs share: a row of HAMLOG's table
// (for hamlog_writer), the same kind of QSO as the access library hands it
// over, and the .ZLO header of own call JA1XYZ and contest ALLJA. Header
// only; a program that builds table rows links hamlog_writer.
#pragma once

#include <string>

#include "formats/hamlog_context.h"
#include "hamlog_writer.h"

namespace vardin::testing {

// A row of HAMLOG's table at a Japan time; the reports follow the mode ("599"
// and "579" on CW, "59" and "57" otherwise) and the received number is
// "1001" followed by the day.
inline hamlog_writer::Qso TableQso(const std::string& call, int year, int month, int day, int hour,
                                   int minute, const std::string& freq, const std::string& mode,
                                   const std::string& rmk1) {
    hamlog_writer::Qso qso;
    qso.call = call;
    qso.year = year;
    qso.month = month;
    qso.day = day;
    qso.hour = hour;
    qso.minute = minute;
    qso.code = "1001" + std::to_string(day);
    qso.his = mode == "CW" ? "599" : "59";
    qso.my = mode == "CW" ? "579" : "57";
    qso.freq = freq;
    qso.mode = mode;
    qso.rmk1 = rmk1;
    return qso;
}

// A contest QSO on 15 June 2024 at 21:`minute`, on 7.012 MHz CW.
inline hamlog_writer::Qso ContestQso(const std::string& call, int minute, const std::string& rmk1) {
    return TableQso(call, 2024, 6, 15, 21, minute, "7.012", "CW", rmk1);
}

// A QSO as the access library hands it over, that converts without error.
inline HamlogRecordFields Qso(const std::string& call, const std::string& rmks1 = "",
                              const std::string& rmks2 = "") {
    HamlogRecordFields fields;
    fields.Call = call;
    fields.Date = "07/05/03";
    fields.Time = "12:34J";
    fields.Code = "100110";
    fields.ReportA = "599";
    fields.ReportB = "579";
    fields.Freq = "14";
    fields.Mode = "CW";
    fields.Rmks1 = rmks1;
    fields.Rmks2 = rmks2;
    return fields;
}

// The header record of a .ZLO whose own call is JA1XYZ and contest ALLJA,
// byte by byte.
inline std::string AlljaHeader() {
    std::string header(256, '\0');
    header.replace(8, 7, "\x06JA1XYZ");
    header[88] = 1;
    header.replace(175, 6,
                   "\x05"
                   "ALLJA");
    return header;
}

}  // namespace vardin::testing
