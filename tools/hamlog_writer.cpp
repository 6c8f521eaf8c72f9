/*
 * Builds dBASE tables for HAMLOG from QSOs that are read from tab-separated text or made up from
 * an index. ParseQsoText passes each line to ParseQsoLine, BuildHdb turns the resulting list into
 * bytes, and WriteFile stores them. WriteSyntheticHdb goes from SyntheticQso to the disk without
 * holding the whole table. Both routes use HdbWriter, whose field list fixes widths and offsets at
 * construction, and both put the header first, then the records, then the trailer. Text is
 * Shift-JIS from parsing on, so field widths count its bytes.
 */
#include "hamlog_writer.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "hamlog50/little_endian.h"
#include "text/codepage.h"

namespace vardin::hamlog_writer {
namespace {

// Keeps the low 8 bits; going through unsigned makes this well defined for a negative value too.
char Byte(int value) {
    return static_cast<char>(static_cast<unsigned>(value) & 0xFF);
}

// Field names are matched in upper case, as dBASE keeps them.
std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// `name` must already be in upper case. Null means that the field has no text member here, and
// AppendRecord then leaves it to the padding, as for GL and QSL. The pointer reaches into `qso`
// and is valid no longer than that.
const SjisString* TextMember(const Qso& qso, std::string_view name) {
    if (name == "CODE")
        return &qso.code;
    if (name == "HIS")
        return &qso.his;
    if (name == "MY")
        return &qso.my;
    if (name == "FREQ")
        return &qso.freq;
    if (name == "MODE")
        return &qso.mode;
    if (name == "NAME")
        return &qso.name;
    if (name == "QTH")
        return &qso.qth;
    if (name == "RMK1")
        return &qso.rmk1;
    if (name == "RMK2")
        return &qso.rmk2;
    return nullptr;
}

// Japan's amateur prefixes: JA-JS, 7J-7N, 8J-8N.
bool IsJapanese(std::string_view call) {
    if (call.size() < 2) {
        return false;
    }
    const char first = call[0];
    const char second = call[1];
    if (first == 'J') {
        return second >= 'A' && second <= 'S';
    }
    return (first == '7' || first == '8') && second >= 'J' && second <= 'N';
}

// Joins the parts from `from` up to but not including `to`. An empty part at the front adds no
// slash, so the empty part after "JA1ABC/" gives an empty text, which SplitCallSign takes as no
// designator.
std::string Joined(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (!text.empty()) {
            text += '/';
        }
        text += parts[i];
    }
    return text;
}

}  // namespace

// With widths 6 and 14, "JA1ABC/1" gives CALLS "JA1ABC" and an IGN of 13 pad bytes and "1";
// "JD1/JA0AAA/P" gives "JA0AAA" and 9 pad bytes and "JD1/P". A call without slashes takes the same
// way with an empty designator. IGN comes back at its full width, CALLS without padding.
CallFields SplitCallSign(std::string_view call, std::size_t callsWidth, std::size_t ignWidth,
                         char pad) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = call.find('/', start);
        // substr reads npos as "to the end", which covers the last part. Even an empty call yields
        // one part, so parts[0] exists below.
        parts.push_back(
            call.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // A first part shorter than the second is a prefix ("KH6/JE3HHT");
    // otherwise the call comes first ("JA1ABC/1").
    const std::size_t base = parts.size() > 1 && parts[0].size() < parts[1].size() ? 1 : 0;
    const std::string before = Joined(parts, 0, base);
    const std::string after = Joined(parts, base + 1, parts.size());
    std::string designator = before;
    if (!after.empty()) {
        designator += (designator.empty() ? "" : "/") + after;
    }
    const std::string_view own = parts[base];

    CallFields fields;
    const std::size_t restSize = own.size() > callsWidth ? own.size() - callsWidth : 0;
    // The extra 1 keeps a pad byte between the end of a long call and the designator, so that the
    // two can be told apart. An 8-byte call puts 2 bytes into a 14-byte IGN, which leaves room for
    // a designator of up to 11.
    const std::size_t needed = restSize + (designator.empty() ? 0 : 1 + designator.size());
    if (needed > ignWidth || (designator.empty() && parts.size() > 1)) {
        // No room for the designator (or only slashes): stored as typed.
        fields.calls = call.substr(0, callsWidth);
        fields.ign = call.substr(std::min(call.size(), callsWidth), ignWidth);
    } else {
        fields.calls = own.substr(0, callsWidth);
        fields.ign = own.substr(std::min(own.size(), callsWidth));
        // The test of `needed` keeps this count from dropping below zero, where it would wrap to a
        // huge size.
        fields.ign.append(ignWidth - restSize - designator.size(), pad);
        fields.ign += designator;
        // A part before the call decides first: "KH6/JE3HHT" gets 0x000A although JE3HHT is
        // Japanese. "W1AW/4" gets 0x0008, and so does a plain "W1AW".
        if (!before.empty()) {
            fields.flag = 0x000A;
        } else if (!IsJapanese(own)) {
            fields.flag = 0x0008;
        }
    }
    // Fills up a call stored as typed; after the other branch IGN is already full and this adds
    // nothing.
    fields.ign.append(ignWidth - fields.ign.size(), pad);
    return fields;
}

// The order sets each field's offset. The widths add up to 208, so a record takes 209 bytes with
// its deletion mark.
std::vector<HdbField> StandardFields() {
    return {{"CALLS", 6}, {"IGN", 14}, {"DATE", 4},  {"TIME", 2}, {"CODE", 6}, {"GL", 6},
            {"QSL", 3},   {"FLAG", 2}, {"HIS", 3},   {"MY", 3},   {"FREQ", 7}, {"MODE", 4},
            {"NAME", 12}, {"QTH", 28}, {"RMK1", 54}, {"RMK2", 54}};
}

// The length starts at 1 for the deletion mark. The loop must read options_, because `options` has
// been moved from. A list without CALLS or IGN leaves that width at 0.
HdbWriter::HdbWriter(HdbOptions options)
    : options_(std::move(options)), recordLength_(1), callsWidth_(0), ignWidth_(0) {
    for (const HdbField& field : options_.fields) {
        recordLength_ += field.width;
        if (Upper(field.name) == "CALLS") {
            callsWidth_ = field.width;
        } else if (Upper(field.name) == "IGN") {
            ignWidth_ = field.width;
        }
    }
}

// Offsets count from the deletion mark at 0, so in the standard list CALLS is at 1, IGN at 7 and
// DATE at 21. The case of `name` does not matter.
std::optional<std::size_t> HdbWriter::FieldOffset(std::string_view name) const {
    std::size_t offset = 1;
    for (const HdbField& field : options_.fields) {
        if (Upper(field.name) == Upper(name)) {
            return offset;
        }
        offset += field.width;
    }
    return std::nullopt;
}

std::string HdbWriter::Header(std::uint32_t recordCount) const {
    std::string header(HeaderLength(), '\0');
    header[0] = static_cast<char>(options_.firstByte);
    header[1] = static_cast<char>(options_.lastUpdate[0]);
    header[2] = static_cast<char>(options_.lastUpdate[1]);
    header[3] = static_cast<char>(options_.lastUpdate[2]);
    // A declared count changes this number only; the records that follow are the same.
    little_endian::Store32(header.data() + 4, options_.declaredCount.value_or(recordCount));
    little_endian::Store16(header.data() + 8, static_cast<std::uint16_t>(HeaderLength()));
    little_endian::Store16(header.data() + 10, static_cast<std::uint16_t>(recordLength_));
    std::size_t at = 32;
    for (const HdbField& field : options_.fields) {
        // The name has 11 bytes in its 32-byte entry; stopping at 10 leaves a zero to end it. The
        // width has a single byte, so it must not exceed 255.
        field.name.copy(header.data() + at, std::min<std::size_t>(field.name.size(), 10));
        header[at + 11] = 'C';
        header[at + 16] = static_cast<char>(field.width);
        at += 32;
    }
    // Ends the field list. With 16 fields it stands at 32 + 16 * 32 = 544, so HeaderLength() must
    // come to at least 545.
    header[at] = 0x0D;
    return header;
}

// Adds one record behind what `out` already holds, with each field filled to its width, since
// readers find fields by offset alone.
void HdbWriter::AppendRecord(const Qso& qso, std::string& out) const {
    const char pad = options_.padWithNul ? '\0' : ' ';
    const bool hamlogForm = options_.callForm == CallForm::kHamlog;
    const CallFields call =
        hamlogForm ? SplitCallSign(qso.call, callsWidth_, ignWidth_, pad) : CallFields{};
    out.push_back(qso.deleted ? '*' : ' ');
    for (const HdbField& field : options_.fields) {
        const std::size_t start = out.size();
        const std::string name = Upper(field.name);
        std::string_view raw;
        bool haveRaw = false;
        // Bytes given under a field's name replace the value from the QSO's own members. The loop
        // runs to the end, so the last of several entries for one name wins.
        for (const auto& [otherName, bytes] : qso.otherFields) {
            if (Upper(otherName) == name) {
                raw = bytes;
                haveRaw = true;
            }
        }
        if (haveRaw) {
            out.append(raw.substr(0, field.width));
        } else if (name == "CALLS") {
            out.append(hamlogForm ? call.calls : std::string_view(qso.call).substr(0, field.width));
        } else if (name == "IGN") {
            if (hamlogForm) {
                out.append(std::string_view(call.ign).substr(0, field.width));
            } else if (qso.call.size() > callsWidth_) {
                out.append(std::string_view(qso.call).substr(callsWidth_, field.width));
            }
        } else if (name == "FLAG" && hamlogForm) {
            const char flag[2] = {Byte(call.flag), Byte(call.flag >> 8)};
            out.append(flag, std::min<std::size_t>(2, field.width));
        } else if (name == "DATE") {
            // Stored as numbers, not digits: 2007 becomes the bytes 20 and 7.
            const char date[4] = {Byte(qso.year / 100), Byte(qso.year % 100), Byte(qso.month),
                                  Byte(qso.day)};
            out.append(date, std::min<std::size_t>(4, field.width));
        } else if (name == "TIME") {
            // The top bit of the minute byte marks UTC: minute 35 is 0x23 without it and 0xA3 with
            // it.
            const char time[2] = {Byte(qso.hour), Byte(qso.minute | (qso.utc ? 0x80 : 0))};
            out.append(time, std::min<std::size_t>(2, field.width));
        } else if (const SjisString* text = TextMember(qso, name)) {
            // A two-byte character that would straddle the field's end is dropped whole, and
            // padding takes its place.
            out.append(CutAtCharBoundary(*text, field.width));
        }
        // Number fields are filled with zeros, since a space would read as 32. Raw bytes get the
        // text padding even in these fields.
        const bool binary =
            !haveRaw && (name == "DATE" || name == "TIME" || (name == "FLAG" && hamlogForm));
        // Relies on the branches above adding at most field.width bytes; more would wrap the
        // count.
        out.append(field.width - (out.size() - start), binary ? '\0' : pad);
    }
}

std::string BuildHdb(const std::vector<Qso>& qsos, const HdbOptions& options) {
    const HdbWriter writer(options);
    std::string bytes = writer.Header(static_cast<std::uint32_t>(qsos.size()));
    for (const Qso& qso : qsos) {
        writer.AppendRecord(qso, bytes);
    }
    return bytes + writer.Trailer();
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return false;
    }
    // fclose writes out what is still buffered, so a full disk may show only here. release() gives
    // up ownership first, or the unique_ptr would close the file a second time.
    return std::fclose(file.release()) == 0;
}

namespace {

// Digits only, at most `maxDigits`; -1 otherwise.
int ParseNumber(std::string_view text, std::size_t maxDigits) {
    // The digit limit also keeps the sum within int: the callers ask for 4 at most, so 9999 is the
    // largest value.
    if (text.empty() || text.size() > maxDigits) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gives one column more than there are tabs, empty ones included, so a final tab adds an empty
// column. The views point into `line`.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return columns;
        }
        start = tab + 1;
    }
}

}  // namespace

std::optional<Qso> ParseQsoLine(std::string_view line, std::string& error) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string_view> columns = SplitTabs(line);
    if (columns.size() < 3 || columns.size() > 12) {
        error = "expected 3 to 12 tab-separated columns, found " + std::to_string(columns.size());
        return std::nullopt;
    }
    Qso qso;
    const std::string_view date = columns[1];
    // The length is tested first, so the fixed positions after it exist. ParseNumber's -1 marks a
    // part that is not all digits.
    if (date.size() != 10 || date[4] != '/' || date[7] != '/' ||
        (qso.year = ParseNumber(date.substr(0, 4), 4)) < 0 ||
        (qso.month = ParseNumber(date.substr(5, 2), 2)) < 0 ||
        (qso.day = ParseNumber(date.substr(8, 2), 2)) < 0) {
        error = "date \"" + std::string(date) + "\" is not yyyy/mm/dd";
        return std::nullopt;
    }
    const std::string_view time = columns[2];
    if (time.size() != 6 || time[2] != ':' || (time[5] != 'J' && time[5] != 'U') ||
        (qso.hour = ParseNumber(time.substr(0, 2), 2)) < 0 ||
        (qso.minute = ParseNumber(time.substr(3, 2), 2)) < 0) {
        error = "time \"" + std::string(time) + "\" is not hh:mm followed by J or U";
        return std::nullopt;
    }
    qso.utc = time[5] == 'U';

    // One slot for each column in the order of the line; date and time are null because they are
    // read above. The 12 slots match the limit on columns.size(), which keeps the index inside.
    // Columns left out at the end leave their members untouched.
    SjisString* texts[] = {&qso.call, nullptr,   nullptr,   &qso.code, &qso.his,  &qso.my,
                           &qso.freq, &qso.mode, &qso.name, &qso.qth,  &qso.rmk1, &qso.rmk2};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (texts[i] == nullptr) {
            continue;
        }
        auto sjis = Utf8ToSjis(columns[i]);
        if (!sjis) {
            error = "column " + std::to_string(i + 1) + " holds a character Shift-JIS lacks";
            return std::nullopt;
        }
        *texts[i] = std::move(*sjis);
    }
    return qso;
}

std::optional<std::vector<Qso>> ParseQsoText(std::string_view text, std::string& error) {
    std::vector<Qso> qsos;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and "#" lines are skipped, so that the number in an error matches
        // the line in the user's text.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line == "\r" || line.front() == '#') {
            continue;
        }
        std::string lineError;
        auto qso = ParseQsoLine(line, lineError);
        // One bad line gives up the whole list, including the QSOs already read.
        if (!qso) {
            error = "line " + std::to_string(lineNumber) + ": " + lineError;
            return std::nullopt;
        }
        qsos.push_back(std::move(*qso));
    }
    return qsos;
}

namespace {

constexpr std::string_view kFrequencies[] = {"1.9", "3.5", "7",   "14",   "21",  "28",
                                             "50",  "144", "430", "1200", "2400"};
constexpr std::string_view kModes[] = {"CW", "SSB", "FM", "CW", "SSB"};
// "ｺﾝﾃｽﾄ" in half-width katakana, Shift-JIS.
constexpr std::string_view kContestWord = "\xBA\xDD\xC3\xBD\xC4";

char Letter(std::uint32_t value) {
    return static_cast<char>('A' + value % 26);
}

}  // namespace

// The same index always gives the same QSO, so tables can be made again byte for byte. Index 1
// gives "JH7AAB"; index 0 gives "JD1/JA0AAA/P", which fills the 12 bytes.
Qso SyntheticQso(std::uint32_t index) {
    Qso qso;
    const std::uint32_t mixed = index * 2654435761u;  // spreads neighbours apart
    qso.call = "JA";
    qso.call[1] = static_cast<char>('A' + mixed % 18);
    qso.call += static_cast<char>('0' + (mixed >> 5) % 10);
    // The three letters count in base 26: index 27 gives "ABB". They repeat after 17576 QSOs.
    qso.call += Letter(index / 676);
    qso.call += Letter(index / 26);
    qso.call += Letter(index);
    // Portable and prefixed calls, never longer than zLog's 12 bytes.
    if (index % 23 == 0) {
        qso.call.insert(0, index % 2 == 0 ? "JD1/" : "KH6/");
        if (index % 3 == 0) {
            qso.call += "/P";
        }
    } else if (index % 7 == 0) {
        qso.call += "/" + std::to_string((mixed >> 9) % 10);
        if (index % 19 == 0) {
            qso.call += "/QRP";
        }
    } else if (index % 19 == 0) {
        qso.call += "/QRP";
    } else if (index % 29 == 0) {
        qso.call += "/P";
    }
    // Days stop at 28, so the date exists in every month. Index 3100 falls on 2000/02/04.
    qso.year = 2000 + static_cast<int>(index / 40000 % 25);
    qso.month = 1 + static_cast<int>(index / 3000 % 12);
    qso.day = 1 + static_cast<int>(index / 100 % 28);
    qso.hour = static_cast<int>(index / 60 % 24);
    qso.minute = static_cast<int>(index % 60);
    qso.utc = index % 3 == 0;
    // Five digits, from "10000" to "46009", which fit the 6 bytes of CODE.
    qso.code = std::to_string(10 + (mixed >> 11) % 37) + "00" + std::to_string((mixed >> 3) % 10);
    const std::string_view mode = kModes[index % std::size(kModes)];
    qso.mode = mode;
    qso.his = mode == "CW" ? "599" : "59";
    qso.my = qso.his;
    qso.freq = kFrequencies[(mixed >> 13) % std::size(kFrequencies)];
    qso.rmk1 = std::to_string(1000 + index % 9000);
    qso.rmk1 += ' ';
    qso.rmk1 += kContestWord;
    qso.rmk2 = "QSL via bureau";
    return qso;
}

bool WriteSyntheticHdb(const std::string& path, std::uint32_t count, const HdbOptions& options) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        return false;
    }
    const HdbWriter writer(options);
    std::string chunk = writer.Header(count);
    constexpr std::size_t kChunkBytes = 1 << 20;
    for (std::uint32_t i = 0; i < count; ++i) {
        writer.AppendRecord(SyntheticQso(i), chunk);
        // Writing in pieces of about 1 MiB keeps memory use from growing with `count`. The test
        // follows the append, so a piece ends with a whole record.
        if (chunk.size() >= kChunkBytes) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
                return false;
            }
            chunk.clear();
        }
    }
    // Goes out with the records still waiting in `chunk`; for a count of 0 that is the header
    // alone.
    chunk += writer.Trailer();
    if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
        return false;
    }
    return std::fclose(file.release()) == 0;
}

}  // namespace vardin::hamlog_writer
