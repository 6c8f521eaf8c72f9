/*
 * Gathers counts during a run and turns them into the Japanese lines shown after it. QsoTally::Add
 * looks at each QSO written and NoteRecordsPastCount at the records after the declared count; both
 * keep the first record numbers through NoteRecord. AfterRunNotes reads these results, so it must
 * be called when they are complete, and gives a line only for what occurred. PlaceholderCallNote
 * and CutFixedSentNote work from the settings instead, and a caller has to ask for them
 * separately.
 */
#include "convert/run_notes.h"

#include <algorithm>
#include <string>

#include "convert/log_format.h"
#include "formats/zlo_record.h"
#include "hamlog50/hamlog50.h"
#include "text/codepage.h"

namespace vardin {
namespace {

std::string Count(std::int32_t count) {
    return std::to_string(count) + " 件";
}

// The limit for each list of numbers. RecordNumbers goes by the size of the list it gets, so it
// needs no change when this one changes.
constexpr std::size_t kNamedRecords = 5;

// "(レコード番号 3, 9, 12 ほか)": the numbers named, and whether there are more;
// `group` names whose numbers they are ("日本時間の").
std::string RecordNumbers(std::int32_t count, const std::vector<std::int32_t>& first,
                          std::string_view group = {}) {
    std::string text = "（" + std::string(group) + "レコード番号 ";
    for (std::size_t i = 0; i < first.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(first[i]);
    }
    // Seven records with five numbers kept get "ほか" (and others); three with three numbers do not.
    if (count > static_cast<std::int32_t>(first.size())) {
        text += " ほか";
    }
    return text + "）";
}

// What zLog makes of a .ZLO memo as it loads it: the text between the first
// "(" and the next ")" becomes the frequency and only what follows the ")"
// stays; "*" forces the QSO; the QSL marks are cut out and set its flags.
void AddMemoNotes(std::string_view sjisMemo, std::vector<Utf8String>& notes) {
    // zLog reads the memo as Unicode text, so it is looked at as such.
    const Utf8String memo = SjisToUtf8Lossy(sjisMemo);
    // In UTF-8 an ASCII byte is never part of a longer character, so these byte searches cannot
    // match half of one. In Shift_JIS the second byte of a character can equal a letter such as
    // "P".
    const std::size_t open = memo.find('(');
    // Looks only after the "(", so an earlier ")" does not count. Without a "(" the result is npos
    // as well, and no line is given.
    const std::size_t close = open == Utf8String::npos ? open : memo.find(')', open + 1);
    if (close != Utf8String::npos) {
        // The text quoted as lost runs from the start of the memo, not from the "(". For "Tokyo
        // (7.012) tnx" the parentheses are at 6 and 12: "Tokyo (7.012)" is lost, "7.012" becomes
        // the frequency and " tnx" stays.
        notes.push_back("メモの「" + memo.substr(0, close + 1) + "」は、zLogでは「" +
                        memo.substr(open + 1, close - open - 1) +
                        "」が周波数になり、メモから消えます");
    }
    if (memo.find('*') != Utf8String::npos) {
        notes.push_back("メモの「*」により、zLogではQSOが強制入力 (forced) になります");
    }
    const struct {
        std::string_view mark;
        const char* meaning;
    } marks[] = {
        {"PSE QSL", "QSL要"},
        {"NO QSL", "QSL不要"},
        {"-DUPE-", "重複 (DUPE)"},
    };
    // Each mark is looked for on its own, in this exact spelling and case, so a memo that holds
    // two of them gets two lines.
    for (const auto& mark : marks) {
        if (memo.find(mark.mark) != Utf8String::npos) {
            notes.push_back("メモの「" + Utf8String(mark.mark) + "」は、zLogではメモから消え、" +
                            mark.meaning + "の印になります");
        }
    }
}

}  // namespace

// Keeps the first numbers it is given, not the lowest. MixedTimeZonesMessage takes the front of a
// list as the start of its group, so records must be noted in rising order.
void NoteRecord(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number) {
    ++count;
    if (first.size() < kNamedRecords) {
        first.push_back(number);
    }
}

void NoteRecordsPastCount(HamlogReader& reader, std::int32_t declared, std::int32_t first,
                          std::int32_t last, RunResult& run) {
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t number = std::max<std::int64_t>(first, std::int64_t{declared} + 1);
         number <= last; ++number) {
        const auto current = static_cast<std::int32_t>(number);
        // A whole record after the count is answered with no fields and a result of its own. One
        // that reads normally is therefore not past the count, and the scan ends.
        if (reader.Read(current) != nullptr) {
            break;
        }
        const std::int32_t why = reader.ReadResult();
        if (why == HAMLOG50_RECORD_PAST_COUNT) {
            NoteRecord(run.pastCount, run.firstPastCount, current);
        } else if (why == HAMLOG50_RECORD_UNREADABLE) {
            // One record HAMLOG was writing must not hide the newer ones.
            ++run.damagedPastCount;
        } else if (why != HAMLOG50_RECORD_DELETED) {
            break;
        }
    }
}

void QsoTally::Add(const HamlogRecordFields& fields, std::span<const std::uint8_t> record,
                   LogKind kind, std::int32_t recordNumber) {
    const std::string_view time = TrimRightView(fields.Time);
    if (!time.empty() && time.back() == 'U') {
        NoteRecord(utc, firstUtc, recordNumber);
    } else if (!time.empty() && time.back() == 'J') {
        // A time with neither mark is left out of both groups, so it cannot make a run look mixed.
        NoteRecord(japan, firstJapan, recordNumber);
    }
    // The band comes from the record as built, the frequency from the HAMLOG fields it was built
    // from, so both arguments must belong to the same QSO.
    if (IsBandless(record[zlo::kBand], TrimRightView(fields.Freq))) {
        NoteRecord(bandless, firstBandless, recordNumber);
    }
    if (TrimRightView(fields.Call).size() > zlo::kCallSignRoom) {
        NoteRecord(cutCalls, firstCutCall, recordNumber);
    }
    // Tested for .ZLO alone, as the note made from this count advises saving as .ZLOX to keep the
    // mode.
    if (kind == LogKind::Zlo && record[zlo::kMode] == 5) {
        ++zloModeFive;
    }
}

std::optional<Utf8String> MixedTimeZonesMessage(const QsoTally& tally) {
    if (tally.utc == 0 || tally.japan == 0) {
        return std::nullopt;
    }
    // The smaller group is the one likelier set wrong in HAMLOG.
    const bool utcLater = !tally.firstUtc.empty() && !tally.firstJapan.empty() &&
                          tally.firstUtc.front() > tally.firstJapan.front();
    // One UTC time among 200 in Japan time names the UTC record. With two of each, UTC at 40 and
    // 41 and Japan time at 3 and 9, UTC is named because it starts later; were the order reversed,
    // Japan time would be.
    const bool nameUtc = tally.utc < tally.japan || (tally.utc == tally.japan && utcLater);
    const std::string named = nameUtc ? RecordNumbers(tally.utc, tally.firstUtc, "UTC の")
                                      : RecordNumbers(tally.japan, tally.firstJapan, "日本時間の");
    return "変換したQSOには UTC の時刻が " + std::to_string(tally.utc) + " 件、日本時間の時刻が " +
           std::to_string(tally.japan) + " 件あります" + named +
           "。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます";
}

std::optional<Utf8String> PlaceholderCallNote(std::int32_t converted, std::string_view sjisMyCall) {
    // Blanks after the call sign are ignored, but the rest must match exactly. A run that
    // converted nothing gets no line.
    if (converted == 0 || TrimRightView(sjisMyCall) != "MY CALL") {
        return std::nullopt;
    }
    return "自コールサインが初期値の「MY CALL」のままです。ヘッダーにはそのまま書き込みました";
}

std::optional<Utf8String> CutFixedSentNote(std::int32_t converted,
                                           const ConversionSettings& settings) {
    // The line concerns only the selections that send the fixed text; 0 and 1 are not among them.
    if (converted == 0 || settings.SendStrSel == 0 || settings.SendStrSel == 1) {
        return std::nullopt;
    }
    // Trimmed first, so that losing mere trailing blanks is not reported as a cut.
    const std::string_view fixed = TrimRightView(settings.SendFix);
    const SjisString cut = ApplyNumberRule({fixed, settings.SendTop, settings.SendCols, false});
    // The field's room can shorten the number again after the rule has been applied, without
    // splitting a two-byte character. The result is a view into cut, which must therefore stay a
    // named variable until the message is built.
    const std::string_view written = CutAtCharBoundaryView(cut, zlo::kNumberRoom);
    if (written == fixed) {
        return std::nullopt;
    }
    return "④ 送信ナンバーの固定「" + SjisToUtf8Lossy(fixed) + "」は、先頭と桁数により「" +
           SjisToUtf8Lossy(written) + "」として書き込みました";
}

// The lines come out in the order of the tests below: first the records not converted, then what
// zLog shows differently, and the memo last.
std::vector<Utf8String> AfterRunNotes(const RunResult& run, const QsoTally& tally,
                                      std::string_view sjisMemo, LogKind kind) {
    std::vector<Utf8String> notes;
    if (run.unreadable > 0) {
        notes.push_back("HAMLOGのレコードのうち " + Count(run.unreadable) +
                        "は壊れていて読めないため、変換していません" +
                        RecordNumbers(run.unreadable, run.firstUnreadable));
    }
    if (run.missing > 0) {
        notes.push_back("HAMLOGのレコードのうち " + Count(run.missing) +
                        "は変換中にデータベースから無くなったため、変換していません" +
                        RecordNumbers(run.missing, run.firstMissing));
    }
    // Damaged records after the count are told only as part of this line. When no whole record was
    // found there, they are not mentioned.
    if (run.pastCount > 0) {
        notes.push_back("HAMLOGのレコードのうち " + Count(run.pastCount) +
                        "はデータベースのヘッダーにある件数より後にあるため、変換していません" +
                        RecordNumbers(run.pastCount, run.firstPastCount) +
                        (run.damagedPastCount > 0
                             ? "。件数より後にある壊れたレコード " + Count(run.damagedPastCount) +
                                   "は飛ばしました"
                             : std::string()) +
                        "。HAMLOGがデータベースを開いたままの可能性があります。"
                        "HAMLOGを終了してから、もう一度変換して下さい");
    }
    if (const std::optional<Utf8String> mixed = MixedTimeZonesMessage(tally)) {
        notes.push_back(*mixed);
    }
    if (tally.bandless > 0) {
        notes.push_back("周波数からバンドが決まらないQSOが " + Count(tally.bandless) + "あります" +
                        RecordNumbers(tally.bandless, tally.firstBandless) +
                        "。zLogはこれらを 10 GHz 以上のバンドとして数えます");
    }
    if (tally.cutCalls > 0) {
        notes.push_back("コールサインが 12 バイトを超えるQSOが " + Count(tally.cutCalls) +
                        "あります" + RecordNumbers(tally.cutCalls, tally.firstCutCall) +
                        "。zLogのコールサインは 12 バイトまでのため、切り詰めて書き込みました");
    }
    // Needs no test of kind, since Add raises this count only for a .ZLO.
    if (tally.zloModeFive > 0) {
        notes.push_back("モードが CW, SSB, FM, AM, RTTY 以外のQSOが " + Count(tally.zloModeFive) +
                        "あります。現在のzLogは .ZLO のこれらを FT4 と表示します。"
                        "モードを残すには .ZLOX で保存して下さい");
    }
    // A .ZLOX keeps its memo as written.
    if (kind == LogKind::Zlo && run.converted > 0) {
        AddMemoNotes(sjisMemo, notes);
    }
    return notes;
}

}  // namespace vardin
