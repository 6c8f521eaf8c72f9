// The run's texts in the run's one language: each Japanese text of the run,
// its parts (numbers, paths, causes) carried into the English form.
#include "cli/run_texts.h"

#include <gtest/gtest.h>

namespace vardin::cli {
namespace {

TEST(RunTexts, EnglishKeepsEveryPartInPlace) {
    const struct {
        const char* japanese;
        const char* english;
    } cases[] = {
        {"12件変換 ※zLogにて補完処理が必要です",
         "12 QSOs converted (zLog completes them when it opens the file)"},
        {"0件変換 ※該当するデータがありません", "0 QSOs converted: none matched, no file written"},
        // A cause inside a message is a text of the run too.
        {"HAMLOGデータベースを開けません: /ログ （1）/Hamlog.hdb（読み取りが許可されていません）",
         "cannot open the HAMLOG database /ログ （1）/Hamlog.hdb (reading is not permitted)"},
        {"古いバックアップファイル /a/x.BAK を削除できません（使用中です）。/a/x.ZLO "
         "は変更していません",
         "cannot remove the old backup file /a/x.BAK (in use); /a/x.ZLO is unchanged"},
        {"/a/x.ZLO を作成できません（Input/output error）",
         "cannot create /a/x.ZLO (Input/output error)"},
        // "ほか" says there are more than the numbers named.
        {"HAMLOGのレコードのうち 6 件は壊れていて読めないため、変換していません"
         "（レコード番号 1, 2, 4, 5, 7 ほか）",
         "6 HAMLOG records are damaged and could not be read, so they were not converted (record "
         "numbers 1, 2, 4, 5, 7 and more)"},
        {"メモの「NO QSL」は、zLogではメモから消え、QSL不要の印になります",
         "zLog drops \"NO QSL\" from the memo and marks the QSOs: no QSL"},
        // Not a text of the run: as it is.
        {"/home/ja1abc/ログ.ZLO", "/home/ja1abc/ログ.ZLO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.japanese);
        EXPECT_EQ(InLanguage(Language::English, c.japanese), c.english);
        EXPECT_EQ(InLanguage(Language::Japanese, c.japanese), c.japanese);
    }
}

}  // namespace
}  // namespace vardin::cli
