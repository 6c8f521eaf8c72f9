#include "cli/cli_text.h"

#include <cstdlib>
#include <string>

namespace vardin::cli {

Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).substr(0, 2) == "ja" ? Language::Japanese
                                                                : Language::English;
        }
    }
    return Language::English;
}

Language LanguageOfEnvironment() {
    return LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Utf8String HelpText(Language language) {
    if (language == Language::Japanese) {
        return R"(使い方: vardin-convert [オプション]... -o ファイル
HAMLOGのデータベース (Hamlog.hdb) のQSOを、VARDINのウィンドウと同じ変換で
zLOG形式のログファイルにします。

  --hamlog パス      HAMLOGのフォルダー、またはその Hamlog.hdb。省略時は、現在の
                     フォルダーに Hamlog.hdb があればそこ、なければウィンドウが前回
                     使ったフォルダー、それもなければWineプレフィックスで見つかった
                     ただ一つのHAMLOGフォルダー (複数なら一覧を表示して終了コード 2)
  --find             WineプレフィックスにあるHAMLOGフォルダーをすべて、1行に1つ
                     表示して終了します
  --settings ファイル すべての設定をこの VARDIN.ini から読みます (省略時: データベースと
                     同じフォルダーの VARDIN.ini、なければ初回起動時の値)。読むだけで
                     書き込みません
  --profile 名前     データベースと同じフォルダーの設定セット VARDIN.名前.ini から
                     すべての設定を読みます (ウィンドウの「保存」で作れます)。
                     --settings とは同時に指定できません
  --profiles         データベースと同じフォルダーの設定セットを 1 行にひとつ表示して
                     終了します
  -o, --output ファイル  書き出すログファイル (必須)。拡張子 .ZLOX (大文字小文字を問わず)
                     なら拡張形式、それ以外は .ZLO
  --force            既存のファイルを置き換えます (元のファイルは .BAK として残ります)
  --from N, --to N   変換するレコード番号の範囲
  --search ワード    Rmks にワードを含むQSOだけを変換します
  --in rmks1|rmks2   検索する項目
  --no-search        条件検索を行いません
  --contest 文字列   コンテスト名称
  --rules 名前       得点とチェックに使うコンテスト規約 (ALLJA, 6D, FD, ACAG か、
                     データベースのフォルダーの 名前.contest)
  --category コード  参加部門コード (例 XAM)
  --call コール      自局のコールサイン (英小文字は大文字になります)
  --power P|L|M|H    出力コード
  --tx N             送信機番号 (0～15)
  --memo 文字列      全QSOのmemo欄に書く内容
  --since 日時, --until 日時
                     この期間 (両端を含む) のQSOだけを変換します。日時は
                     2024-06-15T21:00 の形で、末尾に Z で UTC、無ければ日本時間
  --list             ファイルを書かず、変換されるQSOをタブ区切り (見出し行付き、UTF-8)
                     で標準出力に、件数と注意を標準エラーに表示します (-o は不要)
  --received rmks1|rmks2|code  受信ナンバーが記述された項目
  --received-top N   受信ナンバーの先頭の桁位置 (1～99)
  --received-cols N  受信ナンバーの桁数 (1～99)
  --digits-only, --no-digits-only
                     桁数に達する前に数字以外の文字があれば、その直前までを
                     受信ナンバーとします / しません
  --sent rmks1|rmks2|fixed  送信ナンバーが記述された項目 (fixed は固定の文字列)
  --sent-top N       送信ナンバーの先頭の桁位置 (1～99)
  --sent-cols N      送信ナンバーの桁数 (1～99)
  --sent-fixed 文字列 固定の送信ナンバー (Shift-JISで20バイトまで)
  -q, --quiet        エラーだけを表示します
  -h, --help         この説明を表示して終了します
  -V, --version      バージョンを表示して終了します
  --                 オプションの終わり

文字列は UTF-8 で渡し、Shift-JIS (コードページ932) で正確に表せるものに限ります。
値はウィンドウの入力欄と同じ規則で確かめます。オプションは設定ファイルの値より
優先します。UTF-8 で保存された VARDIN.ini は UTF-8 として読みます。ログはレコード
ごとに開き直すファイルのため、-o - (標準出力) は指定できません。端末では変換中に
進み具合を標準エラーに表示します。

終了コード:
  0      変換しました
  1      レコードの日付または時刻を変換できず、そこで中止しました
  2      使い方の誤り (不明なオプション、不正な値、出力ファイルの指定なし、
         その名前の設定セットがない、HAMLOGフォルダーが複数見つかり
         --hamlog の指定なし)
  3      データベースを開けません
  4      出力ファイルを書けません (元のファイルは失われません)
  5      変換したQSOがありません。ファイルは書き込まず、同じ名前の既存のファイルは
         そのままです
  6      予期しないエラー (メモリ不足、プログラムの誤り)。
         メッセージが内容を示します
  128+N  シグナル N (SIGINT, SIGTERM, SIGHUP) によりレコードの区切りで中止しました。
         ファイルはそこまでの完全なレコードを持ちます
)";
    }
    return R"(Usage: vardin-convert [OPTION]... -o FILE
Convert the QSOs of a HAMLOG database (Hamlog.hdb) into a zLog log file,
with the very conversion of the VARDIN window.

  --hamlog PATH      the HAMLOG folder or its Hamlog.hdb; by default the current
                     folder when it holds Hamlog.hdb, else the folder the window
                     used last, else the only HAMLOG folder in the Wine prefixes
                     (several: they are listed, exit status 2)
  --find             print every HAMLOG folder in the Wine prefixes, one a line,
                     and exit
  --settings FILE    take every setting from this VARDIN.ini (default: the VARDIN.ini
                     beside the database if there is one, else the first-start values);
                     the file is only read, never written
  --profile NAME     take every setting from the settings set NAME, the file
                     VARDIN.NAME.ini beside the database (the window's "保存"
                     button makes one); not with --settings
  --profiles         list the settings sets beside the database, one a line, and exit
  -o, --output FILE  the log file to write (required): .ZLOX (any case) for zLog's
                     extended format, any other name for .ZLO
  --force            replace an existing FILE, keeping the old one as .BAK
  --from N, --to N   the range of HAMLOG record numbers
  --search WORD      convert only the QSOs whose remarks hold WORD
  --in rmks1|rmks2   the remarks field to search
  --no-search        convert every QSO of the range
  --contest TEXT     the contest name
  --rules NAME       the contest rules that score and check the QSOs (ALLJA, 6D,
                     FD, ACAG, or NAME.contest in the database's folder)
  --category CODE    the category entered (e.g. XAM)
  --call CALL        your own call sign (upper-cased)
  --power P|L|M|H    the power code
  --tx N             the transmitter number, 0 to 15
  --memo TEXT        the memo written into every QSO
  --since TIME, --until TIME
                     convert only the QSOs of this period (both ends included);
                     TIME like 2024-06-15T21:00, Z at the end for UTC, else Japan time
  --list             write no file: print the QSOs that would be converted to
                     standard output (tab-separated, a header line, UTF-8), the
                     counts and notes to standard error (-o not needed)
  --received rmks1|rmks2|code  the field the received number is read from
  --received-top N   the received number's first column, 1 to 99
  --received-cols N  the received number's number of columns, 1 to 99
  --digits-only, --no-digits-only
                     end the received number at the first non-digit (or not)
  --sent rmks1|rmks2|fixed  the field the sent number is read from, or the
                     fixed text
  --sent-top N       the sent number's first column, 1 to 99
  --sent-cols N      the sent number's number of columns, 1 to 99
  --sent-fixed TEXT  the fixed sent number (at most 20 bytes in Shift-JIS)
  -q, --quiet        print errors only
  -h, --help         show this help and exit
  -V, --version      show the version and exit
  --                 end of the options

Texts are given in UTF-8 and must have an exact Shift-JIS (code page 932)
form; each value is checked by the rule of the window's box. Options override
the settings file. A VARDIN.ini saved in UTF-8 is read as UTF-8. The log is a
file opened again for every record, so -o - (standard output) is refused. On a
terminal the progress shows on standard error.

Exit status:
  0      converted
  1      a record's date or time could not be converted; the run stopped there
  2      usage error (unknown option, bad value, no output file, no settings
         set of that name, several HAMLOG folders found and no --hamlog)
  3      the database cannot be opened
  4      the output cannot be written (nothing of an old file is lost)
  5      nothing converted: no QSO kept, no file written, an existing file of
         that name untouched
  6      an unexpected error (no memory, a fault of the program); the message
         says which
  128+N  stopped by signal N (SIGINT, SIGTERM, SIGHUP) between two records; the
         file holds the whole records converted so far
)";
}

}  // namespace vardin::cli
