// The log file a run writes, in the format its name chooses: zLog's .ZLO
// (256-byte records) or its extended .ZLOX (384-byte records). Each format is
// one class in its own file, with its facts (name, suffix, save-dialog
// filter, record size, mode codes and names), its header and records, and the
// notes only it gives; the format table in log_format.cpp lists them.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/contest_score.h"
#include "convert/convert_record.h"
#include "convert/log_writer.h"
#include "formats/conversion_settings.h"
#include "formats/hamlog_context.h"
#include "formats/zlo_record.h"
#include "formats/zlox_record.h"
#include "messages/message.h"

namespace vardin {

class LogFormat;

// Where one run's QSO IDs start; chosen at random for every run.
struct QsoIdStart {
    std::int32_t serial = 0;  // 0 to 9999
    std::int32_t random = 0;  // 0 to 99
};
QsoIdStart RandomQsoIdStart();

// What the program and the user know a log format by. Each format's file
// (zlo_format.cpp, zlox_format.cpp) holds its facts with its record maker.
struct LogFormatFacts {
    std::string_view name;    // as the texts shown to the user call it
    std::string_view suffix;  // the file name's extension, without its "."
    std::string_view filter;  // the save dialog's entry
    std::size_t recordSize;
    // The bytes a call and a contest number keep in this format's records.
    std::size_t callRoom;
    std::size_t numberRoom;
    ModeTable modes;                              // as zLog 2 reads them, and both zLogs alike
    ModeTable zlog3Modes;                         // as zLog 3 reads them (DV its own mode)
    std::span<const std::string_view> modeNames;  // zLog's, by mode code
    std::unique_ptr<LogFormat> (*make)(QsoIdStart ids);
    // A text written whole once every QSO is seen (LogFormat::Whole), not
    // record by record: the JARL e-log, Cabrillo, ADIF.
    bool wholeText = false;
    // The word vardin-convert's --format takes for it.
    std::string_view option = {};
    // A text format's band field and mode fields for a QSO, as it writes
    // them (the mode from HAMLOG's mode text as ModeText gives it), which its
    // preview shows; null for zLog's, whose records hold codes.
    std::string (*bandField)(const ConvertedQso& qso) = nullptr;
    std::string (*modeField)(std::string_view mode) = nullptr;

    // The mode codes a file for that zLog (ConversionSettings::ZlogVersion)
    // gets: unset, those both read alike.
    const ModeTable& ModesFor(std::int32_t zlogVersion) const {
        return zlogVersion == kZlog3 ? zlog3Modes : modes;
    }

    // zLog's name for a mode code of this format ("CW", "FT8"), "?" for none.
    std::string_view ModeName(std::uint8_t code) const {
        return code < modeNames.size() ? modeNames[code] : std::string_view("?");
    }
};

// Every format, the .ZLO one first: the default, which a name without
// another format's suffix gets, the save dialog opens on and a proposed
// name ends with.
std::span<const LogFormatFacts* const> LogFormats();
const LogFormatFacts& DefaultLogFormat();

// The format the output path names: the one whose suffix ends it after a
// ".", in any case; else the default. No Shift-JIS trail byte is a ".", so
// the bytes can be compared.
const LogFormatFacts& LogFormatNamed(std::string_view sjisPath);

// The .ZLOX frequency text from HAMLOG's frequency text, read by the same
// parser as the band check (hamlog50/frequency.h), as zLog writes its own: kHz
// with one decimal, cut (not rounded) to 100 Hz ("7012.0", "135.7"); empty
// when the text is no frequency, is below 100 Hz, or needs more than
// `maxBytes` bytes.
std::string FrequencyKhzText(std::string_view text, std::size_t maxBytes = zlox::kFreqRoom);

// zLog's band code for a frequency text in the plan of the zLog that reads
// the file, from the access library's code (`zlog2Band`, zLog 2's plan):
// the same up to 5600 MHz; above, zLog 3's seven bands (15 to 21), 15 where
// its plan has none. Unset gives zLog 2's code.
std::int32_t ZlogBand(std::int32_t zlog2Band, std::string_view frequency, std::int32_t zlogVersion);

// True when that zLog counts a QSO of this band code and frequency text on
// its band 15 ("10 GHz & up" in zLog 2, "10.1G" in zLog 3) only because the
// frequency is in none of its bands (the code for that band is also the one
// for no band at all); unset, when either zLog does.
bool IsBandless(std::int32_t band, std::string_view frequency, std::int32_t zlogVersion = kZlog2);

// zLog's names for band codes ("7M", "430M", "10G+"; zLog 3's "10.1G" to
// "248G"); a format names its mode codes (LogFormatFacts::ModeName).
std::string_view BandName(std::uint8_t band, std::int32_t zlogVersion = kZlog2);

// zLog's QSO IDs for the QSOs of one file, in its own form TT SSSS RR CC
// (decimal digits): TT the transmitter number, SSSS a counter going up by one
// a QSO, RR a random value going up by one each time SSSS wraps, CC (zLog's
// edit count) 00. All IDs of a file differ up to a million QSOs.
class QsoIds {
public:
    explicit QsoIds(QsoIdStart start)
        : serial_(start.serial % 10000), random_(start.random % 100) {}

    std::int32_t Next(std::int32_t txNumber);

private:
    std::int32_t serial_;
    std::int32_t random_;
};

// JARL's e-log (jarl_format.cpp), and the page it is handed in on, where its
// text is pasted.
const LogFormatFacts& JarlElogFormat();
inline constexpr std::string_view kJarlUploadPage = "https://contest.jarl.org/upload";

// What a format written whole takes from its run beside the QSOs.
struct WholeFileInputs {
    const ConversionSettings& settings;
    const ChosenContest* contest = nullptr;     // the settings' contest, if one is chosen
    std::chrono::system_clock::time_point now;  // the day of writing
};

// The lines a text format writes for its QSOs, one piece per QSO in the
// order they were encoded, which is the order the file holds them: one text
// and where each QSO's lines end in it, so a QSO costs its lines and four
// bytes.
class QsoLines {
public:
    // One more QSO's lines, their line ends included.
    void Add(std::string_view lines);
    std::size_t Count() const { return ends_.size(); }
    // The lines of the QSO encoded `index`-th, from 0.
    std::string_view operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }
    // Every QSO's lines, one after the other.
    const std::string& Text() const { return text_; }
    // The memory it holds.
    std::size_t Bytes() const {
        return text_.capacity() + ends_.capacity() * sizeof(std::uint32_t);
    }
    void Reserve(std::size_t bytes, std::size_t qsos) {
        text_.reserve(bytes);
        ends_.reserve(qsos);
    }
    void ShrinkToFit() {
        text_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

// A text file as its format makes it: what comes before the QSOs' lines (a
// summary sheet, a header), each QSO's lines, and what follows them. The
// file is exactly these pieces one after the other (Whole), so what is shown
// of a QSO is what is written for it.
struct TextPieces {
    std::string head;
    QsoLines qsos;
    std::string tail;

    std::string Whole() const;
};

// One run's encoder of records: the header, then one record per converted
// QSO. The bytes it gives stay valid until its next call. A format written
// whole (LogFormatFacts::wholeText) gives no bytes there: it keeps what it
// needs of each QSO and gives the file's text from Pieces, once every QSO is
// encoded: a QSO's line may depend on all the others (the e-log's
// multipliers and points come from the whole log's score, its columns are as
// wide as their widest field).
class LogFormat {
public:
    explicit LogFormat(const LogFormatFacts& facts) : facts_(facts) {}
    virtual ~LogFormat() = default;

    const LogFormatFacts& Facts() const { return facts_; }
    std::int32_t RecordSize() const { return static_cast<std::int32_t>(facts_.recordSize); }

    virtual std::span<const std::uint8_t> Header(const ConversionSettings& settings) = 0;
    // The record of one converted QSO.
    virtual std::span<const std::uint8_t> Encode(const ConvertedQso& qso) = 0;
    // Where the file keeps the number of QSO records it holds, if it does:
    // the writer puts it there with every record, so the count is right
    // however the run or the program ends.
    virtual std::optional<std::size_t> CountAt() const = 0;

    // Before anything is written: why the file cannot be made from these
    // inputs (a value it must carry is missing), or nullopt. Kept for Whole.
    virtual std::optional<Message> Prepare(const WholeFileInputs& /*inputs*/) {
        return std::nullopt;
    }
    // The file, in its pieces, once the last QSO is encoded; empty for a
    // format written record by record. Asked once: the lines it kept of the
    // QSOs move into it.
    virtual TextPieces Pieces() { return {}; }
    // The same file whole, asked in its place.
    std::string Whole() { return Pieces().Whole(); }

    // A QSO was kept: what only this format tells of its records is counted
    // here.
    virtual void Count(const ConvertedQso& /*qso*/) {}
    // A text format's zone ("JST", "UTC"), each QSO's time converted by its
    // own mark; empty for zLog's, which keep the times as HAMLOG has them.
    virtual std::string_view TimesIn(const ConversionSettings& /*settings*/) const { return {}; }
    // The notes only this format gives, after `converted` QSOs with the memo
    // `sjisMemo` (as written).
    virtual void AddNotes(std::vector<Message>& /*notes*/, std::int32_t /*converted*/,
                          std::string_view /*sjisMemo*/) const {}

private:
    const LogFormatFacts& facts_;
};

// A maker of records of `format`, its QSO IDs starting at `ids`.
std::unique_ptr<LogFormat> LogFormatFor(const LogFormatFacts& format,
                                        QsoIdStart ids = QsoIdStart{});
// The same for the format the output's name chooses.
std::unique_ptr<LogFormat> LogFormatFor(std::string_view sjisOutputPath,
                                        QsoIdStart ids = QsoIdStart{});

}  // namespace vardin
