#include "convert/dupe_check.h"

#include "text/bytes.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace vardin {
namespace {

constexpr std::size_t kNamedDupes = 5;

}  // namespace

std::uint8_t ModeGroup(std::uint8_t mode) {
    // By code: 0 CW, 1-3 SSB/FM/AM, 4 RTTY, 5-6 FT4/FT8, 7 Other, 8 DV.
    static constexpr std::uint8_t kGroups[] = {0, 1, 1, 1, 4, 5, 5, 7, 8};
    return mode < std::size(kGroups) ? kGroups[mode] : mode;
}

std::string_view CoreCall(std::string_view call) {
    // zLog: Pos('/', call) > 4, in characters counted from 1. No trail byte
    // is a "/", so the first "/" byte is the first "/" character.
    const std::size_t slash = call.find('/');
    if (slash == std::string_view::npos) {
        return call;
    }
    std::size_t characters = 0;
    for (std::size_t at = 0; at < slash; ++characters) {
        at += IsSjisLeadByte(static_cast<unsigned char>(call[at])) && at + 1 < slash ? 2 : 1;
    }
    return characters >= 4 ? call.substr(0, slash) : call;
}

DupeFindings FindDupes(std::span<const DupeQso> qsos) {
    DupeFindings found;
    found.marks.resize(qsos.size());
    // The QSOs by band and core call, each run of equal ones in log order:
    // four bytes a QSO, where a table of every call would cost tens.
    std::vector<std::uint32_t> order(qsos.size());
    std::iota(order.begin(), order.end(), 0U);
    const auto key = [&](std::uint32_t i) {
        return std::pair(qsos[i].band, CoreCall(qsos[i].call));
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

    // Per run: the first QSO in each mode group; a run holds one station's
    // QSOs on one band, so the list stays short.
    std::vector<std::pair<std::uint8_t, std::int32_t>> firstOfMode;
    for (std::size_t at = 0; at < order.size();) {
        const auto runKey = key(order[at]);
        const std::int32_t firstOnBand = qsos[order[at]].number;
        firstOfMode.clear();
        for (; at < order.size() && key(order[at]) == runKey; ++at) {
            const DupeQso& qso = qsos[order[at]];
            const std::uint8_t group = ModeGroup(qso.mode);
            const auto same = std::find_if(firstOfMode.begin(), firstOfMode.end(),
                                           [group](const auto& f) { return f.first == group; });
            DupeMark& mark = found.marks[order[at]];
            if (same != firstOfMode.end()) {
                mark = {DupeKind::Dupe, same->second};
            } else {
                if (!firstOfMode.empty()) {
                    mark = {DupeKind::OtherMode, firstOnBand};
                }
                firstOfMode.emplace_back(group, qso.number);
            }
        }
    }
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        if (found.marks[i].kind == DupeKind::Dupe) {
            ++found.dupes;
            if (found.firstDupes.size() < kNamedDupes) {
                found.firstDupes.push_back(qsos[i].number);
            }
        }
    }
    return found;
}

}  // namespace vardin
