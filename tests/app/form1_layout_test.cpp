// The window as built: controls, texts, limits, hints, fonts, focus and typing.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <vector>

#include "app/typing_limit.h"
#include "fakes.h"

namespace vardin::testing {
namespace {

// Builds the program's main window afresh in each test and checks how it looks and reacts before
// any conversion is run. ControlTable pairs live controls of one form with their expected class,
// parent, place, text, typing limit and hint, and the first test walks those rows, reading
// captions through TextOf. The later tests cover what a table cannot hold: start selections,
// window frame, fonts, save dialog, tab order, overlap, radio groups and typed input. Rows hold
// raw pointers into the form, so a table is usable only while its form lives. Tests that need
// visibility or keyboard focus must show the form first.
struct ControlRow {
    QWidget* control;
    const char* name;
    const char* kind;
    // The direct parent: the form itself for top-level controls, otherwise the group box or panel
    // that holds the control. Geometry is measured from this widget.
    QWidget* parent;
    // Relative to the parent, not the window. Edit9 at (288, 1) sits in Panel4 at (13, 51), which
    // sits in GroupBox2 at (4, 6), so in the form it starts at (305, 58).
    QRect geometry;
    QString text;  // caption or initial text
    int limit;     // typing limit in bytes; 0 for none
    // Empty means the control must show no tooltip; such a control also stays out of the set of
    // hinted widgets, so the later sweep checks it again.
    QString hint;
};

// Tries each widget class in turn, because Qt has no common accessor for a widget's visible text.
// The cast to QAbstractButton covers push buttons, radio buttons and check boxes in one branch.
QString TextOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    // Combo boxes and plain panels end here. A null QString compares equal to "", so their rows
    // carry an empty text, and what a combo box currently shows is not compared.
    return QString();
}

// Lists a container before the controls inside it. When a control is moved to another container,
// both its parent and its geometry change, since the position is counted from the new parent. A
// control with a tooltip must have a row here, or the sweep at the end of the table test fails.
std::vector<ControlRow> ControlTable(TForm1& f) {
    // Hints used by more than one row are named once. This one serves both ends of the record
    // range, Edit1 and Edit2.
    const QString range = QStringLiteral("変換を行うレコード番号の範囲を指定します");
    // Shared by RadioButton7 and RadioButton8 only; RadioButton9, the choice for no search, has a
    // hint of its own.
    const QString searchField = QStringLiteral("検索ワードが記述された項目を指定します");
    const QString recvField = QStringLiteral("受信ナンバーが記述された項目を指定します");
    // Shared by the whole sending group, including RadioButton6, the fixed-text choice.
    const QString sendField = QStringLiteral("送信ナンバーが記述された項目を指定します");
    // Used for the start column of both the receiving and the sending number, as the next text is
    // for both column counts.
    const QString top = QStringLiteral("先頭の桁位置を指定します （１～）");
    const QString cols = QStringLiteral("指定された先頭の位置から始まる桁数を指定します （１～）");
    QWidget* form = &f;
    // clang-format off
    return {
        {f.GroupBox2, "GroupBox2", "QGroupBox", form, {4, 6, 554, 167}, "HAMLOGデータ定義", 0, ""},
        {f.Label5, "Label5", "QLabel", f.GroupBox2, {19, 28, 86, 13}, "① レコード番号", 0, ""},
        {f.Edit1, "Edit1", "QLineEdit", f.GroupBox2, {129, 24, 70, 21}, "1", 8, range},
        {f.Label2, "Label2", "QLabel", f.GroupBox2, {206, 28, 13, 13}, "～", 0, ""},
        {f.Edit2, "Edit2", "QLineEdit", f.GroupBox2, {226, 24, 70, 21}, "99999999", 8, range},
        {f.HamlogFolderLabel, "HamlogFolderLabel", "QLabel", f.GroupBox2, {305, 28, 44, 13}, "HAMLOG", 0, ""},
        {f.HamlogFolderBox, "HamlogFolderBox", "QComboBox", f.GroupBox2, {352, 24, 190, 21}, "", 0, "使うHAMLOGのフォルダーです（VARDIN.iniもここに保存）。別のフォルダーや最近のフォルダーを選べます"},
        {f.Panel4, "Panel4", "QFrame", f.GroupBox2, {13, 51, 528, 24}, "", 0, ""},
        {f.Label4, "Label4", "QLabel", f.Panel4, {6, 6, 75, 13}, "② 検索ワード", 0, ""},
        {f.RadioButton7, "RadioButton7", "QRadioButton", f.Panel4, {115, 4, 57, 17}, "Rmks1", 0, searchField},
        {f.RadioButton8, "RadioButton8", "QRadioButton", f.Panel4, {172, 4, 59, 17}, "Rmks2", 0, searchField},
        {f.RadioButton9, "RadioButton9", "QRadioButton", f.Panel4, {235, 4, 56, 17}, "なし", 0, "条件検索を行いません"},
        {f.Edit9, "Edit9", "QLineEdit", f.Panel4, {288, 1, 232, 21}, "ｺﾝﾃｽﾄ", 32, "Rmks1または2に含まれる検索ワードを指定します"},
        {f.Panel1, "Panel1", "QFrame", f.GroupBox2, {11, 73, 529, 27}, "", 0, ""},
        {f.Label7, "Label7", "QLabel", f.Panel1, {8, 9, 93, 13}, "③ 受信ナンバー", 0, ""},
        {f.RadioButton1, "RadioButton1", "QRadioButton", f.Panel1, {117, 8, 57, 17}, "Rmks1", 0, recvField},
        {f.RadioButton2, "RadioButton2", "QRadioButton", f.Panel1, {174, 8, 59, 17}, "Rmks2", 0, recvField},
        {f.RadioButton3, "RadioButton3", "QRadioButton", f.Panel1, {237, 8, 56, 17}, "Code", 0, recvField},
        {f.CheckBox1, "CheckBox1", "QCheckBox", f.Panel1, {301, 8, 87, 17}, "数字列のみ", 0, "指定されている桁数に達するまでに数字以外の文字があるとき直前の桁位置までを有効とします"},
        {f.Label8, "Label8", "QLabel", f.Panel1, {395, 9, 26, 13}, "先頭", 0, ""},
        {f.Edit7, "Edit7", "QLineEdit", f.Panel1, {430, 5, 27, 21}, "1", 2, top},
        {f.Label9, "Label9", "QLabel", f.Panel1, {464, 9, 26, 13}, "桁数", 0, ""},
        {f.Edit8, "Edit8", "QLineEdit", f.Panel1, {495, 4, 27, 21}, "4", 2, cols},
        {f.Panel2, "Panel2", "QFrame", f.GroupBox2, {11, 100, 529, 30}, "", 0, ""},
        {f.Label13, "Label13", "QLabel", f.Panel2, {8, 8, 93, 13}, "④ 送信ナンバー", 0, ""},
        {f.RadioButton4, "RadioButton4", "QRadioButton", f.Panel2, {117, 7, 57, 17}, "Rmks1", 0, sendField},
        {f.RadioButton5, "RadioButton5", "QRadioButton", f.Panel2, {174, 7, 57, 17}, "Rmks2", 0, sendField},
        {f.RadioButton6, "RadioButton6", "QRadioButton", f.Panel2, {237, 7, 48, 18}, "固定", 0, sendField},
        {f.Label18, "Label18", "QLabel", f.Panel2, {286, 9, 13, 13}, "─", 0, ""},
        {f.Edit12, "Edit12", "QLineEdit", f.Panel2, {302, 5, 76, 21}, "31M", 20, ""},
        {f.Label14, "Label14", "QLabel", f.Panel2, {395, 10, 26, 13}, "先頭", 0, ""},
        {f.Edit10, "Edit10", "QLineEdit", f.Panel2, {430, 5, 27, 21}, "1", 2, top},
        {f.Label15, "Label15", "QLabel", f.Panel2, {464, 10, 26, 13}, "桁数", 0, ""},
        {f.Edit11, "Edit11", "QLineEdit", f.Panel2, {495, 5, 27, 21}, "3", 2, cols},
        {f.StaticText2, "StaticText2", "QLabel", f.GroupBox2, {10, 141, 535, 17}, "※ソースデータ末尾の半角スペースを除去した文字列を基に各処理が行われます", 0, ""},
        {f.GroupBox3, "GroupBox3", "QGroupBox", form, {4, 184, 554, 120}, "追加データ定義", 0, ""},
        {f.Label3, "Label3", "QLabel", f.GroupBox3, {19, 29, 95, 13}, "⑤ コンテスト名称", 0, ""},
        {f.Edit3, "Edit3", "QLineEdit", f.GroupBox3, {129, 24, 256, 21}, "ALL JA コンテスト", 50, "コンテスト名称を指定します。 （半角「\\」は使用できません）"},
        {f.CheckBox2, "CheckBox2", "QCheckBox", f.GroupBox3, {395, 27, 148, 17}, "西暦年_⑤.ZLOで保存", 0, "YYYY_コンテスト名称.ZLO のファイル名で変換結果を保存します"},
        {f.Label6, "Label6", "QLabel", f.GroupBox3, {19, 57, 98, 13}, "⑥ 自コールサイン", 0, ""},
        {f.Edit6, "Edit6", "QLineEdit", f.GroupBox3, {129, 53, 99, 21}, "MY CALL", 12, "自局のコールサインを指定します"},
        {f.Label19, "Label19", "QLabel", f.GroupBox3, {248, 58, 20, 13}, "Pwr", 0, ""},
        {f.ComboBox1, "ComboBox1", "QComboBox", f.GroupBox3, {278, 53, 40, 21}, "", 0, "出力コード ( P,L,M,H ) を指定します"},
        {f.Label20, "Label20", "QLabel", f.GroupBox3, {326, 58, 24, 13}, "TX#", 0, ""},
        {f.Edit16, "Edit16", "QLineEdit", f.GroupBox3, {356, 53, 28, 21}, "0", 2, "送信機番号 ( 0～ ) を指定します"},
        {f.Label1, "Label1", "QLabel", f.GroupBox3, {19, 85, 38, 13}, "⑦ メモ", 0, ""},
        {f.Edit17, "Edit17", "QLineEdit", f.GroupBox3, {129, 82, 256, 21}, "", 35, "記述した内容をmemo欄に転記します （全ＱＳＯ共通）"},
        {f.Button1, "Button1", "QPushButton", f.GroupBox3, {412, 81, 111, 25}, "保存ﾌｫﾙﾀﾞｰ確認", 0, "エクスプロ－ラーで開きます " "（保存フォルダーの指定は「⑧変換実行」ボタン選択後の一連の操作の中で行います）"},
        {f.PreviewButton, "PreviewButton", "QPushButton", f.GroupBox3, {412, 50, 111, 25}, "プレビュー", 0, "ファイルを書かずに、変換されるQSOと件数・注意を一覧します"},
        {f.Button4, "Button4", "QPushButton", form, {416, 319, 111, 34}, "⑧ 変換実行", 0, "変換を行います。  " "完了後には必ず変換保存ファイルをzLOGで開き補完処理（自動で行われる）を行って下さい。"},
        {f.Panel3, "Panel3", "QFrame", form, {18, 323, 382, 28}, "", 0, ""},
        {f.StaticText1, "StaticText1", "QLabel", f.Panel3, {8, 6, 367, 17}, "  HAMLOGと同じフォルダーで実行させて下さい", 0, ""},
        {f.SetsPanel, "SetsPanel", "QWidget", form, {18, 305, 382, 17}, "", 0, ""},
        {f.SetsLabel, "SetsLabel", "QLabel", f.SetsPanel, {0, 2, 66, 13}, "設定セット", 0, ""},
        {f.SetsBox, "SetsBox", "QComboBox", f.SetsPanel, {70, 0, 144, 17}, "", 0, "コンテストごとに保存した設定です。選ぶとその値が①～⑦に入ります"},
        {f.SetSaveButton, "SetSaveButton", "QPushButton", f.SetsPanel, {218, 0, 80, 17}, "保存", 0, "今の入力を、名前を付けた設定セットとして保存します"},
        {f.SetDeleteButton, "SetDeleteButton", "QPushButton", f.SetsPanel, {302, 0, 80, 17}, "削除", 0, "選んでいる設定セットを削除します"},
        {f.ZlogVersionBox, "ZlogVersionBox", "QComboBox", form, {416, 354, 111, 17}, "", 0, "ファイルを読むzLogです。zLog 3 は 10.4 GHz から 248 GHz のバンドと DV を読めます。未選択なら、両方で同じに読める値だけを書き込みます"},
        {f.ContestPanel, "ContestPanel", "QWidget", form, {18, 354, 382, 17}, "", 0, ""},
        {f.RulesLabel, "RulesLabel", "QLabel", f.ContestPanel, {0, 2, 66, 13}, "コンテスト", 0, ""},
        {f.RulesBox, "RulesBox", "QComboBox", f.ContestPanel, {70, 0, 144, 17}, "", 0, "得点とチェックに使うコンテストの規約です。データベースのフォルダーに置いた「名前.contest」も選べます"},
        {f.CategoryLabel, "CategoryLabel", "QLabel", f.ContestPanel, {218, 2, 56, 13}, "参加部門", 0, ""},
        {f.CategoryBox, "CategoryBox", "QComboBox", f.ContestPanel, {278, 0, 104, 17}, "", 0, "参加部門のコード（例 XAM）です"},
    };
    // clang-format on
}

using FormLayoutTest = FormTest;

TEST_F(FormLayoutTest, EveryControlMatchesTheDesignTable) {
    TForm1 f(dialogs, errorBox, library);
    // Collects the widgets whose rows carry a hint, so that the sweep after the loop can demand an
    // empty tooltip from the rest.
    QSet<QWidget*> hinted;
    for (const ControlRow& row : ControlTable(f)) {
        // Adds the row's name to failure messages inside the loop; without it a wrong geometry
        // would not tell which control it belongs to.
        SCOPED_TRACE(row.name);
        // An ASSERT, since the next lines dereference the pointer.
        ASSERT_NE(row.control, nullptr);
        // Compares the exact class name, so replacing a control with a subclass that has its own
        // Q_OBJECT fails here even if it behaves the same. STREQ compares characters, as the two
        // pointers differ.
        EXPECT_STREQ(row.control->metaObject()->className(), row.kind);
        EXPECT_EQ(row.control->parentWidget(), row.parent);
        EXPECT_EQ(row.control->geometry(), row.geometry);
        EXPECT_EQ(TextOf(row.control), row.text);
        // Only line edits have a typing limit to read; the 0 in the other rows is never compared.
        if (auto* edit = qobject_cast<QLineEdit*>(row.control)) {
            EXPECT_EQ(TypingLimitOf(edit), row.limit);
        }
        EXPECT_EQ(row.control->toolTip(), row.hint);
        if (!row.hint.isEmpty()) {
            hinted.insert(row.control);
        }
    }
    // No control outside the hints table shows a tooltip (the save dialog's
    // own buttons are Qt's).
    for (QWidget* widget : f.findChildren<QWidget*>()) {
        // findChildren has already returned its finished list, so a save dialog first created by
        // this call cannot disturb the loop. The search is recursive, so inner widgets of the
        // controls, such as those of a combo box, are swept too.
        if (!hinted.contains(widget) && !f.SaveDialog1().isAncestorOf(widget)) {
            EXPECT_TRUE(widget->toolTip().isEmpty()) << widget->metaObject()->className();
        }
    }
    // findChildren does not return the form itself, so it needs its own check.
    EXPECT_TRUE(f.toolTip().isEmpty());
}

TEST_F(FormLayoutTest, DesignSelectionsAndStatusFrame) {
    TForm1 f(dialogs, errorBox, library);
    // One start choice for each radio group: no search word, receiving number from Rmks1, fixed
    // sending number.
    EXPECT_TRUE(f.RadioButton9->isChecked());
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_TRUE(f.RadioButton6->isChecked());
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_FALSE(f.ComboBox1->isEditable());
    // The list has its four items but none is chosen at the start; -1 is Qt's index for no
    // selection.
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
    ASSERT_EQ(f.ComboBox1->count(), 4);
    // Joining the items checks their texts and their order in one comparison.
    EXPECT_EQ(f.ComboBox1->itemText(0) + f.ComboBox1->itemText(1) + f.ComboBox1->itemText(2) +
                  f.ComboBox1->itemText(3),
              "PLMH");
    EXPECT_TRUE(f.AppFolder.empty());

    // isVisible is false for a child of a window that is not shown, so this must come before the
    // visibility check.
    f.show();
    EXPECT_TRUE(f.Button1->isVisible());
    EXPECT_TRUE(f.Button1->isEnabled());
    // In a Qt dialog, Enter can press a default or auto-default button while the focus is in
    // another field. Both flags are off for the button that runs the conversion.
    EXPECT_FALSE(f.Button4->isDefault());
    EXPECT_FALSE(f.Button4->autoDefault());
    EXPECT_EQ(f.Panel3->frameShape(), QFrame::Panel);
    EXPECT_EQ(f.Panel3->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(f.Panel1->frameShape(), QFrame::NoFrame);
    // alignment also holds vertical flags, so the horizontal one is masked out instead of
    // comparing the whole value.
    EXPECT_TRUE(f.StaticText1->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(f.StaticText2->alignment() & Qt::AlignHCenter);
}

TEST_F(FormLayoutTest, WindowTitleSizeAndFrame) {
    TForm1 f(dialogs, errorBox, library);
    const QString title = f.windowTitle();
    ASSERT_TRUE(title.startsWith(" VARDIN v1.01 "));
    ASSERT_TRUE(title.endsWith(" ( Use Hamlog50.dll )"));
    // The prefix has 14 characters and the suffix 21, but only 13 and 20 are cut, so the middle
    // keeps the blank at each end. If prefix and suffix shared a single blank, the middle would
    // have size 1 and the next check would fail; above 1, each has its own.
    const QString middle = title.mid(13, title.size() - 13 - 20);
    EXPECT_GT(middle.size(), 1);
    EXPECT_TRUE(middle.trimmed().isEmpty()) << middle.toStdString();

    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(f.minimumSize(), QSize(562, 372));
    EXPECT_EQ(f.maximumSize(), QSize(562, 372));
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(FormLayoutTest, FontsAskForTheMinchoFacesWithIpaStandingIn) {
    TForm1 f(dialogs, errorBox, library);
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced; the line edits below need no such help.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{&f, f.Label5, f.ComboBox1, f.Button4, f.RadioButton1}) {
        // font().family() gives the name that was asked for, not the face that is drawn, so this
        // holds even on a machine without that font.
        EXPECT_EQ(widget->font().family(), "ＭＳ Ｐ明朝") << widget->metaObject()->className();
        EXPECT_EQ(widget->font().pixelSize(), 13);
    }
    for (QLineEdit* edit : {f.Edit1, f.Edit2, f.Edit3, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10,
                            f.Edit11, f.Edit12, f.Edit16, f.Edit17}) {
        EXPECT_EQ(edit->font().family(), "ＭＳ 明朝");
        EXPECT_EQ(edit->font().pixelSize(), 13);
    }
    // Qt turns to the substitutes when the requested family is missing.
    EXPECT_TRUE(QFont::substitutes("ＭＳ Ｐ明朝").contains("IPAPMincho", Qt::CaseInsensitive));
    EXPECT_TRUE(QFont::substitutes("ＭＳ 明朝").contains("IPAMincho", Qt::CaseInsensitive));
    // Stops here with the list of found fonts, since without this font the resolved names below
    // would fail with less to go on.
    ASSERT_TRUE(QFontDatabase::families().contains("IPAPMincho", Qt::CaseInsensitive))
        << "fonts-ipafont-mincho (scripts/setup installs it) is not among the fonts Qt found: "
        << QFontDatabase::families().join(", ").toStdString();
    // QFontInfo reports the face really in use, which shows the substitution at work. This expects
    // a machine where the requested faces themselves are not installed.
    EXPECT_EQ(QFontInfo(f.Label5->font()).family(), "IPAPMincho");
    EXPECT_EQ(QFontInfo(f.Edit1->font()).family(), "IPAMincho");
}

TEST_F(FormLayoutTest, SaveDialogSettings) {
    TForm1 f(dialogs, errorBox, library);
    // Made when first asked for: a start reads nothing for it.
    EXPECT_TRUE(f.findChildren<QFileDialog*>().isEmpty());
    // The first call creates the dialog, so the check for no dialog has to stay above it. The next
    // line shows that a second call returns the same object.
    QFileDialog& d = f.SaveDialog1();
    EXPECT_EQ(&f.SaveDialog1(), &d);
    EXPECT_EQ(d.windowTitle(), "VARDIN            zLOG形式のログファイルを作成します");
    EXPECT_EQ(d.nameFilters(),
              QStringList({"zLOG Log files (*.zlo)", "zLOG Extended Log files (*.zlox)",
                           "JARL e-log R2.1 (*.txt)", "Cabrillo 3.0 (*.cbr)", "ADIF 3.1 (*.adi)",
                           "All files (*.*)"}));
    EXPECT_EQ(d.selectedNameFilter(), "zLOG Log files (*.zlo)");
    // Qt appends this to a file name typed without a suffix.
    EXPECT_EQ(d.defaultSuffix(), "ZLO");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    // The dialog itself raises no question about an existing file.
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    // Patterns match without regard to case, so *.zlo also lists .ZLO files.
    EXPECT_FALSE(d.filter() & QDir::CaseSensitive);
}

// Sends the key to whichever widget has the focus now and returns the one that has it afterwards,
// so calls chain into a walk. It needs an active window with a focused widget; the form argument
// is not read.
QWidget* FocusAfterTab(TForm1&, Qt::Key key = Qt::Key_Tab) {
    QTest::keyClick(QApplication::focusWidget(), key);
    return QApplication::focusWidget();
}

TEST_F(FormLayoutTest, TabVisitsTheInputsInStepOrderAndOnlyCheckedRadios) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    QApplication::setActiveWindow(&f);
    // An ASSERT, because without an active window there is no focus widget to send keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.Edit1);

    // The stops after Edit1, which has the focus at the start; the last entry is Edit1 again, so
    // the list also proves that the order closes into a loop. Each radio group appears once,
    // through its checked button. A new input has to be added at its place here.
    const std::vector<QWidget*> expected = {
        f.Edit2,       f.HamlogFolderBox, f.RadioButton9, f.Edit9,     f.RadioButton1,  f.CheckBox1,
        f.Edit7,       f.Edit8,           f.RadioButton6, f.Edit12,    f.Edit10,        f.Edit11,
        f.Edit3,       f.CheckBox2,       f.Edit6,        f.ComboBox1, f.Edit16,        f.Edit17,
        f.Button1,     f.PreviewButton,   f.Button4,      f.SetsBox,   f.SetSaveButton, f.RulesBox,
        f.CategoryBox, f.ZlogVersionBox,  f.Edit1};
    for (QWidget* next : expected) {
        EXPECT_EQ(FocusAfterTab(f), next) << next->metaObject()->className();
    }
    // From Edit1, one step backwards must wrap round to the last stop.
    EXPECT_EQ(FocusAfterTab(f, Qt::Key_Backtab), f.ZlogVersionBox);

    // Another checked button becomes the group's one tab stop.
    f.RadioButton8->setChecked(true);
    // Checking RadioButton8 and RadioButton5 replaces RadioButton9 and RadioButton6 as the stops
    // of their groups.
    f.RadioButton5->setChecked(true);
    // Focus goes to the stop just before the group, so a single Tab shows which radio button is
    // entered.
    f.HamlogFolderBox->setFocus();
    EXPECT_EQ(FocusAfterTab(f), f.RadioButton8);
    EXPECT_EQ(FocusAfterTab(f), f.Edit9);
    f.Edit8->setFocus();
    EXPECT_EQ(FocusAfterTab(f), f.RadioButton5);
    EXPECT_EQ(FocusAfterTab(f), f.Edit12);
}

// The controls added to the design's free space cover no other control, and
// their captions fit.
TEST_F(FormLayoutTest, SetControlsOverlapNothingAndTheirCaptionsFit) {
    TForm1 f(dialogs, errorBox, library);
    // Needed because the loop below skips invisible widgets; with the form unshown it would skip
    // them all and compare nothing.
    f.show();
    const QList<QWidget*> added = {f.SetsLabel,       f.SetsBox,     f.SetSaveButton,
                                   f.SetDeleteButton, f.RulesLabel,  f.RulesBox,
                                   f.CategoryLabel,   f.CategoryBox, f.ZlogVersionBox};
    // Converts to form coordinates, since the compared widgets have different parents. SetsBox at
    // (70, 0) in SetsPanel at (18, 305) becomes (88, 305), still 144 by 17.
    const auto inForm = [&f](const QWidget* w) {
        return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
    };
    for (QWidget* mine : added) {
        SCOPED_TRACE(mine->objectName().toStdString());
        EXPECT_TRUE(f.rect().contains(inForm(mine)));
        for (QWidget* other : f.findChildren<QWidget*>()) {
            // Left out are the two holding panels, hidden widgets, widgets in other windows, and
            // containers or inner parts of the control itself, whose rectangles overlap by nature.
            if (other == mine || other == f.SetsPanel || other == f.ContestPanel ||
                !other->isVisible() || other->window() != &f || other->isAncestorOf(mine) ||
                mine->isAncestorOf(other)) {
                continue;
            }
            EXPECT_FALSE(inForm(mine).intersects(inForm(other)))
                << other->metaObject()->className() << " " << other->objectName().toStdString();
        }
    }
    for (QWidget* caption :
         {static_cast<QWidget*>(f.SetsLabel), static_cast<QWidget*>(f.SetSaveButton),
          static_cast<QWidget*>(f.SetDeleteButton), static_cast<QWidget*>(f.RulesLabel),
          static_cast<QWidget*>(f.CategoryLabel), static_cast<QWidget*>(f.ZlogVersionBox)}) {
        // sizeHint is the width the widget asks for with its font and text, so a longer caption or
        // a larger font fails here instead of being cut off on screen.
        EXPECT_LE(caption->sizeHint().width(), caption->width())
            << caption->objectName().toStdString();
    }
}

TEST_F(FormLayoutTest, EachPanelIsOneExclusiveRadioGroup) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    const std::vector<std::vector<QRadioButton*>> groups = {
        {f.RadioButton7, f.RadioButton8, f.RadioButton9},
        {f.RadioButton1, f.RadioButton2, f.RadioButton3},
        {f.RadioButton4, f.RadioButton5, f.RadioButton6}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Clicks each button of each group and after every click recounts all three groups. A
        // click that unchecked a button in another group would leave that group with a count of 0.
        for (QRadioButton* clicked : groups[g]) {
            QTest::mouseClick(clicked, Qt::LeftButton);
            for (std::size_t other = 0; other < groups.size(); ++other) {
                int checked = 0;
                for (QRadioButton* button : groups[other]) {
                    checked += button->isChecked() ? 1 : 0;
                }
                EXPECT_EQ(checked, 1) << "group " << other;
            }
            EXPECT_TRUE(clicked->isChecked());
        }
    }
    // Clicking in one group leaves the others' choices alone.
    EXPECT_TRUE(f.RadioButton9->isChecked());
    // RadioButton9 and RadioButton3 were the last ones clicked in their groups, and both must have
    // survived the clicks made in the groups after them.
    EXPECT_TRUE(f.RadioButton3->isChecked());
}

// Sends one key event for each UTF-16 unit, with the character as the event's text and no real key
// code. That lets the tests type kana and the yen sign; a character made of two units would arrive
// as two events.
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

TEST_F(FormLayoutTest, ContestNameRefusesTheSingleByteBackslashOnly) {
    TForm1 f(dialogs, errorBox, library);
    // What is typed after the initial "X", and the part of it that must get through.
    struct Case {
        QString typed;
        QString added;
    };
    const Case cases[] = {
        {"\\", ""},                                    // backslash, 0x5C
        {QString(QChar(0x00A5)), ""},                  // yen sign, also 0x5C in code page 932
        {"a\\b", "ab"},                                // the rest of the typing goes through
        {QStringLiteral("＼"), QStringLiteral("＼")},  // full-width backslash passes
        {"/~", "/~"},
    };
    for (const Case& c : cases) {
        // Starts each case from the same text, so a fully refused input shows as "X" alone and
        // nothing carries over from the case before.
        PutText(f.Edit3, "X");
        Type(f.Edit3, c.typed);
        EXPECT_EQ(f.Edit3->text(), "X" + c.added) << c.typed.toStdString();
    }
    // Text that arrives otherwise is not filtered.
    f.Edit3->selectAll();
    // insert replaces the selection without a key event, so the backslash stays and the text is
    // exactly the inserted one.
    f.Edit3->insert("A\\B");
    EXPECT_EQ(f.Edit3->text(), "A\\B");
    // Refused characters are dropped silently, with no message box.
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

TEST_F(FormLayoutTest, LimitsBindTypingInBytesButNotTextsPutIn) {
    TForm1 f(dialogs, errorBox, library);
    // The field starts as "1"; without clearing it, only seven of the typed digits would fit into
    // the limit of 8.
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, "1234567890");
    EXPECT_EQ(f.Edit1->text(), "12345678");

    // A double-byte character counts two bytes, as the program takes the text.
    f.Edit17->clear();
    // The limit of Edit17 is 35 bytes. Seventeen kana take 34, and the eighteenth would need 36,
    // so three of the twenty are refused.
    Type(f.Edit17, QString(20, QChar(0x30A2)));  // ア
    EXPECT_EQ(f.Edit17->text(), QString(17, QChar(0x30A2)));
    // One byte is left after the 34, enough for a single-byte character.
    Type(f.Edit17, "x");
    EXPECT_EQ(f.Edit17->text(), QString(17, QChar(0x30A2)) + "x");

    // A longer text put in is shown whole; typing adds nothing to it until it
    // is shorter than the limit.
    const QString longName = QString(60, 'N');
    PutText(f.Edit3, longName);
    EXPECT_EQ(f.Edit3->text(), longName);
    QTest::keyClicks(f.Edit3, "x");
    EXPECT_EQ(f.Edit3->text(), longName);
    // Two deletions bring 60 characters down to 58, still over the limit of 50, so the typing that
    // follows is refused. Deleting must work even while the text is too long.
    QTest::keyClick(f.Edit3, Qt::Key_Backspace);
    QTest::keyClick(f.Edit3, Qt::Key_Backspace);
    QTest::keyClicks(f.Edit3, "xyz");
    EXPECT_EQ(f.Edit3->text(), QString(58, 'N'));
    // Selected text does not count, because typing replaces it: 58 less 10 leaves 48, so x and y
    // fit and z is refused.
    f.Edit3->setSelection(0, 10);
    QTest::keyClicks(f.Edit3, "xyz");
    EXPECT_EQ(f.Edit3->text(), "xy" + QString(48, 'N'));  // back to the limit of 50
}

TEST_F(FormLayoutTest, PowerListTakesNoTypedText) {
    TForm1 f(dialogs, errorBox, library);
    f.show();
    f.ComboBox1->setFocus();
    QTest::keyClicks(f.ComboBox1, "X");
    EXPECT_EQ(f.ComboBox1->count(), 4);
    // No item begins with X, so the search finds nothing and the selection stays empty.
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
    // Typing only searches the items.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(f.ComboBox1, "H");
    EXPECT_EQ(f.ComboBox1->currentText(), "H");
}

}  // namespace
}  // namespace vardin::testing
