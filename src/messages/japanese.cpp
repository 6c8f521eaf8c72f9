/*
 * Turns the program's messages, error causes, help entries and skip reasons into Japanese UTF-8
 * text. The central function switches on a message's kind and fits its counts, paths, texts, names
 * and record numbers into one sentence; the meaning of those fields therefore changes from kind to
 * kind. Causes are worded first, by way of the errno table, and placed in the sentence in brackets
 * or after a colon. The functions for several messages, for error boxes and for exceptions build
 * on that central one. No state is kept between calls: each result depends on the arguments alone.
 */
#include "messages/japanese.h"

#include <cerrno>
#include <string>

#include "formats/conversion_settings.h"

namespace vardin {
namespace {

// Plain decimal digits without grouping, so 1234567 stays "1234567". It returns a std::string
// rather than a character pointer, which is what lets the sentences below be chained with + around
// string literals.
std::string N(std::int64_t number) {
    return std::to_string(number);
}

// "（レコード番号 3, 9, 12 ほか）": the numbers named, and whether there are more;
// `group` names whose numbers they are ("日本時間の").
Utf8String RecordNumbers(const Message& m, std::int64_t count, std::string_view group) {
    // An empty group leaves the bare label. With the group "UTC の" and the records 4 and 8 the
    // text opens "（UTC のレコード番号 4, 8".
    Utf8String text = "（" + Utf8String(group) + "レコード番号 ";
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        text += (i > 0 ? ", " : "") + N(m.records[i]);
    }
    // The message may name fewer records than were counted. With three records named and a count
    // of 5 the list ends in " ほか"; with a count of 3 it doesn't. The cast keeps the comparison
    // between two signed 64-bit values.
    if (count > static_cast<std::int64_t>(m.records.size())) {
        text += " ほか";
    }
    return text + "）";
}

// For the kinds where m.count counts the same records that m.records names. The mixed-time
// messages can't use it, since the group they name may be the one counted in m.other.
Utf8String RecordNumbers(const Message& m) {
    return RecordNumbers(m, m.count, {});
}

// The clause shared by the unreadable, missing and past-the-count records. It ends without a full
// stop because the record numbers follow it directly. A tense other than Done gets the words for a
// conversion still to come.
Utf8String NotConverted(Tense tense) {
    return tense == Tense::Done ? "変換していません" : "変換されません";
}

// `named`: the count of the group whose records are named.
Utf8String MixedTimes(const Message& m, Tense tense, std::int64_t named, std::string_view group) {
    // Both counts are printed whichever group is named; `named` decides just whether " ほか"
    // follows. With 120 UTC times, 2 Japanese ones and the records 7 and 31 named, the caller must
    // pass 2: passing 120 would claim that more Japanese times exist. The Utf8String around the
    // first choice is needed because both arms are character pointers, and a pointer can't be
    // added to the literal after it.
    return Utf8String(tense == Tense::Done ? "変換した" : "変換される") + "QSOには UTC の時刻が " +
           N(m.count) + " 件、日本時間の時刻が " + N(m.other) + " 件あります" +
           RecordNumbers(m, named, group) +
           "。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます";
}

// A text format by its --format word.
Utf8String FormatName(std::string_view option) {
    // Matches the option words exactly, case included. A word outside the three comes back
    // unchanged, so a format without a name here still shows up in the sentence. The arms are
    // wrapped in Utf8String to give the nested choices one common type.
    return option == "jarl"       ? Utf8String("JARL電子ログ")
           : option == "cabrillo" ? Utf8String("Cabrillo")
           : option == "adif"     ? Utf8String("ADIF")
                                  : Utf8String(option);
}

Utf8String ZoneName(std::string_view zone) {
    // "JST" is the one zone put into Japanese; another word, such as "UTC", appears in the
    // sentence as it was passed.
    return zone == "JST" ? Utf8String("日本時間") : Utf8String(zone);
}

// The mixed times of a text format: each is written by its own mark.
Utf8String MixedTimesText(const Message& m, Tense tense, std::int64_t named,
                          std::string_view group) {
    // Opens like MixedTimes but ends differently: here the times are converted to one zone, given
    // in m.otherText, instead of being shown as they stand. With m.text "cabrillo", m.otherText
    // "UTC" and Tense::Done the second sentence starts "Cabrilloにはそれぞれの印のとおりにUTCに直して書き込みました". The
    // closing request to check the marks matters because the conversion relies on them.
    return Utf8String(tense == Tense::Done ? "変換した" : "変換される") + "QSOには UTC の時刻が " +
           N(m.count) + " 件、日本時間の時刻が " + N(m.other) + " 件あります" +
           RecordNumbers(m, named, group) + "。" + FormatName(m.text) +
           "にはそれぞれの印のとおりに" + ZoneName(m.otherText) + "に直して" +
           (tense == Tense::Done ? "書き込みました" : "書き込まれます") +
           "。印が正しいかHAMLOGで確かめて下さい";
}

// Tags joined for a summary note.
Utf8String Tags(const std::vector<Utf8String>& tags) {
    Utf8String text;
    for (const Utf8String& tag : tags) {
        // The separator goes in once something has been written, so it stands neither before the
        // first tag nor after the last. An empty list gives an empty text. The test looks at the
        // text and not at the position, so an empty first tag gets no separator after it.
        text += (text.empty() ? "" : "、") + tag;
    }
    return text;
}

Utf8String MemoMark(std::string_view mark, std::string_view meaning) {
    // One frame for the memo marks that zLog takes out of the memo and turns into a mark of its
    // own. MemoForced and MemoFrequency have sentences of their own because their effect is not
    // such a mark.
    return "メモの「" + Utf8String(mark) + "」は、zLogではメモから消え、" + Utf8String(meaning) +
           "の印になります";
}

// The names joined: `between` between two, `last` before the last.
Utf8String Listed(const std::vector<Utf8String>& names, std::string_view between,
                  std::string_view last) {
    Utf8String text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // The last position is tested first, so two names are joined by `last` alone. The
            // names zlo, zlox and adif with ", " and " か " give "zlo, zlox か adif"; a single name
            // stands alone, and an empty list gives an empty text. The separator depends on the
            // position, so an empty name keeps its place in the list.
            text += Utf8String(i + 1 == names.size() ? last : between);
        }
        text += names[i];
    }
    return text;
}

}  // namespace

// Words an errno value for a file that was to be created, written or moved; JapaneseCause uses it
// for the kinds that carry a system error. Case labels must differ in value, so an errno name that
// the platform defines as an alias of one listed here can't be added.
Utf8String FileErrorReason(int error) {
    switch (error) {
        // The words speak of a refused change. A refusal to read therefore has to be worded
        // elsewhere, as JapaneseCause does for ReadRefused and DatabaseNotReadable, and as
        // Japanese does for SettingsNotRead.
        case EACCES:
        case EPERM:
            return "変更が許可されていません";
        case EROFS:
            return "読み取り専用の場所です";
        case ENOSPC:
        case EDQUOT:
            return "ディスクに空きがありません";
        case EFBIG:
            return "ファイルが大きすぎます";
        case EISDIR:
            return "同じ名前のフォルダーがあります";
        // Creating a file fails with ENOENT when a folder on its path doesn't exist, and with
        // ENOTDIR when a part of the path is no folder, so both are put down to the folder. A file
        // that is itself absent has its own cause kinds, FileNotFound and FileMissing.
        case ENOENT:
        case ENOTDIR:
            return "フォルダーが見つかりません";
        case EBUSY:
        case ETXTBSY:
            return "使用中です";
        case EIO:
            return "入出力エラーです";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        case ELOOP:
            return "シンボリックリンクの階層が深すぎます";
        case EEXIST:
            return "同じ名前のものが既にあります";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case EXDEV:
            return "別のファイルシステムへは移せません";
        case ENOMEM:
            return "メモリが足りません";
        default:
            // The C library's own words are English: the number says which.
            return "システムエラー（番号 " + N(error) + "）";
    }
}

// cause.code is read for Errno, SystemErrno and StandardOutput; the other kinds are complete in
// themselves. None gives an empty text, so a caller that puts brackets around the result has to
// test for None first if it may occur.
Utf8String JapaneseCause(const Cause& cause) {
    switch (cause.kind) {
        case CauseKind::None:
            return "";
        case CauseKind::Errno:
            return FileErrorReason(cause.code);
        case CauseKind::ReplacedDuringRun:
            return "実行中に別のファイルに置き換えられました";
        case CauseKind::VanishedDuringRun:
            return "実行中にファイルがなくなりました";
        case CauseKind::NotRegularFileHasName:
            return "同じ名前の、通常のファイルではないもの（リンク、FIFO など）があります";
        case CauseKind::DatabaseNotFound:
            return "見つかりません";
        case CauseKind::DatabaseNotReadable:
            return "読み取りが許可されていません";
        case CauseKind::DatabaseNotATable:
            return "HAMLOGのデータベースではありません";
        case CauseKind::DatabaseNotRegularFile:
            return "通常のファイルではありません";
        case CauseKind::DatabaseLayoutMismatch:
            return "フィールドの幅の合計がレコードの長さと合わない、壊れたデータベースです";
        case CauseKind::DatabaseRefused:
            return "開けません";
        case CauseKind::FileNotFound:
        case CauseKind::FileMissing:
            return "見つかりません";
        case CauseKind::ReadRefused:
            return "読み取りが許可されていません";
        case CauseKind::Unreadable:
            return "読み取れません";
        case CauseKind::SystemErrno:
            return FileErrorReason(cause.code);
        case CauseKind::StandardOutput:
            // FileErrorReason has no words for EBADF and would show its number. For standard
            // output the code means that the stream's descriptor is not open, which can be said
            // plainly.
            return cause.code == EBADF ? Utf8String("標準出力が閉じられています")
                                       : FileErrorReason(cause.code);
        case CauseKind::NotRegularFile:
            return "通常のファイルではありません";
        case CauseKind::FileTooLarge:
            return "ファイルが大きすぎます";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators points at a
    // new cause kind without words. This return serves a value outside the enumerators.
    return "";
}

// Words one message. The tense matters to the kinds that serve both a finished run and a preview:
// Done says what was written, another tense says what will be. Before reusing a field, look at the
// case concerned: m.count may be a number of QSOs, a record number, a line number, a limit or a
// signal.
Utf8String Japanese(const Message& m, Tense tense) {
    // Built before the switch for use by many cases, with full-width brackets included. For a
    // cause of None it is just "（）", so SettingsNotWritten and ElogPageNotOpened test the kind
    // before appending it, while the other cases that append it expect a real cause. Sentences
    // that want a colon or ASCII brackets call JapaneseCause themselves.
    const Utf8String cause = "（" + JapaneseCause(m.cause) + "）";
    switch (m.kind) {
        case MessageKind::Progress:
            return "処理中 " + N(m.count) + " / " + N(m.other);
        case MessageKind::Converted:
            return N(m.count) + "件変換 ※zLogにて補完処理が必要です";
        case MessageKind::ConvertedWhole:
            return N(m.count) + "件書き出し";
        case MessageKind::NothingConverted:
            return "0件変換 ※該当するデータがありません";
        case MessageKind::OverwriteDeclined:
            return "変換を中止しました";
        case MessageKind::CreateFailed:
            return "ファイル作成エラー(1)";
        case MessageKind::WriteFailed:
            return "ファイル書き込みエラー";
        case MessageKind::DatabaseNotOpenedShort:
            return "HAMLOGデータベースを開けません";
        case MessageKind::StoppedBetweenRecords:
            return "変換を中止しました（" + N(m.count) + "件変換済み）";
        // Here m.count is the number of the record at which the run stopped. In
        // StoppedBetweenRecords above it is how many records had been converted, so the two can't
        // be swapped.
        case MessageKind::StoppedOnRecord:
            return "レコード番号 " + N(m.count) + " で変換を中止しました";
        case MessageKind::PowerNotChosen:
            return "Pwr が選択されていません。P, L, M, H のどれかを選んで下さい";
        // m.count is the highest number allowed, not an amount; the lower end of the range, 0, is
        // part of the words.
        case MessageKind::TxNumberOutOfRange:
            return "TX# は 0～" + N(m.count) + " の数字で指定して下さい";
        case MessageKind::DatabaseNotOpened:
            return "HAMLOGデータベースを開けません: " + m.path + cause;
        case MessageKind::OutputIsDatabase:
            return m.path + " はHAMLOGのデータベースです。別の名前を指定して下さい";
        case MessageKind::OutputIsSettingsFile:
            return m.path + " はVARDINの設定ファイルです。別の名前を指定して下さい";
        case MessageKind::OutputIsSettingsSet:
            return m.path + " はVARDINの設定セットのファイルです。別の名前を指定して下さい";
        case MessageKind::OutputIsDatabaseName:
            return m.path +
                   " はHAMLOGのデータベースがあるフォルダーで、データベースと同じ名前です"
                   "（大文字と小文字は区別されません）。別の名前を指定して下さい";
        case MessageKind::OutputIsBackupName:
            return m.path +
                   " は拡張子が .BAK "
                   "のため、バックアップファイルと区別できません。別の名前を指定して下さい";
        // m.path is the output file and m.otherPath its backup. The sentence ends by saying that
        // the output file is unchanged, so this kind fits a failure that comes before that file is
        // touched. The same holds for CannotMakeBackup below, which says that nothing at all was
        // changed.
        case MessageKind::CannotSetOldBackupAside:
            return "古いバックアップファイル " + m.otherPath + " を削除できません" + cause + "。" +
                   m.path + " は変更していません";
        case MessageKind::CannotMakeBackup:
            return m.path + " をバックアップファイル " + m.otherPath + " にできません" + cause +
                   "。何も変更していません";
        case MessageKind::CannotCreate:
            return m.path + " を作成できません" + cause;
        case MessageKind::CannotWrite:
            return m.path + " に書き込めません" + cause;
        case MessageKind::BadDate:
            return "日付に変換できない値が渡されました";
        case MessageKind::BadTime:
            return "時刻に変換できない値が渡されました";
        case MessageKind::NotesOfWrittenHeading:
            return "書き込んだレコードについての注意:";
        case MessageKind::SettingsNotRead: {
            // Only read: a refusal is one to read it. Short enough for the
            // status line.
            const bool refused = m.cause.kind == CauseKind::Errno &&
                                 (m.cause.code == EACCES || m.cause.code == EPERM);
            // The first three arms work the reason into the sentence, and only the last one
            // appends the cause's own words after a colon. With EACCES on VARDIN.ini the text is
            // "VARDIN.ini の読み取りが許可されていません（保存は変更後）". The kind is tested together with the code
            // because a code means an errno only for some kinds of cause.
            return m.path +
                   (refused ? Utf8String(" の読み取りが許可されていません")
                    : m.cause.kind == CauseKind::NotRegularFile
                        ? Utf8String(" は通常のファイルではありません")
                    : m.cause.kind == CauseKind::FileTooLarge
                        ? Utf8String(" が大きすぎて読めません")
                        : " が読めません: " + JapaneseCause(m.cause)) +
                   "（保存は変更後）";
        }
        case MessageKind::SettingsNotWritten:
            return m.path + " に書き込めません" +
                   (m.cause.kind == CauseKind::None ? Utf8String() : cause);
        case MessageKind::RecentFoldersNotWritten:
            return "使ったHAMLOGフォルダーの一覧 " + m.path + " に書き込めません" + cause;
        case MessageKind::UnreadableRecords:
            return "HAMLOGのレコードのうち " + N(m.count) + " 件は壊れていて読めないため、" +
                   NotConverted(tense) + RecordNumbers(m);
        case MessageKind::MissingRecords:
            return "HAMLOGのレコードのうち " + N(m.count) +
                   " 件は変換中にデータベースから無くなったため、" + NotConverted(tense) +
                   RecordNumbers(m);
        // m.count and m.other are separate groups: m.count holds the records lying past the
        // header's count, and m.other the damaged ones there that were skipped. The record numbers
        // belong to the first group, since RecordNumbers compares them with m.count. With m.other
        // at 0 the sentence about damaged records is left out.
        case MessageKind::RecordsPastCount:
            return "HAMLOGのレコードのうち " + N(m.count) +
                   " 件はデータベースのヘッダーにある件数より後にあるため、" + NotConverted(tense) +
                   RecordNumbers(m) +
                   (m.other > 0
                        ? "。件数より後にある壊れたレコード " + N(m.other) + " 件は飛ばしました"
                        : Utf8String()) +
                   "。HAMLOGがデータベースを開いたままの可能性があります。"
                   "HAMLOGを終了してから、もう一度変換して下さい";
        // m.other is the count in the header and m.count what the file holds, so m.other must be
        // the larger one. A header of 500 and a file of 480 give a remainder of 20. Just the first
        // entry of m.records is used: it is the record that breaks off partway, and an empty list
        // leaves that remark out.
        case MessageKind::TableCutShort:
            return "データベースのヘッダーにはレコードが " + N(m.other) +
                   " 件とありますが、ファイルには " + N(m.count) + " 件しかありません" +
                   (m.records.empty()
                        ? Utf8String()
                        : "（レコード番号 " + N(m.records.front()) + " は途中で切れています）") +
                   "。残りの " + N(m.other - m.count) + " 件は" +
                   (tense == Tense::Done ? "変換できませんでした" : "変換できません") +
                   "。途中で切れたコピーかもしれません。元のデータベースから変換して下さい";
        // The two kinds differ in which group m.records names. The matching count and label must
        // be passed together: m.count with "UTC の" here, m.other with "日本時間の" in the next case.
        case MessageKind::MixedTimesNamingUtc:
            return MixedTimes(m, tense, m.count, "UTC の");
        case MessageKind::MixedTimesNamingJapan:
            return MixedTimes(m, tense, m.other, "日本時間の");
        // m.other is not a count here but the zLog version the file is meant for. kZlog3 and
        // kZlog2 each get the band that version shows; another value means that the version is
        // open, and the sentence describes both.
        case MessageKind::BandlessQsos:
            return "周波数からバンドが決まらないQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) +
                   (m.other == kZlog3 ? "。zLog 3 はこれらを 10.1 GHz のバンドとして数えます"
                    : m.other == kZlog2 ? "。zLogはこれらを 10 GHz 以上のバンドとして数えます"
                                        : "。zLog 2 はこれらを 10 GHz 以上、zLog 3 は 10.1 GHz "
                                          "のバンドとして数えます");
        case MessageKind::MixedTimesTextNamingUtc:
            return MixedTimesText(m, tense, m.count, "UTC の");
        case MessageKind::MixedTimesTextNamingJapan:
            return MixedTimesText(m, tense, m.other, "日本時間の");
        case MessageKind::BandlessQsosText: {
            // What stands where the band would: the e-log's band column and
            // Cabrillo's frequency must hold something, ADIF leaves BAND out.
            const Utf8String written = m.text == "jarl" ? "バンドの欄にHAMLOGの周波数のまま"
                                       : m.text == "cabrillo"
                                           ? "バンドを付けず周波数（kHz、数でなければ 0）で"
                                           : "BANDを付けず周波数（数であればFREQ）だけを";
            // The words for the band's place were chosen by the raw format word in m.text, where
            // anything but "jarl" and "cabrillo" gets the ADIF wording. FormatName supplies the
            // display name separately, so a new text format needs an arm in both places. The
            // remark about JARL's check is added for the e-log alone.
            return "周波数からバンドが決まらないQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) + "。" + FormatName(m.text) + "には" + written +
                   (tense == Tense::Done ? "書き込みました" : "書き込まれます") +
                   "。得点は 0 です" +
                   (m.text == "jarl"
                        ? Utf8String("。JARLのチェックはバンドのない行を受け付けません")
                        : Utf8String()) +
                   "。HAMLOGで周波数を確かめて下さい";
        }
        // m.other is the length limit in bytes and m.count the number of QSOs over it. The limit
        // appears twice: once to say which calls are too long, once to say what zLog can hold.
        case MessageKind::CutCalls:
            return "コールサインが " + N(m.other) + " バイトを超えるQSOが " + N(m.count) +
                   " 件あります" + RecordNumbers(m) + "。zLogのコールサインは " + N(m.other) +
                   " バイトまでのため、切り詰めて" +
                   (tense == Tense::Done ? "書き込みました" : "書き込まれます");
        case MessageKind::ZloOtherModes:
            return "モードが CW, SSB, FM, AM, RTTY 以外のQSOが " + N(m.count) +
                   " 件あります。現在のzLogは .ZLO のこれらを FT4 と表示します。"
                   "モードを残すには .ZLOX で保存して下さい";
        case MessageKind::MemoFrequency:
            return "メモの「" + m.text + "」は、zLogでは「" + m.otherText +
                   "」が周波数になり、メモから消えます";
        case MessageKind::MemoForced:
            return "メモの「*」により、zLogではQSOが強制入力 (forced) になります";
        case MessageKind::MemoQslWanted:
            return MemoMark("PSE QSL", "QSL要");
        case MessageKind::MemoNoQsl:
            return MemoMark("NO QSL", "QSL不要");
        case MessageKind::MemoDupe:
            return MemoMark("-DUPE-", "重複 (DUPE)");
        // An empty m.text stands for a zLog file, where the call goes into the header; otherwise
        // m.text is a text format's option word and the sentence names that format.
        case MessageKind::PlaceholderCall:
            return Utf8String("自コールサインが初期値の「MY CALL」のままです。") +
                   (m.text.empty() ? Utf8String("ヘッダー") : FormatName(m.text)) + "にはそのまま" +
                   (tense == Tense::Done ? "書き込みました" : "書き込まれます");
        // m.text is the fixed number as entered and m.otherText what is left of it after the start
        // position and the digit count have been applied. Showing both lets the user see what was
        // cut.
        case MessageKind::CutFixedSent:
            return "④ 送信ナンバーの固定「" + m.text + "」は、先頭と桁数により「" + m.otherText +
                   "」として" + (tense == Tense::Done ? "書き込みました" : "書き込まれます");
        // m.other is the transmitter number that these QSOs keep because no valid one could be cut
        // from their remarks. m.count is the number of such QSOs.
        case MessageKind::BadSeries:
            return "送信機番号の切り出しが送信機番号 (0～15、TXn、TX#n) にならないQSOが " +
                   N(m.count) + " 件あります" + RecordNumbers(m) + "。これらは送信機番号 " +
                   N(m.other) + " のままです";
        case MessageKind::ZlogVersionsDiffer:
            return "zLog 2 と zLog 3 とで書き込む値が違うQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) +
                   "。10.4 GHz から 248 GHz のバンドと DV は zLog 3 だけが読めます。"
                   "ファイルを読むzLogを選んで下さい";
        case MessageKind::ZlogVersionQuestion:
            return "このファイルを読むのは zLog 2 と zLog 3 のどちらですか？"
                   "答えは設定に保存されます";
        // Unlike ZlogVersionQuestion, this one asks for no answer but names the option to give. It
        // also states that nothing has been written, so it belongs to a run that stops before
        // touching the output.
        case MessageKind::ZlogVersionNotGiven:
            return "zLog 2 と zLog 3 とで書き込む値が違うQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) +
                   "。ファイルを読むzLogを --zlog 2 か --zlog 3 で指定して下さい。"
                   "何も書き込んでいません";
        case MessageKind::DupeQsos:
            // The list is built in place because RecordNumbers would label the figures "レコード番号",
            // while these are given as plain "番号". The rule for " ほか" is the same: it appears when
            // m.count is larger than the number of entries named. The lambda keeps the loop inside
            // the one return expression.
            return "zLogで重複となるQSO " + N(m.count) + " 件（番号 " +
                   [&m] {
                       Utf8String numbers;
                       for (std::size_t i = 0; i < m.records.size(); ++i) {
                           numbers += (i > 0 ? ", " : "") + N(m.records[i]);
                       }
                       return numbers;
                   }() +
                   (m.count > static_cast<std::int64_t>(m.records.size()) ? " ほか" : "") + "）";
        // The Problem kinds are short phrases about a single QSO, without a full stop. Here and in
        // ProblemOtherMode m.count is the number of the earlier QSO that this one repeats; in
        // ProblemCutCall it is the byte limit.
        case MessageKind::ProblemDupe:
            return "重複（最初は番号 " + N(m.count) + "）";
        case MessageKind::ProblemOtherMode:
            return "別モードで交信済み（番号 " + N(m.count) + "）";
        case MessageKind::ProblemCutCall:
            return "コールサインを " + N(m.count) + " バイトに切り詰め";
        case MessageKind::ProblemNoBand:
            return "バンドなし（zLogでの表示: " + m.text + "）";
        case MessageKind::ProblemNoBandText:
            return "バンドなし（" + FormatName(m.text) + "にはHAMLOGの周波数のまま、得点 0）";
        case MessageKind::ProblemZlogsDiffer:
            return "zLog 3 では " + m.text;
        // m.count is how many names had been read when the search stopped. m.other counts further
        // prefixes whose search was cut as well, and at 0 the bracket about them is dropped.
        case MessageKind::FolderSearchCut:
            return m.path + " の探索は " + N(m.count) + " 個の名前を読んだところで打ち切りました" +
                   (m.other > 0 ? "（ほか " + N(m.other) + " 個のプレフィックスも）"
                                : Utf8String()) +
                   "。見つからなかったHAMLOGのフォルダーがあるかもしれません";
        // m.text lists the places searched, and m.otherText may hold a further sentence, already
        // worded, that goes at the end. The full stop before it is added here, so it should not
        // start with one.
        case MessageKind::NoFolderFound:
            return m.path +
                   " に Hamlog.hdb がなく、WineプレフィックスにもHAMLOGのフォルダーは"
                   "見つかりません（探した場所: " +
                   m.text + "）。--hamlog でフォルダーを指定して下さい" +
                   (m.otherText.empty() ? Utf8String() : "。" + m.otherText);
        case MessageKind::FolderNotUsable:
            return m.path +
                   " はHAMLOGのフォルダーですが、名前をShift-JISで正確に表せないため使えません";
        // The contest notes share one frame: the number of QSOs, the records concerned and, where
        // it applies, the effect on the score. That effect is fixed text. A change to how such
        // QSOs are scored must be carried over here by hand, or the note will contradict the
        // score.
        case MessageKind::ContestSentNumberBad:
            return "送信ナンバーが空か、そのバンドのナンバーでないQSOが " + N(m.count) +
                   " 件あります" + RecordNumbers(m);
        case MessageKind::ContestRcvdNumberUnknown:
            return "受信ナンバーがリストにないQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) + "。得点に数えません。HAMLOGで確かめて下さい";
        case MessageKind::ContestRcvdLeadingZero:
            return "受信ナンバーの先頭の 0 が抜けているらしいQSOが " + N(m.count) +
                   " 件あります（「2M」は「02M」）" + RecordNumbers(m) +
                   "。得点に数えません。HAMLOGで確かめて下さい";
        case MessageKind::ContestPowerLetterBad:
            return "パワーコードがないか、このコンテストにないQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m);
        case MessageKind::ContestOutsidePeriod:
            return "コンテストの期間外のQSOが " + N(m.count) + " 件あります" + RecordNumbers(m) +
                   "。ログに残し、得点は 0 です";
        case MessageKind::ContestNotInContest:
            return "コンテストにないバンドかモードのQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) + "。ログに残し、得点は 0 です";
        case MessageKind::ContestCrossMode:
            return "クロスモード（一方が電信、一方が電話）のQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) + "。禁止されているため得点は 0 です";
        case MessageKind::ContestDuplicates:
            return "重複QSO（同じ局・同じバンド）が " + N(m.count) + " 件あります" +
                   RecordNumbers(m) + "。ログに残し、得点は 0 です";
        case MessageKind::ContestOutsideCategory:
            return "参加部門外のQSOが " + N(m.count) + " 件あります" + RecordNumbers(m) +
                   "。ログに残し、得点は 0 です";
        case MessageKind::ContestCategoryPower:
            return "送信したパワーコードが参加部門の出力を超えるQSOが " + N(m.count) +
                   " 件あります" + RecordNumbers(m);
        case MessageKind::ContestNeedsPhone:
            return "電信電話部門ですが、得点になる電話のQSOがありません";
        // m.count is how many different transmitter numbers the QSOs hold and m.text lists them.
        // The sentence says that this is not 2, so the kind fits one transmitter as well as three
        // or more.
        case MessageKind::ContestTwoTransmitters:
            return "2波の参加部門ですが、QSOの送信機番号は " + N(m.count) + " 種類（" + m.text +
                   "）で、2 種類ではありません。送信機番号の切り出し（サマリーの画面、--series）"
                   "で各QSOの送信機を指定してください";
        case MessageKind::ContestTenMinuteRule:
            return "2波の10分間ルールに反するQSO（送信機がバンドを変えて10分たたないうちに"
                   "別のバンドで交信）が " +
                   N(m.count) + " 件あります" + RecordNumbers(m) +
                   "。ログに残し、得点もマルチも 0 です。その送信機は元のバンドにいるものとして"
                   "数えます";
        case MessageKind::ContestRcvdPowerImplausible:
            return "受信したパワーコードが、そのバンドで免許される出力を超えるQSOが " + N(m.count) +
                   " 件あります" + RecordNumbers(m) +
                   "。得点はそのまま数えます。HAMLOGで確かめて下さい";
        case MessageKind::ContestSentNumberChanged:
            return "送信ナンバーが最初に送ったものと違うQSOが " + N(m.count) + " 件あります" +
                   RecordNumbers(m) +
                   "。送信ナンバーはコンテスト中に変えられません（シングルオペが移れるのは"
                   "最初のマルチの中だけで、ナンバーは変わりません）";
        case MessageKind::ContestNotFound:
            return "コンテスト「" + m.text + "」のファイルが見つかりません";
        // m.count is a line number, with 0 meaning that the fault has no line. A count of 12 puts
        // " の 12 行目" between the path and "が正しくありません"; with 0 the path is followed by that phrase
        // directly.
        case MessageKind::ContestFileWrong:
            return "コンテストのファイル " + m.path +
                   (m.count > 0 ? " の " + N(m.count) + " 行目" : Utf8String()) +
                   "が正しくありません（" + m.text + "）";
        case MessageKind::CategoryNotFound:
            return "コンテスト「" + m.otherText + "」に参加部門「" + m.text + "」はありません";
        case MessageKind::SetNameEmpty:
            return "設定セットの名前がありません";
        case MessageKind::SetNameControlCharacter:
            return "設定セットの名前に制御文字（NUL、改行、タブなど）は使えません";
        case MessageKind::SetNameForbiddenCharacter:
            return "設定セットの名前に「" + m.text +
                   "」は使えません（ファイル名に使えない文字 / \\ < > : \" | ? *）";
        // With m.text empty no single character can be named, so the sentence speaks of the whole
        // name. Otherwise m.text is the part of the name that Shift-JIS can't express.
        case MessageKind::SetNameNotShiftJis:
            return m.text.empty() ? Utf8String("設定セットの名前をShift-JISで表せません")
                                  : "設定セットの名前の「" + m.text + "」はShift-JISで表せません";
        case MessageKind::SetNameEndsInDotOrBlank:
            return "設定セットの名前の末尾に「.」や空白は使えません";
        case MessageKind::SetNameTooLong:
            return "設定セットの名前が長すぎます（Shift-JISとUTF-8でそれぞれ " + N(m.count) +
                   " バイトまで）";
        case MessageKind::ProgramFolderNotShiftJis:
            return "VARDINのフォルダー名をShift-"
                   "JISで表せないため、設定ファイルとHAMLOGデータベースは"
                   "使えません: " +
                   m.path;
        case MessageKind::HamlogFolderNotShiftJis:
            return "HAMLOGのフォルダー名をShift-JISで表せないため使えません: " + m.path;
        case MessageKind::GivenFolderWithoutDatabase:
            return "指定されたフォルダーに Hamlog.hdb がありません: " + m.path;
        case MessageKind::ChosenFolderWithoutDatabase:
            return "選んだフォルダーに Hamlog.hdb がありません: " + m.path;
        // m.names holds the Wine prefixes searched. An empty list is shown as "なし", so that the
        // line doesn't end at its colon.
        case MessageKind::FolderDialogSearched: {
            Utf8String places;
            for (const Utf8String& place : m.names) {
                places += (places.empty() ? "" : ", ") + place;
            }
            return "Hamlog.hdb のあるHAMLOGのフォルダーを選んで下さい。VARDIN.ini も"
                   "そのフォルダーに保存します。\n探したWineプレフィックス: " +
                   (places.empty() ? Utf8String("なし") : places);
        }
        case MessageKind::FolderDialogFound: {
            // Returning here keeps the heading below from standing over an empty list. The folders
            // that follow are put on lines of their own, indented by two spaces, as in
            // SeveralHamlogFolders.
            if (m.names.empty()) {
                return "HAMLOGのフォルダーは見つかりませんでした。";
            }
            Utf8String folders = "見つかったHAMLOGのフォルダー（左の一覧にもあります）:";
            for (const Utf8String& folder : m.names) {
                folders += "\n  " + folder;
            }
            return folders;
        }
        case MessageKind::ChosenFolderNoDatabaseBox:
            return "選んだフォルダーに Hamlog.hdb がありません。\n\n" + m.path;
        case MessageKind::FolderInUseStatus:
            return "HAMLOGフォルダー: " + m.path;
        case MessageKind::NoFolderStatus:
            return "HAMLOGのフォルダーを右上の欄で選んで下さい";
        case MessageKind::NoFolderNoRun:
            return "HAMLOGのフォルダーが未選択のため変換できません";
        case MessageKind::NoFolderNoPreview:
            return "HAMLOGのフォルダーが未選択のためプレビューできません";
        case MessageKind::SwitchWithoutSavingQuestion:
            return "設定を保存せずに別のHAMLOGフォルダーに切り替えますか？";
        case MessageKind::CloseWithoutSavingQuestion:
            return "設定を保存せずに終了しますか？";
        case MessageKind::OutputFolderNotOpened:
            return "ファイルマネージャーでフォルダーを開けませんでした。\n\n保存フォルダー: " +
                   m.path;
        case MessageKind::OverwriteQuestion:
            return "同名のファイルがあります。上書きしますか？";
        // m.otherPath is the file name under which the old settings will be kept. The sentence
        // promises that they remain, as DeleteSetQuestion does for a deleted set, so the code that
        // acts on a yes has to keep that copy.
        case MessageKind::ReplaceSetQuestion:
            return "設定セット「" + m.text + "」はすでにあります。今の入力で置き換えますか？\n\n" +
                   "元の設定は " + m.otherPath + " として残ります";
        case MessageKind::DeleteSetQuestion:
            return "設定セット「" + m.text + "」を削除しますか？\n\nファイルは " + m.otherPath +
                   " として残ります";
        // m.text and m.otherText are the first and the last QSO; a table without QSOs leaves them
        // empty and gets "なし" for both. The gaps between the parts are full-width spaces, which
        // are easily mistaken for ordinary ones when editing.
        case MessageKind::PreviewDatabaseLine:
            return "レコード数 " + std::to_string(m.count) + "　最初のQSO " +
                   (m.text.empty() ? Utf8String("なし") : m.text) + "　最後のQSO " +
                   (m.otherText.empty() ? Utf8String("なし") : m.otherText) + "　（" + m.path +
                   "）";
        // m.count is a record number, and m.otherText the reason, already worded by the caller.
        case MessageKind::PreviewStopsAt:
            return "レコード番号 " + std::to_string(m.count) +
                   " で変換が止まります: " + m.otherText;
        case MessageKind::PreviewCancelled:
            return "中止しました: 途中までの結果です";
        case MessageKind::PreviewNoQsoInPeriod:
            return "この期間のQSOはありません";
        case MessageKind::PreviewFileHead:
            return "書き込まれるファイルの先頭（QSOの行を選ぶと、そのQSOの行）";
        case MessageKind::PreviewFileLines:
            return "選んだQSO " + N(m.count) + " 件の、書き込まれる行（ファイルの順）";
        // An empty m.otherText means that no QSO is left to convert; otherwise it is the worded
        // reason why the file would not be written.
        case MessageKind::PreviewFileNotWritten:
            return m.otherText.empty()
                       ? Utf8String("変換されるQSOがないため、ファイルは書かれません")
                       : "このままではファイルは書かれません: " + m.otherText;
        case MessageKind::SetNotRead:
            return "設定セット「" + m.text + "」を読めません" + cause;
        case MessageKind::SetNotDeleted:
            return "設定セット「" + m.text + "」を削除できません" + cause;
        case MessageKind::SettingsReadAsUtf8Status:
            return "VARDIN.ini をUTF-8として読みました（保存はShift-JIS）";
        case MessageKind::SettingsLineNotUtf8Status:
            return "VARDIN.ini " + N(m.count) + "行目にUTF-8でない文字（保存は変更後）";
        case MessageKind::SettingsLineUnreadableStatus:
            return "VARDIN.ini " + N(m.count) + "行目が読めません（保存は設定の変更後）";
        case MessageKind::SetReadAsUtf8Status:
            return "設定セット「" + m.text + "」をUTF-8として読みました";
        case MessageKind::SetLineNotUtf8Status:
            return "設定セット「" + m.text + "」" + N(m.count) + "行目にUTF-8でない文字";
        case MessageKind::SetLineUnreadableStatus:
            return "設定セット「" + m.text + "」" + N(m.count) + "行目が読めません";
        // The figures come from m.skips and not from m.count. Zeros are printed for the search,
        // deleted and unreadable groups, so the line keeps its form from one preview to the next,
        // while the records gone from the database are mentioned only when there are some.
        case MessageKind::PreviewSummary:
            return "変換されるQSO " + N(m.skips.converted) + " 件（スキップ: 検索外 " +
                   N(m.skips.bySearch) + " 件、削除 " + N(m.skips.deleted) + " 件、読めない " +
                   N(m.skips.unreadable) + " 件" +
                   (m.skips.missing > 0
                        ? "、データベースから無くなった " + N(m.skips.missing) + " 件"
                        : Utf8String()) +
                   "）";
        case MessageKind::TryHelp:
            return "使い方は vardin-convert --help で表示されます。";
        case MessageKind::UnexpectedArgument:
            return "余分な引数です: " + m.text;
        case MessageKind::UnknownOption:
            return "不明なオプションです: " + m.text;
        case MessageKind::OptionTakesNoValue:
            return "このオプションに値は指定できません: " + m.text;
        case MessageKind::OptionNeedsValue:
            return "このオプションには値が必要です: " + m.text;
        // In this group of messages m.text is the option and m.otherText the value that was
        // refused, put last so that its length doesn't disturb the sentence. m.count and m.other
        // are the lowest and highest numbers allowed: 1 and 99 give "1-99".
        case MessageKind::OptionTakesNumber:
            return m.text + " には " + N(m.count) + "-" + N(m.other) +
                   " の整数を指定して下さい: " + m.otherText;
        case MessageKind::OptionTakesChoice:
            return m.text + " には " + Listed(m.names, ", ", " か ") +
                   " を指定して下さい: " + m.otherText;
        case MessageKind::OptionTakesPowerLetter:
            return m.text + " には P, L, M, H のどれかを指定して下さい: " + m.otherText;
        case MessageKind::OptionTakesTime:
            return m.text +
                   " には 2024-06-15T21:00 の形の日時を指定して下さい"
                   "（末尾に Z で UTC、無ければ日本時間）: " +
                   m.otherText;
        case MessageKind::OptionTooLong:
            return m.text + " はShift-JISで " + N(m.count) + " バイトまでです: " + m.otherText;
        // The forbidden characters are passed one by one in m.names and joined with empty
        // separators, so they run together inside one pair of quotation marks.
        case MessageKind::OptionForbiddenCharacter:
            return m.text + " に半角「" + Listed(m.names, "", "") +
                   "」は使用できません: " + m.otherText;
        case MessageKind::NotShiftJis:
            return m.text + " はShift-JIS (コードページ932) で正確に表せない文字を含みます";
        case MessageKind::NoSearchWithSearch:
            return "--no-search は --search や --in と同時に指定できません";
        case MessageKind::ProfileWithSettings:
            return "--profile と --settings は同時に指定できません";
        case MessageKind::NoOutputFile:
            return "出力ファイルがありません: -o ファイル を指定して下さい";
        case MessageKind::OutputWithList:
            return "-o は --list と同時に指定できません: 一覧は標準出力に出し、ファイルは書き込みま"
                   "せん";
        case MessageKind::SinceAfterUntil:
            return "--since が --until より後です: その間に入るQSOはありません";
        case MessageKind::OutputToStandardOutput:
            return "-o - は指定できません: ログはレコードごとに開き直すファイルです。"
                   "ファイル名を指定して下さい (「-」という名前なら ./-)";
        case MessageKind::RelativePathWithoutFolder:
            return "現在のフォルダーが分からないため、この相対パスは使えません: " + m.path;
        case MessageKind::NotHamlogDatabaseName:
            return m.path + ": VARDINが読むのは Hamlog.hdb という名前のHAMLOGデータベースだけです";
        case MessageKind::NoSuchSet: {
            Utf8String sets;
            for (const Utf8String& name : m.names) {
                // The brackets around the quoted name are needed: without them the separator and
                // the opening quotation mark would be two character pointers joined by +, which
                // doesn't compile.
                sets += (sets.empty() ? "" : "、") + ("「" + name + "」");
            }
            return "設定セット「" + m.text + "」は " + m.path + " にありません（" +
                   (sets.empty() ? Utf8String("セットはありません") : "あるセット: " + sets) + "）";
        }
        case MessageKind::FolderUsedLast:
            return "HAMLOGフォルダー (前回使用): " + m.path;
        case MessageKind::FolderFoundInPrefix:
            return "HAMLOGフォルダー (Wineプレフィックスで発見): " + m.path;
        // m.text, if not empty, is a sentence without its full stop, which is added here. With a
        // single folder in m.names the words "several were found" would be false, so just the
        // request to use --hamlog is shown above it.
        case MessageKind::SeveralHamlogFolders: {
            Utf8String text =
                (m.text.empty() ? Utf8String() : m.text + "。") +
                (m.names.size() == 1
                     ? "--hamlog でHAMLOGフォルダーを指定して下さい:"
                     : "HAMLOGフォルダーが複数見つかりました。--hamlog でどれかを指定して"
                       "下さい:");
            for (const Utf8String& folder : m.names) {
                text += "\n  " + folder;
            }
            return text;
        }
        case MessageKind::NoHamlogFolderFound:
            return "WineプレフィックスにHAMLOGフォルダーは見つかりません (探した場所: " + m.text +
                   ")";
        case MessageKind::SettingsFileRefused:
            return "設定ファイルを読めません: " + m.path + " (" + JapaneseCause(m.cause) + ")";
        // m.count is the file's size in bytes and m.other the largest size accepted. Both are
        // shown so that the user can see how far over the limit the file is.
        case MessageKind::SettingsTooLarge:
            return "設定ファイルを読めません: " + m.path + " (" + N(m.count) +
                   " バイトあります。設定ファイルの上限は " + N(m.other) + " バイトです)";
        case MessageKind::SettingsLineNotUtf8:
            return "設定ファイルを読めません: " + m.path + " (" + N(m.count) +
                   " 行目にUTF-8でないバイトがあります)";
        case MessageKind::SettingsLineNeitherEncoding:
            return "設定ファイルを読めません: " + m.path + " (" + N(m.count) +
                   " 行目がUTF-8でもShift-JISでもありません)";
        case MessageKind::SettingsReadAsUtf8:
            return m.path + " をUTF-8として読みました";
        case MessageKind::OutputExists:
            return m.path +
                   " は既にあります。--force "
                   "を指定すると置き換え、元のファイルは次の名前で残ります: " +
                   m.otherPath;
        // m.text is the result of the run, already worded, and the skipped records follow it in
        // brackets. The groups outside the period and past the end of the file appear only when
        // they are not 0, which keeps the line short for an ordinary run.
        case MessageKind::RunSummary:
            return m.text + "（スキップ: 検索外 " + N(m.skips.bySearch) + " 件、削除 " +
                   N(m.skips.deleted) + " 件、読めない " + N(m.skips.unreadable) + " 件" +
                   (m.skips.outsidePeriod > 0 ? "、期間外 " + N(m.skips.outsidePeriod) + " 件"
                                              : Utf8String()) +
                   (m.skips.missing > 0 ? "、ファイルの終わりより後 " + N(m.skips.missing) + " 件"
                                        : Utf8String()) +
                   "）";
        // Unlike RunSummary this starts from the number of converted QSOs itself, and it prints
        // the group outside the period even at 0. The records past the end of the file are still
        // left out when there are none.
        case MessageKind::ListSummary:
            return N(m.skips.converted) + " QSO（スキップ: 検索外 " + N(m.skips.bySearch) +
                   " 件、期間外 " + N(m.skips.outsidePeriod) + " 件、削除 " + N(m.skips.deleted) +
                   " 件、読めない " + N(m.skips.unreadable) + " 件" +
                   (m.skips.missing > 0 ? "、ファイルの終わりより後 " + N(m.skips.missing) + " 件"
                                        : Utf8String()) +
                   "）";
        // For a run without a converted QSO when a file of that name already existed: it says that
        // the old file is untouched. NothingConvertedNoFile is its counterpart for a name where no
        // file was created, so the caller has to know which of the two holds.
        case MessageKind::NothingConvertedOldFile:
            return "変換したQSOはありません。ファイルは書き込まず、" + m.path +
                   " は元のファイルのままです";
        case MessageKind::NothingConvertedNoFile:
            return "変換したQSOはありません。ファイルは作成していません (" + m.path + ")";
        case MessageKind::SummaryNotWritten:
            return "結果を標準出力に書き込めませんでした";
        case MessageKind::ListNotWritten:
            return "一覧を標準出力に書き込めませんでした";
        case MessageKind::ListLost:
            return "一覧を標準出力に書き込めませんでした" + cause;
        case MessageKind::CannotWriteStandardOutput:
            return "標準出力に書き込めません: " + JapaneseCause(m.cause);
        // m.count is the signal's number. An empty m.path drops the remark about the file, as
        // there is then no file to describe; otherwise the sentence promises that the file ends on
        // a complete record.
        case MessageKind::StoppedBySignal:
            return "シグナル " + N(m.count) + " により中止しました" +
                   (m.path.empty() ? Utf8String()
                                   : "。" + m.path + " はそこまでの完全なレコードを持ちます");
        case MessageKind::StoppedOnUnexpectedError:
            return "予期しないエラーで中止しました: " + m.text;
        case MessageKind::RecordsPerSecond:
            return N(m.count) + " 件/秒";
        case MessageKind::ScoreHeading:
            // The runs of spaces are column padding and belong to the text. Full-width characters
            // take two cells on a terminal, so a changed label needs its padding counted again in
            // cells, not in characters.
            return "バンド      QSO   得点 マルチ";
        case MessageKind::ScoreTotalLabel:
            return "合計";
        case MessageKind::ScoreCoefficient:
            return "係数 " + N(m.count);
        case MessageKind::ScoreTotal:
            return "得点 " + N(m.count);
        // The dot is written here, so m.otherText must hold the extension without one: "cbr"
        // becomes ".cbr". m.text is the format word as given to --format, and m.path the output
        // name that doesn't match.
        case MessageKind::FormatNeedsExtension:
            return "--format " + m.text + " には名前が ." + m.otherText +
                   " で終わる出力ファイルを指定して下さい（形式は名前の拡張子で決まります）: " +
                   m.path;
        case MessageKind::SummaryOathNotJarls:
            return "サマリーの OATH（[Summary] OATH）がJARLの宣誓文と違います。"
                   "JARLのコンテストでは宣誓文を一字一句そのまま書いて下さい";
        case MessageKind::SummaryFullWidth:
            return "サマリーの " + Tags(m.names) +
                   " に全角の英数字か記号（＜＞／）があります。"
                   "JARLは英数字と < > / を半角で書くよう求めています";
        case MessageKind::SummaryNotCp932:
            return "サマリーの " + Tags(m.names) +
                   " にShift-JIS（CP932）で表せない文字があり、「?」か読めないバイトとして"
                   "書き込まれます";
        case MessageKind::SummaryPowerOverContest:
            return "サマリーの POWER（" + N(m.count) + " W）がこのコンテストの上限 " + N(m.other) +
                   " W を超えています。JARLの自動返信でも指摘されます";
        case MessageKind::SummaryPowerOverCategory:
            return "サマリーの POWER（" + N(m.count) + " W）が参加部門 " + m.text + " の上限 " +
                   N(m.other) + " W を超えています";
        // With Tense::Done the run has already been given up, so the sentence adds that nothing
        // was written. In another tense it ends at the bracket. m.text is the tag and m.otherText
        // the explanation shown for it.
        case MessageKind::SummaryValueMissing:
            return "JARL電子ログのサマリーに " + m.text + " がありません（" + m.otherText +
                   (tense == Tense::Done ? "）。何も書いていません" : "）");
        case MessageKind::ElogWritten:
            return "JARL電子ログは " + m.path + " です。その内容を " + m.text +
                   " に貼り付けて提出して下さい";
        case MessageKind::ElogHandOff:
            return "電子ログをクリップボードにコピーし、JARLの提出ページ " + m.text +
                   " を開きますか？";
        case MessageKind::ElogCopied:
            return "電子ログをクリップボードにコピーしました";
        case MessageKind::ElogPageNotOpened:
            return "ページ " + m.text + " を開けませんでした" +
                   (m.cause.kind == CauseKind::None ? Utf8String() : cause);
        case MessageKind::SummaryDialogTitle:
            return "JARL電子ログのサマリー";
        case MessageKind::SummaryValueAsked:
            return "JARL電子ログのサマリーに " + m.text + " がありません。入力して下さい";
        // Not a message. It is listed so that the switch names the enumerator without a default,
        // and it leads to the empty text below.
        case MessageKind::KindCount:
            break;
    }
    return "";
}

// Words the messages in the order given, one to a line, all in the same tense. There is no newline
// at the end, so the caller decides what follows, and an empty list gives an empty text.
Utf8String JapaneseLines(const std::vector<Message>& messages, Tense tense) {
    Utf8String joined;
    for (const Message& message : messages) {
        if (!joined.empty()) {
            joined += "\n";
        }
        joined += Japanese(message, tense);
    }
    return joined;
}

// Puts the error first and then, if some records had been written before it, the notes about
// those. Both parts are worded without naming a tense, so the default of the declaration applies
// to the error and the notes alike.
Utf8String JapaneseErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) {
    Utf8String text = Japanese(error);
    if (!notesOfWritten.empty()) {
        // The heading's words depend on the kind alone, so the message's other fields can keep
        // their defaults. The blank line before it sets the notes apart from the error; without
        // notes neither appears.
        text += "\n\n" + Japanese(Message{.kind = MessageKind::NotesOfWrittenHeading}) + "\n" +
                JapaneseLines(notesOfWritten);
    }
    return text;
}

Utf8String JapaneseErrorText(const std::exception& error) {
    // The pointer form of dynamic_cast yields null instead of throwing when the exception is of
    // another type. A MessageError carries a Message that can be worded in Japanese; for other
    // exceptions the text of what() is passed on untranslated.
    if (const auto* carried = dynamic_cast<const MessageError*>(&error)) {
        return Japanese(carried->message());
    }
    return error.what();
}

// Each entry is a block of finished lines with its own newlines, so blocks can be printed one
// after another. Explanations start after 21 cells, with a full-width character counted as two: "
// --hamlog パス" takes 15 cells and gets 6 spaces. Where an option is too long for that, its
// explanation moves to the next line or follows after a short gap.
Utf8String JapaneseHelp(HelpEntry entry) {
    switch (entry) {
        case HelpEntry::Usage:
            // The block ends in a blank line that separates it from the options. Notes and
            // ExitStatus begin with one instead, so the sections stay apart without the option
            // entries having to know their neighbours.
            return "使い方: vardin-convert [オプション]... -o ファイル\n"
                   "HAMLOGのデータベース (Hamlog.hdb) のQSOを、VARDINのウィンドウと同じ変換で\n"
                   "zLOG形式のログファイルにします。\n"
                   "\n";
        case HelpEntry::Hamlog:
            return "  --hamlog パス      HAMLOGのフォルダー、またはその Hamlog.hdb。省略時は、\n"
                   "                     現在のフォルダーに Hamlog.hdb があればそこ、なければ\n"
                   "                     ウィンドウが前回使ったフォルダー、それもなければWine\n"
                   "                     プレフィックスで見つかったただ一つのHAMLOGフォルダー\n"
                   "                     (複数なら一覧を表示して終了コード 2)\n";
        case HelpEntry::Find:
            return "  --find             "
                   "WineプレフィックスにあるHAMLOGフォルダーをすべて、1行に1つ\n"
                   "                     表示して終了します\n";
        case HelpEntry::Settings:
            return "  --settings ファイル\n"
                   "                     すべての設定をこの VARDIN.ini から読みます (省略時:\n"
                   "                     データベースと同じフォルダーの VARDIN.ini、なければ\n"
                   "                     初回起動時の値)。読むだけで書き込みません\n";
        case HelpEntry::Profile:
            return "  --profile 名前     データベースと同じフォルダーの設定セット\n"
                   "                     VARDIN.名前.ini からすべての設定を読みます (ウィンドウの\n"
                   "                     「保存」で作れます)。\n"
                   "                     --settings とは同時に指定できません\n";
        case HelpEntry::Profiles:
            return "  --profiles         データベースと同じフォルダーの設定セットを 1 行にひとつ\n"
                   "                     表示して終了します\n";
        case HelpEntry::Output:
            return "  -o, --output ファイル\n"
                   "                     書き出すログファイル (必須)。拡張子 .ZLOX "
                   "(大文字小文字を\n"
                   "                     問わず) なら拡張形式、それ以外は .ZLO\n";
        case HelpEntry::Force:
            return "  --force            既存のファイルを置き換えます (元のファイルは .BAK として\n"
                   "                     残ります)\n";
        case HelpEntry::Range:
            return "  --from N, --to N   変換するレコード番号の範囲\n";
        case HelpEntry::Search:
            return "  --search ワード    Rmks にワードを含むQSOだけを変換します\n";
        case HelpEntry::In:
            return "  --in rmks1|rmks2   検索する項目\n";
        case HelpEntry::NoSearch:
            return "  --no-search        条件検索を行いません\n";
        case HelpEntry::Contest:
            return "  --contest 文字列   コンテスト名称\n";
        case HelpEntry::Rules:
            return "  --rules 名前       得点とチェックに使うコンテスト規約 (ALLJA, 6D, FD, ACAG\n"
                   "                     か、データベースのフォルダーの 名前.contest)\n";
        case HelpEntry::Category:
            return "  --category コード  参加部門コード (例 XAM)\n";
        case HelpEntry::Summary:
            // One entry stands for the whole family of --summary- options. The tags are listed by
            // hand, so a new one must be added to this text as well.
            return "  --summary-タグ 文字列\n"
                   "                     JARL 電子ログのサマリーのタグの値 (なければ設定の\n"
                   "                     [Summary] のタグ): --summary-name, --summary-address,\n"
                   "                     --summary-tel, --summary-email, --summary-power (W),\n"
                   "                     --summary-opcallsign, --summary-opplace,\n"
                   "                     --summary-powersupply, --summary-fdcoeff,\n"
                   "                     --summary-comments, --summary-multioplist,\n"
                   "                     --summary-regclubnumber, --summary-licensedate,\n"
                   "                     --summary-age, --summary-signature, --summary-oath\n";
        case HelpEntry::Call:
            return "  --call コール      自局のコールサイン (英小文字は大文字になります)\n";
        case HelpEntry::Power:
            return "  --power P|L|M|H    出力コード\n";
        case HelpEntry::Tx:
            return "  --tx N             送信機番号 (0～15)\n";
        case HelpEntry::Memo:
            return "  --memo 文字列      全QSOのmemo欄に書く内容\n";
        case HelpEntry::Period:
            return "  --since 日時, --until 日時\n"
                   "                     この期間 (両端を含む) のQSOだけを変換します。日時は\n"
                   "                     2024-06-15T21:00 の形で、末尾に Z で "
                   "UTC、無ければ日本時間\n";
        case HelpEntry::List:
            return "  --list             ファイルを書かず、変換されるQSOをタブ区切り (見出し行\n"
                   "                     付き、UTF-8) で標準出力に、件数と注意を標準エラーに表示\n"
                   "                     します (-o は不要)。プレビューの表と同じく、除外した\n"
                   "                     レコードと問題の列 (zLogが付ける重複、切り詰めたコール、\n"
                   "                     バンドなし) を含みます\n";
        case HelpEntry::Format:
            return "  --format zlo|zlox|jarl|cabrillo|adif\n"
                   "                     書き込む形式、または --list で表示する形式: zLogの\n"
                   "                     .ZLO、.ZLOX、JARL電子ログ R2.1 (.txt)、Cabrillo 3.0\n"
                   "                     (.cbr)、ADIF 3.1 (.adi)。無ければ設定の出力ファイル名\n"
                   "                     で決まります。-o では、名前がその形式の拡張子で終わる\n"
                   "                     必要があります\n";
        case HelpEntry::CabrilloTime:
            return "  --cabrillo-time utc|jst\n"
                   "                     Cabrillo の時刻: UTC、またはJARLのサマリー作成ページ\n"
                   "                     向けの日本時間 (既定は utc)\n";
        case HelpEntry::Zlog:
            return "  --zlog 2|3         ファイルを読むzLog。3 は 10 GHz を超えるバンド (10.1G～\n"
                   "                     248G) と DV を zLog 3 の番号で、2 は 10 GHz 以上を一つの\n"
                   "                     バンド、DV を Other で書き込みます。指定も設定\n"
                   "                     (ZlogVersion) も無く、二つのzLogで読み方が違うQSOが\n"
                   "                     あると、何も書かずに終了コード 2 で止まります\n";
        case HelpEntry::Received:
            return "  --received rmks1|rmks2|code  受信ナンバーが記述された項目\n";
        case HelpEntry::ReceivedTop:
            return "  --received-top N   受信ナンバーの先頭の桁位置 (1～99)\n";
        case HelpEntry::ReceivedCols:
            return "  --received-cols N  受信ナンバーの桁数 (1～99)\n";
        case HelpEntry::DigitsOnly:
            return "  --digits-only, --no-digits-only\n"
                   "                     桁数に達する前に数字以外の文字があれば、その直前までを\n"
                   "                     受信ナンバーとします / しません\n";
        case HelpEntry::Sent:
            return "  --sent rmks1|rmks2|fixed  送信ナンバーが記述された項目 (fixed "
                   "は固定の文字列)\n";
        case HelpEntry::SentTop:
            return "  --sent-top N       送信ナンバーの先頭の桁位置 (1～99)\n";
        case HelpEntry::SentCols:
            return "  --sent-cols N      送信ナンバーの桁数 (1～99)\n";
        case HelpEntry::SentFixed:
            return "  --sent-fixed 文字列 固定の送信ナンバー (Shift-JISで20バイトまで)\n";
        case HelpEntry::Series:
            // Three related options share this entry: choosing or switching off the source of the
            // transmitter number, its start position and its length. The fallback named here, the
            // --tx number, is the one that the BadSeries message reports.
            return "  --series rmks1|rmks2, --no-series\n"
                   "                     各QSOの送信機番号 (2波部門のシリーズ。0～15、TXn、\n"
                   "                     TX#n) を切り出す備考欄。--no-series なら全QSOが --tx\n"
                   "                     の番号です\n"
                   "  --series-top N, --series-cols N\n"
                   "                     送信機番号の先頭の桁位置と桁数 (1～99)\n";
        case HelpEntry::Quiet:
            return "  -q, --quiet        エラーだけを表示します\n";
        case HelpEntry::Help:
            return "  -h, --help         この説明を表示して終了します\n";
        case HelpEntry::Version:
            return "  -V, --version      バージョンを表示して終了します\n";
        case HelpEntry::EndOfOptions:
            return "  --                 オプションの終わり\n";
        case HelpEntry::Notes:
            return "\n"
                   "文字列は UTF-8 で渡し、Shift-JIS (コードページ932) で正確に表せるものに\n"
                   "限ります。値はウィンドウの入力欄と同じ規則で確かめます。オプションは設定\n"
                   "ファイルの値より優先します。UTF-8 で保存された VARDIN.ini は UTF-8 として\n"
                   "読みます。ログはレコードごとに開き直すファイルのため、-o - (標準出力) は\n"
                   "指定できません。端末では変換中に進み具合を標準エラーに表示します。\n";
        case HelpEntry::ExitStatus:
            // The exit codes are written out as text and not taken from constants, so a change to
            // what vardin-convert returns has to be repeated here. For a signal the code is 128
            // plus its number: SIGINT, which is 2, gives 130.
            return "\n"
                   "終了コード:\n"
                   "  0      変換しました\n"
                   "  1      レコードの日付または時刻を変換できず、そこで中止しました\n"
                   "  2      使い方の誤り (不明なオプション、不正な値、出力ファイルの指定なし、\n"
                   "         その名前の設定セットがない、HAMLOGフォルダーが複数見つかり\n"
                   "         --hamlog の指定なし)\n"
                   "  3      データベースを開けません\n"
                   "  4      出力ファイルを書けません (元のファイルは失われません)\n"
                   "  5      変換したQSOがありません。ファイルは書き込まず、同じ名前の既存の\n"
                   "         ファイルはそのままです\n"
                   "  6      予期しないエラー (メモリ不足、プログラムの誤り)。\n"
                   "         メッセージが内容を示します\n"
                   "  7      変換しましたが、データベースが壊れています (ヘッダーの\n"
                   "         件数よりレコードが少ない、読めないレコードがある)。\n"
                   "         足りないQSOはメッセージが示します\n"
                   "  128+N  シグナル N (SIGINT, SIGTERM, SIGHUP) によりレコードの区切りで中止\n"
                   "         しました。ファイルはそこまでの完全なレコードを持ちます\n";
        // The marker that ends the list has no words. It is named in the switch so that a compiler
        // warning about unhandled entries stays useful for real ones.
        case HelpEntry::End:
            break;
    }
    return "";
}

// Short labels for a record left out. The last two say more than the reason: a bad date or time
// doesn't skip the record but ends the conversion there, which the help text lists as exit code 1.
Utf8String SkipReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::OutsideSearch:
            return "検索ワードなし";
        case SkipReason::OutsidePeriod:
            return "期間外";
        case SkipReason::Deleted:
            return "削除済み";
        case SkipReason::Unreadable:
            return "壊れていて読めない";
        case SkipReason::Missing:
            return "データベースから無くなった";
        case SkipReason::BadDate:
            return "日付が不正: 変換はここで止まります";
        case SkipReason::BadTime:
            return "時刻が不正: 変換はここで止まります";
    }
    return "";
}

Utf8String JapaneseWindowHelp() {
    // In a raw string the line breaks and spaces are output exactly as they stand, so these lines
    // must not be indented along with the code. The text begins right after the opening bracket,
    // without a blank first line, and ends with a newline because the closing bracket stands on
    // its own line. A closing bracket followed directly by a double quote would end the string
    // early.
    return R"(使い方: vardin [フォルダー]
HAMLOGのデータベース (Hamlog.hdb) のQSOをzLOG形式のログファイル (.ZLO、
.ZLOX) に変換する、VARDINのウィンドウを開きます。

フォルダーは開くHAMLOGのフォルダー、またはその Hamlog.hdb です。HAMLOGの
フォルダーに入れた vardin はその横の Hamlog.hdb を使います。それ以外では
フォルダー、なければ前回使ったフォルダー、それもなければWineプレフィックス
($WINEPREFIX、~/.wine、~/.local/share/wineprefixes/*、Bottles、PlayOnLinux、
CrossOver) で見つかったただ一つのHAMLOGフォルダーを開き、どれもなければ
探した場所を示すフォルダーの選択ダイアログで尋ねます。

  -h, --help     この説明を表示して終了します
  -V, --version  バージョンを表示して終了します
  --             オプションの終わり (後の語はすべてフォルダーです)

ウィンドウはユーザーごとに一つで、二つ目の起動は動いているウィンドウを前面に
出して終わります。同じ変換を端末から行うには vardin-convert を使います。
)";
}

// The same separator is passed for both places, since this list has no special word before its
// last part. A single part comes back unchanged, and no parts give an empty text.
Utf8String JapaneseJoined(const std::vector<Utf8String>& parts) {
    return Listed(parts, "、", "、");
}

}  // namespace vardin
