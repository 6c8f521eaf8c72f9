/*
 * Translates the run's Japanese texts by matching them against a table of patterns. InLanguage
 * cuts a text into lines and gives each to English, which tries the rows in order; Match compares
 * one row and collects what its "{}" marks cover. English then fills those parts into the row's
 * English side, putting each part through the table first, so a cause inside an error box is
 * translated too. What no row matches passes through unchanged. The table is constant and nothing
 * is kept between calls.
 */
#include "cli/run_texts.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vardin::cli {
namespace {

// Both sides must hold the same number of "{}": English looks for one mark in the English side for
// each part Match found, and without it the part would have no place. A row also needs fixed text
// besides "{}", or its part could be the whole text again and the recursion in English would not
// end.
struct RunText {
    std::string_view japanese;  // "{}" stands for a part said in its own words
    std::string_view english;   // the parts in the same order
};

// Rows with a longer fixed end come before a row the same text would also
// match with less taken as a part.
constexpr RunText kRunTexts[] = {
    // The status line.
    {"ファイル作成エラー(1)", "file creation error (1)"},
    {"ファイル書き込みエラー", "file write error"},
    {"HAMLOGデータベースを開けません", "cannot open the HAMLOG database"},
    {"0件変換 ※該当するデータがありません", "0 QSOs converted: none matched, no file written"},
    {"{}件変換 ※zLogにて補完処理が必要です",
     "{} QSOs converted (zLog completes them when it opens the file)"},
    {"レコード番号 {} で変換を中止しました", "conversion stopped at record number {}"},
    {"変換を中止しました", "conversion cancelled"},
    {"処理中 {} / {}", "converting {} / {}"},
    // The error boxes.
    {"Pwr が選択されていません。P, L, M, H のどれかを選んで下さい",
     "no power code (Pwr) is chosen: choose P, L, M or H"},
    {"TX# は 0～15 の数字で指定して下さい", "the transmitter number (TX#) must be a number 0-15"},
    {"HAMLOGデータベースを開けません: {}（{}）", "cannot open the HAMLOG database {} ({})"},
    {"開けません", "cannot be opened"},
    {"見つかりません", "not found"},
    {"読み取りが許可されていません", "reading is not permitted"},
    {"HAMLOGのデータベースではありません", "not a HAMLOG database"},
    {"{} はHAMLOGのデータベースです。別の名前を指定して下さい",
     "{} is the HAMLOG database; give another name"},
    {"{} は拡張子が .BAK のため、バックアップファイルと区別できません。別の名前を指定して下さい",
     "{} ends in .BAK and could not be told from a backup file; give another name"},
    {"古いバックアップファイル {} を削除できません（{}）。{} は変更していません",
     "cannot remove the old backup file {} ({}); {} is unchanged"},
    {"{} をバックアップファイル {} にできません（{}）。何も変更していません",
     "cannot make {} the backup file {} ({}); nothing was changed"},
    {"{} を作成できません（{}）", "cannot create {} ({})"},
    {"{} に書き込めません（{}）", "cannot write {} ({})"},
    {"実行中に別のファイルに置き換えられました", "replaced by another file during the run"},
    {"実行中にファイルがなくなりました", "the file went missing during the run"},
    {"ファイルが大きすぎます", "file too large"},
    {"入出力エラーです", "input/output error"},
    {"変換を中止しました（{}件変換済み）", "conversion stopped ({} QSOs converted)"},
    {"書き込んだレコードについての注意:", "notes on the records written:"},
    {"変更が許可されていません", "not permitted"},
    {"読み取り専用の場所です", "read-only file system"},
    {"ディスクに空きがありません", "disk full"},
    {"同じ名前のフォルダーがあります", "a folder has that name"},
    {"フォルダーが見つかりません", "folder not found"},
    {"使用中です", "in use"},
    {"同じ名前の、通常のファイルではないもの（リンク、FIFO など）があります",
     "something that is not a regular file (a link, a FIFO...) has that name"},
    {"日付に変換できない値が渡されました", "a value that is no date was given"},
    {"時刻に変換できない値が渡されました", "a value that is no time was given"},
    // The notes.
    {"HAMLOGのレコードのうち {} 件は壊れていて読めないため、変換していません（レコード番号 {} "
     "ほか）",
     "{} HAMLOG records are damaged and could not be read, so they were not converted (record "
     "numbers {} and more)"},
    {"HAMLOGのレコードのうち {} 件は壊れていて読めないため、変換していません（レコード番号 {}）",
     "{} HAMLOG records are damaged and could not be read, so they were not converted (record "
     "numbers {})"},
    {"HAMLOGのレコードのうち {} 件は変換中にデータベースから無くなったため、変換していません"
     "（レコード番号 {} ほか）",
     "{} HAMLOG records left the database during the run, so they were not converted (record "
     "numbers {} and more)"},
    {"HAMLOGのレコードのうち {} 件は変換中にデータベースから無くなったため、変換していません"
     "（レコード番号 {}）",
     "{} HAMLOG records left the database during the run, so they were not converted (record "
     "numbers {})"},
    {"変換したQSOには UTC の時刻が {} 件、日本時間の時刻が {} 件あります。"
     "zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます",
     "the QSOs converted hold {} times in UTC and {} in Japan time; zLog shows the times as they "
     "are, so one group looks 9 hours off"},
    {"周波数からバンドが決まらないQSOが {} 件あります。zLogはこれらを 10 GHz "
     "以上のバンドとして数えます",
     "{} QSOs have a frequency that names no band; zLog counts them in its 10 GHz & up band"},
    {"モードが CW, SSB, FM, AM, RTTY 以外のQSOが {} 件あります。現在のzLogは .ZLO のこれらを FT4 "
     "と表示します。モードを残すには .ZLOX で保存して下さい",
     "{} QSOs have a mode other than CW, SSB, FM, AM and RTTY; current zLog shows them in a .ZLO "
     "as FT4; save as .ZLOX to keep the mode"},
    {"メモの「*」により、zLogではQSOが強制入力 (forced) になります",
     "the \"*\" in the memo makes zLog enter the QSOs as forced"},
    {"メモの「{}」は、zLogでは「{}」が周波数になり、メモから消えます",
     "zLog reads \"{}\" of the memo as the frequency \"{}\" and drops it from the memo"},
    {"メモの「{}」は、zLogではメモから消え、{}の印になります",
     "zLog drops \"{}\" from the memo and marks the QSOs: {}"},
    {"QSL要", "QSL wanted"},
    {"QSL不要", "no QSL"},
    {"重複 (DUPE)", "duplicate (DUPE)"},
    {"自コールサインが初期値の「MY CALL」のままです。ヘッダーにはそのまま書き込みました",
     "your own call sign is still the first-start \"MY CALL\"; it went into the header as it is"},
    {"HAMLOGのレコードのうち {} 件はデータベースのヘッダーにある件数より後にあるため、変換して"
     "いません（レコード番号 {}）。HAMLOGがデータベースを開いたままの可能性があります。HAMLOGを"
     "終了してから、もう一度変換して下さい",
     "{} HAMLOG records lie past the count the database's header declares, so they were not "
     "converted (record numbers {}); HAMLOG may still have the database open: close HAMLOG, then "
     "convert again"},
    {"HAMLOGのレコードのうち {} 件はデータベースのヘッダーにある件数より後にあるため、変換して"
     "いません（レコード番号 {}）。件数より後にある壊れたレコード {} 件は飛ばしました。HAMLOGが"
     "データベースを開いたままの可能性があります。HAMLOGを終了してから、もう一度変換して下さい",
     "{} HAMLOG records lie past the count the database's header declares, so they were not "
     "converted (record numbers {}); {} damaged records past the count were passed over; HAMLOG "
     "may still have the database open: close HAMLOG, then convert again"},
    {"変換したQSOには UTC の時刻が {} 件、日本時間の時刻が {} 件あります（{}レコード番号 {}）。"
     "zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます",
     "the QSOs converted hold {} times in UTC and {} in Japan time ({}record numbers {}); zLog "
     "shows the times as they are, so one group looks 9 hours off"},
    {"周波数からバンドが決まらないQSOが {} 件あります（レコード番号 {}）。zLogはこれらを 10 GHz "
     "以上のバンドとして数えます",
     "{} QSOs have a frequency that names no band (record numbers {}); zLog counts them in its "
     "10 GHz & up band"},
    {"コールサインが 12 バイトを超えるQSOが {} 件あります（レコード番号 {}）。zLogのコールサインは "
     "12 バイトまでのため、切り詰めて書き込みました",
     "{} QSOs have a call sign longer than 12 bytes (record numbers {}); zLog keeps 12 bytes of a "
     "call sign, so they were written cut"},
    {"④ 送信ナンバーの固定「{}」は、先頭と桁数により「{}」として書き込みました",
     "the fixed sent number \"{}\" was written as \"{}\", cut by its first column and number "
     "of columns"},
    {"通常のファイルではありません: not a regular file", "not a regular file"},
    // A settings set's name that is refused.
    {"設定セットの名前がありません", "the settings set has no name"},
    {"設定セットの名前に制御文字（NUL、改行、タブなど）は使えません",
     "a settings set's name cannot hold control characters (NUL, line breaks, tabs...)"},
    {"設定セットの名前に「{}」は使えません（ファイル名に使えない文字 / \\ < > : \" | ? *）",
     "a settings set's name cannot hold \"{}\" (file names cannot hold / \\ < > : \" | ? *)"},
    {"設定セットの名前をShift-JISで表せません",
     "a settings set's name must have an exact Shift-JIS form"},
    {"設定セットの名前の「{}」はShift-JISで表せません",
     "\"{}\" of the settings set's name has no Shift-JIS form"},
    {"設定セットの名前の末尾に「.」や空白は使えません",
     "a settings set's name cannot end in \".\" or a blank"},
    {"設定セットの名前が長すぎます（Shift-JISとUTF-8でそれぞれ {} バイトまで）",
     "the settings set's name is too long (at most {} bytes in Shift-JIS and in UTF-8 alike)"},
    // Parts of the texts above.
    {"UTC の", "UTC "},
    {"日本時間の", "Japan time "},
    {"{} ほか", "{} and more"},
};

constexpr std::string_view kPart = "{}";

// The parts of `text` where `pattern` has "{}", each as long as it can be
// while the rest still matches; nullopt when the text does not match.
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string_view>& parts) {
    const std::size_t part = pattern.find(kPart);
    // With no mark left the whole remaining text must be equal, which binds a pattern to the end
    // of the text as well as to its start.
    if (part == std::string_view::npos) {
        return pattern == text;
    }
    // A text shorter than the fixed start gives a shorter piece and fails here, so the
    // substr(part) below cannot start past the end and throw.
    if (text.substr(0, part) != pattern.substr(0, part)) {
        return false;
    }
    const std::string_view rest = pattern.substr(part + kPart.size());
    const std::string_view after = text.substr(part);
    // Lengths are bytes, tried from all of `after` down to 0; starting one higher lets the
    // unsigned counter be tested before it is lowered. For "処理中 5 / 10" against "処理中 {} / {}",
    // `after` is "5 / 10": lengths 6 to 2 fail because what follows does not start with " / ", and
    // length 1 leaves " / 10", so the parts are "5" and "10".
    for (std::size_t length = after.size() + 1; length-- > 0;) {
        // The part goes in before the rest is matched, which keeps the parts in text order. It is
        // a view, valid only as long as the text behind it.
        parts.push_back(after.substr(0, length));
        if (Match(rest, after.substr(length), parts)) {
            return true;
        }
        // A failed try takes its part back, and the inner calls have done the same with theirs, so
        // `parts` is as it was on entry when the result is false.
        parts.pop_back();
    }
    return false;
}

// The first row that matches decides, which is why the order of the table matters. With nullopt
// the caller falls back to the text as it came; an empty text gives nullopt too, as each row has
// some fixed text.
std::optional<Utf8String> English(std::string_view text) {
    for (const RunText& row : kRunTexts) {
        std::vector<std::string_view> parts;
        if (!Match(row.japanese, text, parts)) {
            continue;
        }
        Utf8String english;
        std::string_view pattern = row.english;
        for (const std::string_view part : parts) {
            // `pattern` shrinks from the front, so each search finds the next unused mark.
            // "HAMLOGデータベースを開けません: /a/b（見つかりません）" yields the parts "/a/b" and "見つかりません"; the first
            // has no row and stays, the second becomes "not found", giving "cannot open the HAMLOG
            // database /a/b (not found)".
            const std::size_t at = pattern.find(kPart);
            english += pattern.substr(0, at);
            // A part may itself be one of the run's texts (a cause).
            english += English(part).value_or(Utf8String(part));
            pattern.remove_prefix(at + kPart.size());
        }
        // What is left is the fixed text after the last mark, or the whole English side when the
        // row has no mark.
        return english + Utf8String(pattern);
    }
    return std::nullopt;
}

}  // namespace

Utf8String InLanguage(Language language, const Utf8String& runText) {
    if (language == Language::Japanese) {
        return runText;
    }
    // An error box may carry the notes of the records written, a line each.
    Utf8String english;
    std::string_view rest = runText;
    // Rows match whole texts, so lines joined by breaks must be looked up one at a time. Each
    // break is put back, and an empty line, as between an error and its notes, finds no row and
    // stays empty.
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        const std::string_view line = rest.substr(0, end);
        english += English(line).value_or(Utf8String(line)) + "\n";
        rest.remove_prefix(end + 1);
    }
    // The last line has no break after it; a text without breaks is handled here alone, and after
    // a final break there is nothing left to add.
    return english + English(rest).value_or(Utf8String(rest));
}

}  // namespace vardin::cli
