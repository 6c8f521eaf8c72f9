// Every message kind in both languages: the compiler checks that each table
// has a case for every kind; these check that each says something, in its
// own language only, with the values in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "messages/english.h"
#include "messages/japanese.h"
#include "messages/language.h"

namespace vardin::cli {
namespace {

// Empty text counts as ASCII here, which is why the tests ask for non-empty text separately before
// relying on this.
bool IsAscii(const Utf8String& text) {
    for (const char c : text) {
        // Where plain char is signed, the bytes of a Japanese character are negative and would
        // never compare as 0x80 or more. The cast makes the first byte of 名, 0xE5, count as 229
        // and so end the search.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// English words are lower case where Japanese text names things ("HAMLOG",
// "FIFO") in upper case only.
bool HoldsNoEnglishWord(const Utf8String& text) {
    // Looking at single bytes is enough in UTF-8: every byte of a character outside ASCII is 0x80
    // or above, so no part of a Japanese character can fall between 'a' and 'z'. Digits, blanks
    // and capitals pass, so a cause may still carry an error number. Empty text passes too and has
    // to be caught by the caller.
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A message of `kind` with every value filled in, all of them ASCII.
Message Sample(MessageKind kind) {
    // The values being ASCII is what gives the language checks their meaning: a byte outside ASCII
    // in a finished message can then come only from the table's own wording, never from a path or
    // a text put into it. A Japanese path here would make the English check fail and let an
    // untranslated Japanese message pass.
    return {.kind = kind,
            .count = 7,
            .other = 12,
            .records = {3, 9, 12, 20, 21},
            .path = "/home/ja1abc/log.ZLO",
            .otherPath = "/home/ja1abc/log.BAK",
            .text = "(7.012)",
            .otherText = "7.012",
            .cause = ErrnoCause(EACCES)};
}

// Goes through the kinds by number, so a kind added before KindCount is tried without a change
// here. This needs the kinds to be numbered from 0 without gaps, with KindCount last. Exact
// wording is left to the table of cases further down.
TEST(Messages, EveryKindIsSaidInEachLanguageAlone) {
    for (int k = 0; k < static_cast<int>(MessageKind::KindCount); ++k) {
        const Message message = Sample(static_cast<MessageKind>(k));
        // The kind's number is the only thing that tells which kind failed, as an empty message
        // shows nothing of itself.
        SCOPED_TRACE(k);
        // A kind may word a finished run and a planned one differently, so a text missing or
        // untranslated in one tense alone would go unseen if only the other were tried.
        for (const Tense tense : {Tense::Done, Tense::Planned}) {
            const Utf8String english = English(message, tense);
            const Utf8String japanese = Japanese(message, tense);
            EXPECT_FALSE(english.empty());
            EXPECT_TRUE(IsAscii(english)) << english;
            // One Japanese character is enough to pass. The stricter test for lower-case letters
            // cannot be used on whole messages, because the sample's paths, such as
            // /home/ja1abc/log.ZLO, hold such letters themselves.
            EXPECT_FALSE(IsAscii(japanese)) << japanese;
            // The two tables were called directly above; this checks that InLanguage picks the
            // right one and hands the tense on. If it dropped the tense, the kinds with two
            // wordings would differ here in one of the two rounds.
            EXPECT_EQ(InLanguage(Language::English, message, tense), english);
            EXPECT_EQ(InLanguage(Language::Japanese, message, tense), japanese);
        }
    }
}

// Causes are the reasons put in brackets after a message, so they are checked alone here, free of
// paths and other values. That allows the stricter Japanese check, which refuses every lower-case
// letter.
TEST(Messages, EveryCauseIsSaidInWords) {
    // Both ends are included, unlike the loop over the message kinds, which stops before its
    // closing KindCount. A cause added after DatabaseRefused is not reached until the upper bound
    // is moved.
    for (int k = static_cast<int>(CauseKind::Errno);
         k <= static_cast<int>(CauseKind::DatabaseRefused); ++k) {
        // Every kind gets the same number. For Errno it is an error number; for DatabaseRefused
        // the same field holds the access library's own code, as the last check of this test shows
        // with 100.
        const Cause cause{static_cast<CauseKind>(k), EIO};
        SCOPED_TRACE(k);
        EXPECT_FALSE(EnglishCause(cause).empty());
        EXPECT_TRUE(IsAscii(EnglishCause(cause))) << EnglishCause(cause);
        EXPECT_FALSE(JapaneseCause(cause).empty());
        // Not being ASCII would be too weak a test here: a Japanese sentence with the C library's
        // English text inside it would pass that, but its lower-case letters fail this one.
        EXPECT_TRUE(HoldsNoEnglishWord(JapaneseCause(cause))) << JapaneseCause(cause);
    }
    // Every error number in Japanese words, never the C library's English:
    // the rare ones as a system error with its number.
    for (int error = 1; error < 134; ++error) {
        // The numbers run from 1 to 133, and 0 is left out because it stands for no error. Numbers
        // without a meaning of their own are welcome in the range, since the fallback wording has
        // to hold for them too.
        SCOPED_TRACE(error);
        EXPECT_TRUE(HoldsNoEnglishWord(JapaneseCause(ErrnoCause(error))))
            << JapaneseCause(ErrnoCause(error));
    }
    // One number of each sort is pinned to its exact text: ENAMETOOLONG has words of its own,
    // while EPROTO takes the fallback that tells the number. Without these, the loop above would
    // also pass if every error fell back to its number, or if the text were empty.
    EXPECT_EQ(FileErrorReason(ENAMETOOLONG), "名前が長すぎます");
    // The expected number is built from EPROTO itself, as its value belongs to the platform and
    // may differ between systems.
    EXPECT_EQ(FileErrorReason(EPROTO), "システムエラー（番号 " + std::to_string(EPROTO) + "）");
    // The library's own code is told together with what it means.
    EXPECT_EQ(EnglishCause({CauseKind::DatabaseRefused, 100}),
              "the access library refused it with code 100");
}

// Compares whole texts, so every change of wording, punctuation or spacing in either table has to
// be made here as well. The cases are picked for what varies inside a message: one or several
// records, a list with or without more to come, a cause given or left out, and the two tenses.
TEST(Messages, ValuesGoInPlaceInBothLanguages) {
    const struct {
        // Fields a case does not name keep their defaults, and a message must cope with that:
        // SettingsNotWritten without a cause ends after the path, with no empty brackets. Some
        // numbers are worked out by the message: a count of 5 and an other of 30 read as 25 that
        // could not be converted. Six damaged records with five numbers listed end in "and more";
        // one record with one number does not.
        Message message;
        // Matters where a text says what was written: PlaceholderCall "went into the header" when
        // Done and "would go into the header" when Planned.
        Tense tense;
        const char* japanese;
        const char* english;
    } cases[] = {
        {{.kind = MessageKind::Converted, .count = 12},
         Tense::Done,
         "12件変換 ※zLogにて補完処理が必要です",
         "12 QSOs converted (zLog completes them when it opens the file)"},
        {{.kind = MessageKind::UnreadableRecords, .count = 1, .records = {7}},
         Tense::Done,
         "HAMLOGのレコードのうち 1 件は壊れていて読めないため、変換していません（レコード番号 "
         "7）",
         "1 HAMLOG record is damaged and could not be read, so it was not converted (record "
         "number 7)"},
        {{.kind = MessageKind::RecordsPastCount, .count = 1, .other = 1, .records = {9}},
         Tense::Planned,
         "HAMLOGのレコードのうち 1 件はデータベースのヘッダーにある件数より後にあるため、"
         "変換されません（レコード番号 9）。件数より後にある壊れたレコード 1 件は飛ばしました。"
         "HAMLOGがデータベースを開いたままの可能性があります。HAMLOGを終了してから、もう一度変換"
         "して下さい",
         "1 HAMLOG record lies past the count the database's header declares, so it would not be "
         "converted (record number 9); 1 damaged record past the count was passed over; HAMLOG "
         "may still have the database open: close HAMLOG, then convert again"},
        {{.kind = MessageKind::TableCutShort, .count = 5, .other = 30, .records = {6}},
         Tense::Done,
         "データベースのヘッダーにはレコードが 30 件とありますが、ファイルには 5 "
         "件しかありません（レコード番号 6 は途中で切れています）。残りの 25 "
         "件は変換できませんでした。途中で切れたコピーかもしれません。元のデータベースから変換"
         "して下さい",
         "the database's header declares 30 records but the file holds only 5 (record number 6 "
         "is cut off part way); the other 25 could not be converted; the file may be a copy cut "
         "short: convert from the whole database"},
        {{.kind = MessageKind::DatabaseNotOpened,
          .path = "/ログ （1）/Hamlog.hdb",
          .cause = {CauseKind::DatabaseNotReadable}},
         Tense::Done,
         "HAMLOGデータベースを開けません: /ログ （1）/Hamlog.hdb（読み取りが許可されていません）",
         "cannot open the HAMLOG database /ログ （1）/Hamlog.hdb (reading is not permitted)"},
        {{.kind = MessageKind::CannotSetOldBackupAside,
          .path = "/a/x.ZLO",
          .otherPath = "/a/x.BAK",
          .cause = ErrnoCause(EBUSY)},
         Tense::Done,
         "古いバックアップファイル /a/x.BAK を削除できません（使用中です）。/a/x.ZLO "
         "は変更していません",
         "cannot remove the old backup file /a/x.BAK (in use); /a/x.ZLO is unchanged"},
        {{.kind = MessageKind::CannotWrite,
          .path = "/a/x.ZLO",
          .cause = {CauseKind::ReplacedDuringRun}},
         Tense::Done,
         "/a/x.ZLO に書き込めません（実行中に別のファイルに置き換えられました）",
         "cannot write /a/x.ZLO (replaced by another file during the run)"},
        {{.kind = MessageKind::SettingsNotWritten, .path = "/a/VARDIN.ini"},
         Tense::Done,
         "/a/VARDIN.ini に書き込めません",
         "cannot write /a/VARDIN.ini"},
        // "ほか" says there are more than the numbers named.
        {{.kind = MessageKind::UnreadableRecords, .count = 6, .records = {1, 2, 4, 5, 7}},
         Tense::Done,
         "HAMLOGのレコードのうち 6 件は壊れていて読めないため、変換していません"
         "（レコード番号 1, 2, 4, 5, 7 ほか）",
         "6 HAMLOG records are damaged and could not be read, so they were not converted (record "
         "numbers 1, 2, 4, 5, 7 and more)"},
        // The Japan time group is named: its own count says whether there are more.
        {{.kind = MessageKind::MixedTimesNamingJapan, .count = 9, .other = 2, .records = {4, 8}},
         Tense::Done,
         "変換したQSOには UTC の時刻が 9 件、日本時間の時刻が 2 件あります（日本時間のレコード番号 "
         "4, 8）。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます",
         "the QSOs converted hold 9 times in UTC and 2 in Japan time (Japan time record numbers "
         "4, 8); zLog shows the times as they are, so one group looks 9 hours off"},
        // A list or a preview converts nothing yet.
        {{.kind = MessageKind::MixedTimesNamingUtc, .count = 1, .other = 3, .records = {49}},
         Tense::Planned,
         "変換されるQSOには UTC の時刻が 1 件、日本時間の時刻が 3 件あります（UTC のレコード番号 "
         "49）。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます",
         "the QSOs to be converted hold 1 time in UTC and 3 in Japan time (UTC record number "
         "49); zLog shows the times as they are, so one group looks 9 hours off"},
        {{.kind = MessageKind::MemoNoQsl},
         Tense::Done,
         "メモの「NO QSL」は、zLogではメモから消え、QSL不要の印になります",
         "zLog drops \"NO QSL\" from the memo and marks the QSOs: no QSL"},
        // Where nothing is written, nothing is said to have been.
        {{.kind = MessageKind::PlaceholderCall},
         Tense::Done,
         "自コールサインが初期値の「MY CALL」のままです。ヘッダーにはそのまま書き込みました",
         "your own call sign is still the first-start \"MY CALL\"; it went into the header as it "
         "is"},
        {{.kind = MessageKind::PlaceholderCall},
         Tense::Planned,
         "自コールサインが初期値の「MY CALL」のままです。ヘッダーにはそのまま書き込まれます",
         "your own call sign is still the first-start \"MY CALL\"; it would go into the header as "
         "it is"},
        // A text format's notes name the format and what it does.
        {{.kind = MessageKind::PlaceholderCall, .text = "adif"},
         Tense::Planned,
         "自コールサインが初期値の「MY CALL」のままです。ADIFにはそのまま書き込まれます",
         "your own call sign is still the first-start \"MY CALL\"; it would go into the ADIF file "
         "as it is"},
        {{.kind = MessageKind::MixedTimesTextNamingJapan,
          .count = 3,
          .other = 1,
          .records = {7},
          .text = "cabrillo",
          .otherText = "UTC"},
         Tense::Done,
         "変換したQSOには UTC の時刻が 3 件、日本時間の時刻が 1 件あります（日本時間のレコード番号 "
         "7）。Cabrilloにはそれぞれの印のとおりにUTCに直して書き込みました。印が正しいかHAMLOGで確"
         "かめて下さい",
         "the QSOs converted hold 3 times in UTC and 1 in Japan time (Japan time record number 7); "
         "the Cabrillo log got each in UTC by its own mark: check the marks in HAMLOG"},
        // Lists join their names: two with the last word alone, more with commas.
        {{.kind = MessageKind::OptionTakesChoice,
          .text = "--in",
          .otherText = "x",
          .names = {"rmks1", "rmks2"}},
         Tense::Done,
         "--in には rmks1 か rmks2 を指定して下さい: x",
         "--in takes rmks1 or rmks2: x"},
        {{.kind = MessageKind::OptionTakesChoice,
          .text = "--sent",
          .otherText = "x",
          .names = {"rmks1", "rmks2", "fixed"}},
         Tense::Done,
         "--sent には rmks1, rmks2 か fixed を指定して下さい: x",
         "--sent takes rmks1, rmks2 or fixed: x"},
        {{.kind = MessageKind::NoSuchSet, .path = "/h/", .text = "FD", .names = {"A", "B"}},
         Tense::Done,
         "設定セット「FD」は /h/ にありません（あるセット: 「A」、「B」）",
         "no settings set \"FD\" in /h/ (the sets there: \"A\", \"B\")"},
        {{.kind = MessageKind::NoSuchSet, .path = "/h/", .text = "FD"},
         Tense::Done,
         "設定セット「FD」は /h/ にありません（セットはありません）",
         "no settings set \"FD\" in /h/ (there is none there)"},
        // A summary names the period and the records gone only when there are any.
        {{.kind = MessageKind::RunSummary,
          .text = "S",
          .skips = {.converted = 9, .bySearch = 1, .deleted = 2, .unreadable = 3}},
         Tense::Done,
         "S（スキップ: 検索外 1 件、削除 2 件、読めない 3 件）",
         "S; skipped: 1 outside the search, 2 deleted, 3 unreadable"},
        {{.kind = MessageKind::RunSummary,
          .text = "S",
          .skips = {.converted = 9, .bySearch = 1, .outsidePeriod = 4, .missing = 5}},
         Tense::Done,
         "S（スキップ: 検索外 1 件、削除 0 件、読めない 0 件、期間外 4 件、ファイルの終わりより後 "
         "5 "
         "件）",
         "S; skipped: 1 outside the search, 0 deleted, 0 unreadable, 4 outside the period, 5 past "
         "the database's end"},
        {{.kind = MessageKind::StoppedBySignal, .count = 15, .path = "/a/x.ZLO"},
         Tense::Done,
         "シグナル 15 により中止しました。/a/x.ZLO はそこまでの完全なレコードを持ちます",
         "stopped by signal 15; /a/x.ZLO holds the whole records converted before"},
        {{.kind = MessageKind::StoppedBySignal, .count = 2},
         Tense::Done,
         "シグナル 2 により中止しました",
         "stopped by signal 2"},
    };
    for (const auto& c : cases) {
        // The expected English text serves as the name of the case in a failure, so a case needs
        // no label of its own.
        SCOPED_TRACE(c.english);
        // Neither check ends the test, so one run shows every text that differs, in both
        // languages.
        EXPECT_EQ(Japanese(c.message, c.tense), c.japanese);
        EXPECT_EQ(English(c.message, c.tense), c.english);
    }
}

// The box joins an error with the notes gathered before it. When a write fails part way, records
// already written stay in the file, and what the user should know about them must not be lost with
// the error.
TEST(Messages, ErrorBoxCarriesTheNotesOfTheRecordsWritten) {
    const Message error{
        .kind = MessageKind::CannotWrite, .path = "/a/x.ZLO", .cause = ErrnoCause(ENOSPC)};
    // Without notes the box holds the error alone: no heading over an empty list and no line break
    // at the end.
    EXPECT_EQ(JapaneseErrorBox(error, {}),
              "/a/x.ZLO に書き込めません（ディスクに空きがありません）");
    // With a note, a blank line and a heading separate it from the error, so that the note is not
    // read as the cause of the failure.
    EXPECT_EQ(JapaneseErrorBox(error, {{.kind = MessageKind::MemoForced}}),
              "/a/x.ZLO に書き込めません（ディスクに空きがありません）\n\n"
              "書き込んだレコードについての注意:\n"
              "メモの「*」により、zLogではQSOが強制入力 (forced) になります");
}

}  // namespace
}  // namespace vardin::cli
