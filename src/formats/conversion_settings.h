// The values one conversion run takes from the window, named after the keys
// that store them. Texts are kept as the controls hold them (Shift-JIS, not
// trimmed); numbers are read from them with ParseLeadingInt when used. Below
// the conversion, so the settings file can hold them without it.
#pragma once

#include <cstdint>
#include <optional>

#include "text/bytes.h"

namespace vardin {

// A contest period in UTC minutes from zLog's day zero (convert/qso_period.h
// reads QSO times against it). Both ends inclusive; an end not given leaves
// that side open.
struct QsoPeriod {
    std::optional<std::int64_t> since;
    std::optional<std::int64_t> until;

    bool Limits() const { return since.has_value() || until.has_value(); }
    bool Contains(std::int64_t utcMinute) const {
        return (!since || utcMinute >= *since) && (!until || utcMinute <= *until);
    }
    bool operator==(const QsoPeriod&) const = default;
};

// The transmitter numbers zLog takes (TxNumber): 0 to this.
inline constexpr std::int32_t kHighestTxNumber = 15;

// The zLog that reads the file (ZlogVersion): its band plan and mode codes.
// Unset, a run writes only what both read alike.
enum ZlogVersion : std::int32_t {
    kZlogUnset = 0,
    kZlog2 = 2,
    kZlog3 = 3,
};

// The values of a JARL e-log's summary sheet that no other setting gives,
// named after the R2.1 tags they fill (code page 932 texts, as typed).
struct SummaryValues {
    SjisString Name;
    SjisString Address;
    SjisString Tel;
    SjisString Email;
    SjisString Power;  // watts
    SjisString OpCallsign;
    SjisString OpPlace;
    SjisString PowerSupply;
    SjisString FdCoeff;
    SjisString Comments;
    SjisString MultiOpList;
    SjisString RegClubNumber;
    SjisString LicenseDate;
    SjisString Age;
    SjisString Signature;
    SjisString Oath;  // empty: JARL's own text

    bool operator==(const SummaryValues&) const = default;
};

struct ConversionSettings {
    SjisString RecordStart;
    SjisString RecordEnd;
    std::int32_t SearchSel = 2;  // 0 Rmks1, 1 Rmks2, 2 no filter
    SjisString SearchWord;
    std::int32_t RecvStrSel = 0;  // 0 Rmks1, 1 Rmks2, 2 Code
    SjisString RecvTop;
    SjisString RecvCols;
    bool RecvNumOnly = false;
    std::int32_t SendStrSel = 2;  // 0 Rmks1, 1 Rmks2, 2 SendFix
    SjisString SendTop;
    SjisString SendCols;
    SjisString SendFix;
    // Where each QSO's transmitter number (a two-transmitter entry's series)
    // is cut from: 0 Rmks1, 1 Rmks2, 2 nowhere (every QSO on TxNumber).
    std::int32_t SeriesStrSel = 2;
    SjisString SeriesTop;
    SjisString SeriesCols;
    SjisString OutputFilename;
    SjisString ContestName;
    SjisString MyCall;
    std::int32_t Power = -1;  // 0 P, 1 L, 2 M, 3 H, -1 none selected
    SjisString TxNumber;
    SjisString Memo;
    bool AutoFilename = false;
    std::int32_t ZlogVersion = kZlogUnset;  // kZlog2, kZlog3 or kZlogUnset
    // The contest whose rules score the QSOs (a contest file's name, e.g.
    // "ALLJA") and the category entered (e.g. "XAM"); no contest: no score.
    SjisString ContestRules;
    SjisString ContestCategory;
    SjisString DatabasePath;
    SummaryValues Summary;
    // Only QSOs of this period are converted (the terminal program's
    // --since and --until); not kept in the settings file.
    QsoPeriod Period;
    // Cabrillo's times in Japan time, for JARL's summary page, not UTC (the
    // terminal program's --cabrillo-time jst); not kept in the settings file.
    bool CabrilloJst = false;

    bool operator==(const ConversionSettings&) const = default;
};

}  // namespace vardin
