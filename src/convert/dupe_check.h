// zLog's duplicate check as zLog runs it on opening a file, so the preview
// and --list mark what zLog will call a dupe: a QSO repeats an earlier one on
// the same band with the same core call in the same mode group (CW; PH: SSB,
// FM, AM; RTTY; DG: FT4, FT8; Other; DV, which only zLog 3 writes).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vardin {

// The call zLog compares: the call up to its first "/" when that stands after
// the fourth character ("JA1ABC/1" is "JA1ABC"), else the whole call
// ("KH6/JE3HHT", "JA1/K1ABC"). zLog counts characters, so a Shift-JIS
// double-byte character counts as one ("JA東/1" stays whole).
std::string_view CoreCall(std::string_view call);

// zLog's mode group of a mode code as written (either format: a .ZLO's
// "other" code 5 is FT4 to current zLog).
std::uint8_t ModeGroup(std::uint8_t mode);

// One QSO as the check needs it: the call as written, zLog's band and mode
// codes, and its HAMLOG record number.
struct DupeQso {
    std::string_view call;
    std::int32_t number;
    std::uint8_t band;
    std::uint8_t mode;
};

enum class DupeKind : std::uint8_t {
    None,
    Dupe,       // zLog counts it as a duplicate
    OtherMode,  // the station was worked on the band, but in another mode
};

struct DupeMark {
    DupeKind kind = DupeKind::None;
    std::int32_t first = 0;  // the record number of the earlier QSO
};

struct DupeFindings {
    std::vector<DupeMark> marks;  // one per QSO, in the order given
    std::int32_t dupes = 0;
    std::vector<std::int32_t> firstDupes;  // the record numbers of the first five
};

// Marks every QSO against those before it in `qsos` (the log's order).
DupeFindings FindDupes(std::span<const DupeQso> qsos);

}  // namespace vardin
