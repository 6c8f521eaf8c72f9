// The entries of vardin-convert's --help, in the order it prints them: each
// an option (or a few that share a line) with its words, or the text before
// and after the options. Each language's table words every entry.
#pragma once

#include <cstdint>

namespace vardin {

enum class HelpEntry : std::uint8_t {
    Usage,
    Hamlog,
    Find,
    Settings,
    Profile,
    Profiles,
    Output,
    Force,
    Range,
    Search,
    In,
    NoSearch,
    Contest,
    Rules,
    Category,
    Summary,
    Call,
    Power,
    Tx,
    Memo,
    Period,
    List,
    Format,
    CabrilloTime,
    Zlog,
    Received,
    ReceivedTop,
    ReceivedCols,
    DigitsOnly,
    Sent,
    SentTop,
    SentCols,
    SentFixed,
    Series,
    Quiet,
    Help,
    Version,
    EndOfOptions,
    Notes,
    ExitStatus,
    End,  // not an entry: ends the list
};

}  // namespace vardin
