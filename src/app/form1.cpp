#include "app/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/dialogs.h"
#include "app/form_run_window.h"
#include "app/path_box.h"
#include "app/preview_dialog.h"
#include "app/save_dialog.h"
#include "app/summary_dialog.h"
#include "app/typing_limit.h"
#include "app/window_place.h"
#include "contest/contest_files.h"
#include "convert/contest_score.h"
#include "convert/conversion_run.h"
#include "convert/log_format.h"
#include "messages/japanese.h"
#include "places/hamlog_folder.h"
#include "places/recent_folders.h"
#include "settings/field_rules.h"
#include "settings/setting_table.h"
#include "settings/settings_error.h"
#include "settings/settings_sets.h"
#include "system/version.h"
#include "text/bytes.h"
#include "text/codepage.h"
#include "text/paths.h"

namespace vardin {

const char* const kWindowTitle = " VARDIN " VARDIN_TITLE_VERSION
                                 "                                                            "
                                 "( Use Hamlog50.dll )";

namespace {

// The folder box's placeholder while no folder is chosen.
const char* const kNoFolderChosen = "（未選択）";

QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Texts go into a control as Unicode and come out as code page 932.
QString Shown(const SjisString& sjis) {
    return ToQt(SjisToUtf8Lossy(sjis));
}
SjisString Taken(const QString& text) {
    return Utf8ToSjisLossy(text.toStdString());
}

// The call sign box's capitals: a-z only, as the program folds everywhere.
QString AsciiUpperText(QString text) {
    for (QChar& c : text) {
        c = QChar(AsciiUpper(c.unicode()));
    }
    return text;
}

const QString kProportionalFace = QStringLiteral("ＭＳ Ｐ明朝");
const QString kFixedFace = QStringLiteral("ＭＳ 明朝");

QFont Mincho(const QString& face) {
    // Where the two Mincho faces are missing, the IPA faces of the same
    // design stand in for them.
    QFont::insertSubstitution(kProportionalFace, QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(kFixedFace, QStringLiteral("IPAMincho"));
    QFont font(face);
    font.setPixelSize(13);
    font.setStyleHint(QFont::Serif);
    return font;
}

template <typename Widget>
Widget* Place(QWidget* parent, int left, int top, int width, int height) {
    auto* widget = new Widget(parent);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = Place<QLabel>(parent, left, top, width, height);
    label->setText(text);
    return label;
}

// The setting a control shows, kept on the control (its key in the settings
// table), and which of a group of three a radio button stands for.
constexpr const char* kSettingProperty = "vardinSetting";
constexpr const char* kChoiceProperty = "vardinChoice";

const Setting* SettingOfControl(const QObject* control) {
    const QVariant key = control->property(kSettingProperty);
    return key.isValid() ? &SettingNamed(key.toByteArray().toStdString()) : nullptr;
}

const FieldRule* RuleOfEdit(const QObject* edit) {
    const Setting* setting = SettingOfControl(edit);
    return setting != nullptr ? &setting->rule : nullptr;
}

// `control` shows the setting `key`: the window reads and fills it with the
// others.
template <typename Control>
Control* ShowsSetting(Control* control, std::string_view key) {
    control->setProperty(kSettingProperty, QByteArray(key.data(), static_cast<int>(key.size())));
    return control;
}

// The three buttons of a group show the setting `key`, 0, 1 and 2.
void ShowsChoice(std::string_view key, QRadioButton* first, QRadioButton* second,
                 QRadioButton* third) {
    int index = 0;
    for (QRadioButton* button : {first, second, third}) {
        ShowsSetting(button, key)->setProperty(kChoiceProperty, index++);
    }
}

// An edit box that takes what its field's rule lets the user type; `keys`
// sees its key presses when the rule changes or refuses typed characters.
QLineEdit* MakeEdit(QWidget* parent, int left, int top, int width, int height, std::string_view key,
                    QObject* keys) {
    auto* edit = ShowsSetting(Place<QLineEdit>(parent, left, top, width, height), key);
    edit->setFont(Mincho(kFixedFace));
    const FieldRule& rule = RuleOf(key);
    if (rule.maxBytes != kNoByteLimit) {
        new TypingLimit(rule.maxBytes, edit);
    }
    if (rule.upperCase || !rule.forbidden.empty()) {
        edit->installEventFilter(keys);
    }
    if (rule.upperCase) {
        // Typed letters become capitals in the key filter (keeping the undo
        // history); this catches what arrives otherwise: pasted, dropped or
        // composed text.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const QString upper = AsciiUpperText(text);
            if (upper != text) {
                const int cursor = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(cursor);
            }
        });
    }
    return edit;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& text, int left, int top, int width,
                        int height) {
    auto* button = Place<QRadioButton>(parent, left, top, width, height);
    button->setText(text);
    // Only the checked button of a group is a tab stop; the arrow keys move
    // within the group.
    button->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(button, &QAbstractButton::toggled, button, [button](bool checked) {
        button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return button;
}

QFrame* MakePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = Place<QFrame>(parent, left, top, width, height);
    panel->setFrameStyle(QFrame::NoFrame);
    return panel;
}

// The substitute faces draw Latin letters wider than the faces the layout was
// made for, so a caption that would not fit its fixed box is narrowed a little
// instead of being cut off.
void FitCaption(QWidget* widget) {
    QFont font = widget->font();
    for (int stretch = 99; widget->sizeHint().width() > widget->width() && stretch >= 70;
         --stretch) {
        font.setStretch(stretch);
        widget->setFont(font);
    }
}

}  // namespace

TForm1::TForm1(FormDialogs& dialogs, ErrorBox& errorBox, HamlogAccess& library, FileWrites& writes,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      errorBox_(errorBox),
      library_(library),
      writes_(writes) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setFont(Mincho(kProportionalFace));
    setFixedSize(562, 372);
    BuildControls();
    SetTabOrder();
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) {
            FitCaption(widget);
        }
    }

    ConversionSettings design = DesignValues(SjisString()).inputs;
    // The hidden paths stay empty until FormCreate knows the program's folder,
    // and the power list has no selection until the settings are loaded.
    design.OutputFilename.clear();
    design.DatabasePath.clear();
    design.Power = -1;
    ShowValues(design);
    Edit1->setFocus();
    AppFolder.clear();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    GroupBox2 = Place<QGroupBox>(this, 4, 6, 554, 167);
    GroupBox2->setTitle(QStringLiteral("HAMLOGデータ定義"));
    Label5 = MakeLabel(GroupBox2, QStringLiteral("① レコード番号"), 19, 28, 86, 13);
    Edit1 = MakeEdit(GroupBox2, 129, 24, 70, 21, "RecordStart", this);
    Label2 = MakeLabel(GroupBox2, QStringLiteral("～"), 206, 28, 13, 13);
    Edit2 = MakeEdit(GroupBox2, 226, 24, 70, 21, "RecordEnd", this);

    Panel4 = MakePanel(GroupBox2, 13, 51, 528, 24);
    Label4 = MakeLabel(Panel4, QStringLiteral("② 検索ワード"), 6, 6, 75, 13);
    RadioButton7 = MakeRadio(Panel4, QStringLiteral("Rmks1"), 115, 4, 57, 17);
    RadioButton8 = MakeRadio(Panel4, QStringLiteral("Rmks2"), 172, 4, 59, 17);
    RadioButton9 = MakeRadio(Panel4, QStringLiteral("なし"), 235, 4, 56, 17);
    ShowsChoice("SearchSel", RadioButton7, RadioButton8, RadioButton9);
    Edit9 = MakeEdit(Panel4, 288, 1, 232, 21, "SearchWord", this);

    Panel1 = MakePanel(GroupBox2, 11, 73, 529, 27);
    Label7 = MakeLabel(Panel1, QStringLiteral("③ 受信ナンバー"), 8, 9, 93, 13);
    RadioButton1 = MakeRadio(Panel1, QStringLiteral("Rmks1"), 117, 8, 57, 17);
    RadioButton2 = MakeRadio(Panel1, QStringLiteral("Rmks2"), 174, 8, 59, 17);
    RadioButton3 = MakeRadio(Panel1, QStringLiteral("Code"), 237, 8, 56, 17);
    ShowsChoice("RecvStrSel", RadioButton1, RadioButton2, RadioButton3);
    CheckBox1 = ShowsSetting(Place<QCheckBox>(Panel1, 301, 8, 87, 17), "RecvNumOnly");
    CheckBox1->setText(QStringLiteral("数字列のみ"));
    Label8 = MakeLabel(Panel1, QStringLiteral("先頭"), 395, 9, 26, 13);
    Edit7 = MakeEdit(Panel1, 430, 5, 27, 21, "RecvTop", this);
    Label9 = MakeLabel(Panel1, QStringLiteral("桁数"), 464, 9, 26, 13);
    Edit8 = MakeEdit(Panel1, 495, 4, 27, 21, "RecvCols", this);

    Panel2 = MakePanel(GroupBox2, 11, 100, 529, 30);
    Label13 = MakeLabel(Panel2, QStringLiteral("④ 送信ナンバー"), 8, 8, 93, 13);
    RadioButton4 = MakeRadio(Panel2, QStringLiteral("Rmks1"), 117, 7, 57, 17);
    RadioButton5 = MakeRadio(Panel2, QStringLiteral("Rmks2"), 174, 7, 57, 17);
    RadioButton6 = MakeRadio(Panel2, QStringLiteral("固定"), 237, 7, 48, 18);
    ShowsChoice("SendStrSel", RadioButton4, RadioButton5, RadioButton6);
    Label18 = MakeLabel(Panel2, QStringLiteral("─"), 286, 9, 13, 13);
    Edit12 = MakeEdit(Panel2, 302, 5, 76, 21, "SendFix", this);
    Label14 = MakeLabel(Panel2, QStringLiteral("先頭"), 395, 10, 26, 13);
    Edit10 = MakeEdit(Panel2, 430, 5, 27, 21, "SendTop", this);
    Label15 = MakeLabel(Panel2, QStringLiteral("桁数"), 464, 10, 26, 13);
    Edit11 = MakeEdit(Panel2, 495, 5, 27, 21, "SendCols", this);

    StaticText2 = MakeLabel(
        GroupBox2,
        QStringLiteral("※ソースデータ末尾の半角スペースを除去した文字列を基に各処理が行われます"),
        10, 141, 535, 17);
    StaticText2->setAlignment(Qt::AlignCenter);

    GroupBox3 = Place<QGroupBox>(this, 4, 184, 554, 120);
    GroupBox3->setTitle(QStringLiteral("追加データ定義"));
    Label3 = MakeLabel(GroupBox3, QStringLiteral("⑤ コンテスト名称"), 19, 29, 95, 13);
    Edit3 = MakeEdit(GroupBox3, 129, 24, 256, 21, "ContestName", this);
    CheckBox2 = ShowsSetting(Place<QCheckBox>(GroupBox3, 395, 27, 148, 17), "AutoFilename");
    CheckBox2->setText(QStringLiteral("西暦年_⑤.ZLOで保存"));
    Label6 = MakeLabel(GroupBox3, QStringLiteral("⑥ 自コールサイン"), 19, 57, 98, 13);
    Edit6 = MakeEdit(GroupBox3, 129, 53, 99, 21, "MyCall", this);
    Label19 = MakeLabel(GroupBox3, QStringLiteral("Pwr"), 248, 58, 20, 13);
    ComboBox1 = ShowsSetting(Place<QComboBox>(GroupBox3, 278, 53, 40, 21), "Power");
    ComboBox1->setEditable(false);
    ComboBox1->addItems(
        {QStringLiteral("P"), QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("H")});
    ComboBox1->setCurrentIndex(-1);
    Label20 = MakeLabel(GroupBox3, QStringLiteral("TX#"), 326, 58, 24, 13);
    Edit16 = MakeEdit(GroupBox3, 356, 53, 28, 21, "TxNumber", this);
    Label1 = MakeLabel(GroupBox3, QStringLiteral("⑦ メモ"), 19, 85, 38, 13);
    Edit17 = MakeEdit(GroupBox3, 129, 82, 256, 21, "Memo", this);
    Button1 = Place<QPushButton>(GroupBox3, 412, 81, 111, 25);
    Button1->setText(QStringLiteral("保存ﾌｫﾙﾀﾞｰ確認"));

    // In the free space right of TX#, above the convert button.
    PreviewButton = Place<QPushButton>(GroupBox3, 412, 50, 111, 25);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setText(QStringLiteral("プレビュー"));
    PreviewButton->setAutoDefault(false);
    PreviewButton->setToolTip(
        QStringLiteral("ファイルを書かずに、変換されるQSOと件数・注意を一覧します"));

    BuildSetControls();
    BuildContestControls();
    // In row ①'s free space.
    HamlogFolderLabel = MakeLabel(GroupBox2, QStringLiteral("HAMLOG"), 305, 28, 44, 13);
    HamlogFolderBox = Place<PathBox>(GroupBox2, 352, 24, 190, 21);
    HamlogFolderBox->setObjectName(QStringLiteral("HamlogFolderBox"));
    HamlogFolderBox->setEditable(false);
    HamlogFolderBox->setPlaceholderText(QString::fromUtf8(kNoFolderChosen));
    HamlogFolderBox->setToolTip(QStringLiteral(
        "使うHAMLOGのフォルダーです（VARDIN.iniもここに保存）。別のフォルダーや最近の"
        "フォルダーを選べます"));
    HamlogFolderLabel->setBuddy(HamlogFolderBox);
    folderChooser_ =
        new HamlogFolderChooser(*HamlogFolderBox, *this, dialogs_, errorBox_, *this, writes_);

    Button4 = Place<QPushButton>(this, 416, 319, 111, 34);
    Button4->setText(QStringLiteral("⑧ 変換実行"));
    // Enter does not press it.
    Button4->setAutoDefault(false);
    Button4->setDefault(false);
    Button1->setAutoDefault(false);

    Panel3 = Place<QFrame>(this, 18, 323, 382, 28);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setLineWidth(1);
    StaticText1 = MakeLabel(Panel3, QStringLiteral("  HAMLOGと同じフォルダーで実行させて下さい"), 8,
                            6, 367, 17);
    StaticText1->setAlignment(Qt::AlignCenter);

    Button4->setToolTip(QStringLiteral(
        "変換を行います。  "
        "完了後には必ず変換保存ファイルをzLOGで開き補完処理（自動で行われる）を行って下さい。"));
    for (QLineEdit* edit : {Edit1, Edit2}) {
        edit->setToolTip(QStringLiteral("変換を行うレコード番号の範囲を指定します"));
    }
    for (QRadioButton* button : {RadioButton7, RadioButton8}) {
        button->setToolTip(QStringLiteral("検索ワードが記述された項目を指定します"));
    }
    RadioButton9->setToolTip(QStringLiteral("条件検索を行いません"));
    Edit9->setToolTip(QStringLiteral("Rmks1または2に含まれる検索ワードを指定します"));
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
        button->setToolTip(QStringLiteral("受信ナンバーが記述された項目を指定します"));
    }
    for (QLineEdit* edit : {Edit7, Edit10}) {
        edit->setToolTip(QStringLiteral("先頭の桁位置を指定します （１～）"));
    }
    for (QLineEdit* edit : {Edit8, Edit11}) {
        edit->setToolTip(QStringLiteral("指定された先頭の位置から始まる桁数を指定します （１～）"));
    }
    CheckBox1->setToolTip(QStringLiteral(
        "指定されている桁数に達するまでに数字以外の文字があるとき直前の桁位置までを有効とします"));
    for (QRadioButton* button : {RadioButton4, RadioButton5, RadioButton6}) {
        button->setToolTip(QStringLiteral("送信ナンバーが記述された項目を指定します"));
    }
    Edit3->setToolTip(
        QStringLiteral("コンテスト名称を指定します。 （半角「\\」は使用できません）"));
    Edit6->setToolTip(QStringLiteral("自局のコールサインを指定します"));
    ComboBox1->setToolTip(QStringLiteral("出力コード ( P,L,M,H ) を指定します"));
    Edit16->setToolTip(QStringLiteral("送信機番号 ( 0～ ) を指定します"));
    Edit17->setToolTip(QStringLiteral("記述した内容をmemo欄に転記します （全ＱＳＯ共通）"));
    Button1->setToolTip(QStringLiteral(
        "エクスプロ－ラーで開きます "
        "（保存フォルダーの指定は「⑧変換実行」ボタン選択後の一連の操作の中で行います）"));
    CheckBox2->setToolTip(
        QStringLiteral("YYYY_コンテスト名称.ZLO のファイル名で変換結果を保存します"));

    connect(Button4, &QPushButton::clicked, this, [this] {
        // A preview being made stops first, so the run never runs inside
        // other work; it is made again once the run has ended.
        const bool previewStopped = preview_ != nullptr && preview_->StopWork();
        {
            const QScopedValueRollback<bool> running(running_, true);
            ReportErrors(errorBox_, [this] { Button4Click(); });
        }
        if (previewStopped && !afterStop_ && !closeAfterRun_) {
            preview_->Refresh();
        }
        if (afterStop_) {
            std::exchange(afterStop_, nullptr)();
        }
        // A close asked for during the run was held back until the file was
        // complete.
        if (closeAfterRun_) {
            closeAfterRun_ = false;
            close();
        }
    });
    connect(Button1, &QPushButton::clicked, this,
            [this] { ReportErrors(errorBox_, [this] { Button1Click(); }); });
    connect(PreviewButton, &QPushButton::clicked, this,
            [this] { ReportErrors(errorBox_, [this] { PreviewClick(); }); });
    setsRow_ = new SetsRow(*SetsBox, *SetSaveButton, *SetDeleteButton, *StaticText1, *this,
                           dialogs_, errorBox_, *this, writes_);
}

void TForm1::BuildSetControls() {
    // Below the inputs they hold, left of the convert button, as wide as the
    // status line under them.
    SetsPanel = Place<QWidget>(this, 18, 305, 382, 17);
    SetsLabel = MakeLabel(SetsPanel, QStringLiteral("設定セット"), 0, 2, 66, 13);
    SetsBox = Place<QComboBox>(SetsPanel, 70, 0, 144, 17);
    SetsBox->setObjectName(QStringLiteral("SetsBox"));
    SetsBox->setEditable(false);
    SetsBox->setPlaceholderText(QStringLiteral("（未選択）"));
    SetsBox->setToolTip(
        QStringLiteral("コンテストごとに保存した設定です。選ぶとその値が①～⑦に入ります"));
    SetSaveButton = Place<QPushButton>(SetsPanel, 218, 0, 80, 17);
    SetSaveButton->setObjectName(QStringLiteral("SetSaveButton"));
    SetSaveButton->setText(QStringLiteral("保存"));
    SetSaveButton->setToolTip(QStringLiteral("今の入力を、名前を付けた設定セットとして保存します"));
    SetDeleteButton = Place<QPushButton>(SetsPanel, 302, 0, 80, 17);
    SetDeleteButton->setObjectName(QStringLiteral("SetDeleteButton"));
    SetDeleteButton->setText(QStringLiteral("削除"));
    SetDeleteButton->setToolTip(QStringLiteral("選んでいる設定セットを削除します"));
    SetDeleteButton->setEnabled(false);
    for (QPushButton* button : {SetSaveButton, SetDeleteButton}) {
        button->setAutoDefault(false);
    }
    // In the free space under the convert button: the strip beside the sets
    // row has no room left for it.
    ZlogVersionBox = Place<QComboBox>(this, 416, 354, 111, 17);
    ZlogVersionBox->setObjectName(QStringLiteral("ZlogVersionBox"));
    ZlogVersionBox->setEditable(false);
    ZlogVersionBox->addItems({QStringLiteral("zLog 2"), QStringLiteral("zLog 3")});
    ZlogVersionBox->setPlaceholderText(QStringLiteral("zLog: 未選択"));
    ZlogVersionBox->setCurrentIndex(-1);
    ZlogVersionBox->setToolTip(
        QStringLiteral("ファイルを読むzLogです。zLog 3 は 10.4 GHz から 248 GHz のバンドと DV を"
                       "読めます。未選択なら、両方で同じに読める値だけを書き込みます"));
}

void TForm1::BuildContestControls() {
    // Under the status line, as wide as the sets row above it.
    ContestPanel = Place<QWidget>(this, 18, 354, 382, 17);
    RulesLabel = MakeLabel(ContestPanel, QStringLiteral("コンテスト"), 0, 2, 66, 13);
    RulesBox = Place<QComboBox>(ContestPanel, 70, 0, 144, 17);
    RulesBox->setObjectName(QStringLiteral("RulesBox"));
    RulesBox->setEditable(false);
    RulesBox->setToolTip(
        QStringLiteral("得点とチェックに使うコンテストの規約です。データベースのフォルダーに置いた"
                       "「名前.contest」も選べます"));
    RulesLabel->setBuddy(RulesBox);
    CategoryLabel = MakeLabel(ContestPanel, QStringLiteral("参加部門"), 218, 2, 56, 13);
    CategoryBox = Place<QComboBox>(ContestPanel, 278, 0, 104, 17);
    CategoryBox->setObjectName(QStringLiteral("CategoryBox"));
    CategoryBox->setEditable(false);
    CategoryBox->setToolTip(QStringLiteral("参加部門のコード（例 XAM）です"));
    CategoryLabel->setBuddy(CategoryBox);
    connect(RulesBox, &QComboBox::activated, this, [this] {
        ShowContest(Taken(RulesBox->currentData().toString()), Taken(CategoryBox->currentText()));
    });
    // The summary belongs with the contest; a menu entry leaves the row's
    // controls where they are.
    auto* summary = new QAction(
        ToQt(Japanese({.kind = MessageKind::SummaryDialogTitle})) + QStringLiteral("..."),
        ContestPanel);
    summary->setObjectName(QStringLiteral("SummaryAction"));
    connect(summary, &QAction::triggered, this, &TForm1::SummaryClick);
    // The boxes take the menu themselves: a right-click on a combo box is not
    // sure to reach the row behind it.
    for (QWidget* row : {static_cast<QWidget*>(ContestPanel), static_cast<QWidget*>(RulesBox),
                         static_cast<QWidget*>(CategoryBox)}) {
        row->addAction(summary);
        row->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void TForm1::SummaryClick() {
    if (const std::optional<ConversionSettings> given =
            dialogs_.AskSummary(this, QString(), CurrentValues().inputs)) {
        TakeSummary(*given);
    }
}

void TForm1::TakeSummary(const ConversionSettings& values) {
    dialogValues_ = WithDialogValues(dialogValues_, values);
}

void TForm1::OfferElogHandOff() {
    const Utf8String page(kJarlUploadPage);
    if (!dialogs_.AskYesNo(this,
                           ToQt(Japanese({.kind = MessageKind::ElogHandOff, .text = page})))) {
        return;
    }
    QFile file(ToQt(SjisToUtf8Lossy(outputFilename_)));
    if (!file.open(QIODevice::ReadOnly)) {
        // The user can still paste it by hand: where it is, and where to.
        dialogs_.ShowInformation(this, ToQt(Japanese({.kind = MessageKind::ElogWritten,
                                                      .path = SjisToUtf8Lossy(outputFilename_),
                                                      .text = page})));
        return;
    }
    const QByteArray sjis = file.readAll();
    QGuiApplication::clipboard()->setText(ToQt(SjisToUtf8Lossy(
        std::string_view(sjis.constData(), static_cast<std::size_t>(sjis.size())))));
    const QPointer<TForm1> self(this);
    dialogs_.OpenUrl(ToQt(page), [self, page] {
        if (self) {
            self->dialogs_.ShowInformation(
                self, ToQt(JapaneseLines({{.kind = MessageKind::ElogPageNotOpened, .text = page},
                                          {.kind = MessageKind::ElogCopied}})));
        }
    });
}

void TForm1::ShowContest(const SjisString& rules, const SjisString& category) {
    const QSignalBlocker blockRules(RulesBox);
    const QSignalBlocker blockCategory(CategoryBox);
    const std::vector<std::filesystem::path> folders =
        contest::ContestFolders(SjisToUtf8(HamlogFolder).value_or(Utf8String()));
    RulesBox->clear();
    RulesBox->addItem(QStringLiteral("（なし）"), QString());
    for (const std::string& name : contest::ContestNames(folders)) {
        RulesBox->addItem(ToQt(SjisToUtf8Lossy(name)), ToQt(SjisToUtf8Lossy(name)));
    }
    const QString chosen = ToQt(SjisToUtf8Lossy(TrimRightView(rules)));
    int index = RulesBox->findData(chosen);
    if (index < 0) {
        RulesBox->addItem(chosen, chosen);  // a name with no file: kept, said by the run
        index = RulesBox->count() - 1;
    }
    RulesBox->setCurrentIndex(index);

    CategoryBox->clear();
    if (!chosen.isEmpty()) {
        try {
            if (const std::optional<contest::Contest> loaded =
                    contest::LoadContest(Taken(chosen), folders)) {
                for (const contest::Category& c : loaded->categories) {
                    CategoryBox->addItem(ToQt(c.code));
                }
            }
        } catch (const contest::ContestFileError&) {
            // The preview and the run say what is wrong with the file.
        }
    }
    const QString code = ToQt(SjisToUtf8Lossy(TrimRightView(category)));
    if (!code.isEmpty() && CategoryBox->findText(code) < 0) {
        CategoryBox->addItem(code);
    }
    CategoryBox->setCurrentIndex(code.isEmpty() ? (CategoryBox->count() > 0 ? 0 : -1)
                                                : CategoryBox->findText(code));
}

void TForm1::SetTabOrder() {
    const QWidget* order[] = {Edit1,  Edit2,        RadioButton7, RadioButton8, RadioButton9,
                              Edit9,  RadioButton1, RadioButton2, RadioButton3, CheckBox1,
                              Edit7,  Edit8,        RadioButton4, RadioButton5, RadioButton6,
                              Edit12, Edit10,       Edit11,       Edit3,        CheckBox2,
                              Edit6,  ComboBox1,    Edit16,       Edit17,       Button1,
                              Button4};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }
    // The preview comes before the conversion it shows.
    setTabOrder(Button1, PreviewButton);
    // The folder ends row ①.
    setTabOrder(Edit2, HamlogFolderBox);
    // The sets come last, right after the convert button (and just before
    // the first input, going back).
    setTabOrder(Button4, SetsBox);
    setTabOrder(SetsBox, SetSaveButton);
    setTabOrder(SetSaveButton, SetDeleteButton);
    setTabOrder(SetDeleteButton, RulesBox);
    setTabOrder(RulesBox, CategoryBox);
    setTabOrder(CategoryBox, ZlogVersionBox);
}

WindowSettings TForm1::CurrentValues() const {
    WindowSettings values;
    values.PosX = pos().x();
    values.PosY = pos().y();
    // Every control that shows a setting, by the setting's kind; a group
    // without a checked button reads as its third.
    for (const Setting& setting : AllSettings()) {
        if (setting.kind == SettingKind::Selection) {
            *setting.field(values).number = 2;
        }
    }
    for (const QWidget* control : findChildren<QWidget*>()) {
        const Setting* setting = SettingOfControl(control);
        if (setting == nullptr) {
            continue;
        }
        const SettingField field = setting->field(values);
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            *field.text = Taken(edit->text());
        } else if (const auto* button = qobject_cast<const QRadioButton*>(control)) {
            if (button->isChecked()) {
                *field.number = button->property(kChoiceProperty).toInt();
            }
        } else if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
            *field.check = check->isChecked();
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            *field.number = list->currentIndex();
        }
    }
    // The zLog box lists zLog 2 and zLog 3; no item while unset.
    values.inputs.ZlogVersion = ZlogVersionBox->currentIndex() == 0   ? kZlog2
                                : ZlogVersionBox->currentIndex() == 1 ? kZlog3
                                                                      : kZlogUnset;
    values.inputs.OutputFilename = outputFilename_;
    values.inputs.DatabasePath = databasePath_;
    values.inputs = WithDialogValues(std::move(values.inputs), dialogValues_);
    // The contest's two lists hold names, not indexes.
    values.inputs.ContestRules = Taken(RulesBox->currentData().toString());
    values.inputs.ContestCategory =
        values.inputs.ContestRules.empty() ? SjisString() : Taken(CategoryBox->currentText());
    values.lastSet = setsRow_->Chosen();
    return values;
}

void TForm1::ShowValues(const ConversionSettings& in) {
    WindowSettings values;
    values.inputs = in;
    for (QWidget* control : findChildren<QWidget*>()) {
        const Setting* setting = SettingOfControl(control);
        if (setting == nullptr) {
            continue;
        }
        const SettingField field = setting->field(values);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            PutText(edit, Shown(*field.text));
        } else if (auto* button = qobject_cast<QRadioButton*>(control)) {
            if (button->property(kChoiceProperty).toInt() ==
                ShownNumber(setting->kind, *field.number)) {
                button->setChecked(true);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setChecked(*field.check);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setCurrentIndex(ShownNumber(setting->kind, *field.number));
        }
    }
    ShowZlogVersion(in.ZlogVersion);
    SetPaths(in.OutputFilename, in.DatabasePath);
    ShowContest(in.ContestRules, in.ContestCategory);
    dialogValues_ = WithDialogValues(dialogValues_, in);
}

void TForm1::SetPaths(const SjisString& output, const SjisString& database) {
    if (output == outputFilename_ && database == databasePath_) {
        return;
    }
    outputFilename_ = output;
    databasePath_ = database;
    emit PathsChanged();
}

QRect TForm1::ConvertButtonGeometry() const {
    return Button4->geometry();
}

void TForm1::TakeOutputPath(const SjisString& path) {
    SetPaths(path, databasePath_);
}

void TForm1::TakeZlogVersion(std::int32_t zlogVersion) {
    ShowZlogVersion(zlogVersion);
}

void TForm1::ShowRunStatus(const QString& text) {
    StaticText1->setText(text);
}

void TForm1::EnableInputs(bool enabled) {
    for (QWidget* input :
         {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBox3),
          static_cast<QWidget*>(Button4), SetsPanel, static_cast<QWidget*>(ZlogVersionBox)}) {
        input->setEnabled(enabled);
    }
    if (enabled) {
        Button4->setFocus();
    }
}

std::chrono::steady_clock::time_point TForm1::PaceTime() const {
    return runClock ? runClock() : std::chrono::steady_clock::now();
}

void TForm1::ShowZlogVersion(std::int32_t zlogVersion) {
    ZlogVersionBox->setCurrentIndex(zlogVersion == kZlog2 ? 0 : zlogVersion == kZlog3 ? 1 : -1);
}

void TForm1::FormCreate(const Utf8String& executablePath) {
    // Every path the program keeps is a code page 932 text. A folder that text
    // cannot spell would only name some other folder, so none is kept: the
    // window then works on its design values and saves nothing.
    const std::optional<SjisString> sjisExecutable = Utf8ToSjis(executablePath);
    if (!sjisExecutable) {
        throw MessageError({.kind = MessageKind::ProgramFolderNotShiftJis, .path = executablePath});
    }
    AppFolder = AppFolderOf(*sjisExecutable);
    HamlogFolder = AppFolder;
    const Utf8String ownFolder = executablePath.substr(0, executablePath.rfind('/') + 1);
    const HamlogFolderChooser::StartChoice choice = folderChooser_->ChooseAtStart(ownFolder);
    if (!choice.ownFolder) {
        ownFolder_ = false;
        const std::optional<Utf8String>& chosen = choice.chosen;
        const std::optional<SjisString> sjis = chosen ? Utf8ToSjis(*chosen + "/") : std::nullopt;
        HamlogFolder = sjis.value_or(SjisString());
        if (chosen && !sjis) {
            errorBox_.Show(ErrorBoxText(
                Japanese({.kind = MessageKind::HamlogFolderNotShiftJis, .path = *chosen})));
        } else if (chosen) {
            folderChooser_->Remember(*chosen);
        }
    }
    // Without a HAMLOG folder the program's own folder gives the paths, and
    // no settings file is read or saved.
    const SjisString& folder = HamlogFolder.empty() ? AppFolder : HamlogFolder;
    ConversionSettings design = DesignValues(folder).inputs;
    if (HamlogFolder.empty()) {
        design.DatabasePath.clear();
    }
    SetPaths(outputFilename_, design.DatabasePath);

    WindowSettings values = CurrentValues();
    values.inputs.OutputFilename = design.OutputFilename;
    // Before it is shown a window has no place of its own yet (the window
    // manager gives it one), so "not stored" is told apart from any position.
    // A stored place is used only where the title bar and the convert button
    // can be reached; else the window goes where they can.
    constexpr std::int32_t kNotStored = std::numeric_limits<std::int32_t>::min();
    values.PosX = kNotStored;
    values.PosY = kNotStored;
    ProfileRead read;
    if (!HamlogFolder.empty()) {
        read = LoadSettings(SettingsFilePath(HamlogFolder), values);
    } else {
        values.inputs.Power = design.Power;  // what a load selects when none is stored
    }
    ShowHamlogFolder();
    const bool keepFile = TellSettingsRead(read);
    const auto stored = [](std::int32_t value) {
        return value != kNotStored ? std::optional<int>(value) : std::nullopt;
    };
    const WindowShape shape{QSize(width(), height() + kTitleBarHeight),
                            Button4->geometry().translated(0, kTitleBarHeight)};
    if (const std::optional<QPoint> place =
            StartPlace(stored(values.PosX), stored(values.PosY), pos(), shape, AvailableScreens(),
                       QCursor::pos())) {
        move(*place);
    }
    ShowValues(values.inputs);
    if (keepFile) {
        unchangedSince_ = CurrentValues().inputs;
    }
    ShowSets(values.lastSet);
}

bool TForm1::TellSettingsRead(const ProfileRead& read) {
    bool keep = true;
    settingsNote_.clear();
    if (read.status == ProfileRead::Status::BadText) {
        // The values it could read are used, but the file is the user's to
        // mend: it is saved over only once the user has changed a setting.
        settingsNote_ = QString::fromUtf8(
            Japanese({.kind = read.marked ? MessageKind::SettingsLineNotUtf8Status
                                          : MessageKind::SettingsLineUnreadableStatus,
                      .count = read.badLine}));
    } else if (const std::optional<Message> cannot = CannotReadSettings(read, "VARDIN.ini")) {
        // Nothing of it could be read: the window starts from the first
        // start's values, and the file, whatever it holds, stays as it is
        // until the user changes a setting.
        settingsNote_ = QString::fromStdString(Japanese(*cannot, Tense::Done));
    } else {
        keep = false;
        if (read.utf8) {
            // Said once: the window saves the file back in Shift-JIS.
            settingsNote_ =
                QString::fromUtf8(Japanese({.kind = MessageKind::SettingsReadAsUtf8Status}));
        }
    }
    if (!settingsNote_.isEmpty()) {
        StaticText1->setText(settingsNote_);
    }
    return keep;
}

void TForm1::FormClose() {
    if (HamlogFolder.empty()) {
        return;  // no folder to keep the settings in
    }
    if (unchangedSince_ && CurrentValues().inputs == *unchangedSince_) {
        return;  // the settings file did not read whole and nothing was changed
    }
    SaveSettings(SettingsFilePath(HamlogFolder), CurrentValues(), writes_);
}

void TForm1::UsePlaces(const UserPlaces& places, std::optional<Utf8String> folderArgument) {
    folderChooser_->UsePlaces(places, std::move(folderArgument));
}

bool TForm1::OpenHamlogFolder(const Utf8String& folder) {
    const std::optional<Utf8String> hamlog = HamlogFolderOf(folder);
    if (!hamlog) {
        throw MessageError({.kind = MessageKind::ChosenFolderWithoutDatabase, .path = folder});
    }
    const std::optional<SjisString> sjis = Utf8ToSjis(*hamlog == "/" ? *hamlog : *hamlog + "/");
    if (!sjis) {
        throw MessageError({.kind = MessageKind::HamlogFolderNotShiftJis, .path = *hamlog});
    }
    // The folder left keeps its settings. When they cannot be saved there (a
    // read-only folder or file) the user chooses, as at close: stay to fix
    // the cause, nothing lost, or leave without saving, so that no folder
    // can keep the user from every other one.
    try {
        FormClose();
    } catch (const SettingsWriteError& error) {
        if (!dialogs_.AskYesNo(
                this, ErrorBoxText(JapaneseErrorText(error)) + QStringLiteral("\n\n") +
                          ToQt(Japanese({.kind = MessageKind::SwitchWithoutSavingQuestion})))) {
            return false;
        }
    }
    HamlogFolder = *sjis;
    ownFolder_ = false;
    WindowSettings values = DesignValues(HamlogFolder);
    values.PosX = pos().x();
    values.PosY = pos().y();
    const ProfileRead read = LoadSettings(SettingsFilePath(HamlogFolder), values);
    ShowValues(values.inputs);
    unchangedSince_.reset();
    folderChooser_->Remember(*hamlog);
    ShowHamlogFolder();
    if (TellSettingsRead(read)) {
        unchangedSince_ = CurrentValues().inputs;
    }
    ShowSets(values.lastSet);
    return true;
}

void TForm1::ShowHamlogFolder() {
    Utf8String inUse = SjisToUtf8Lossy(HamlogFolder);
    if (inUse.size() > 1 && inUse.back() == '/') {
        inUse.pop_back();
    }
    folderChooser_->Show(inUse);
    if (ownFolder_) {
        return;  // the window as it always was in HAMLOG's own folder
    }
    const QFontMetrics statusMetrics(StaticText1->font());
    StaticText1->setText(
        // What reading the folder's settings found comes before its name,
        // which the title shows too.
        !settingsNote_.isEmpty() && !inUse.empty() ? settingsNote_
        : inUse.empty()
            ? ToQt(Japanese({.kind = MessageKind::NoFolderStatus}))
            : statusMetrics.elidedText(
                  ToQt(Japanese({.kind = MessageKind::FolderInUseStatus, .path = inUse})),
                  Qt::ElideMiddle, StaticText1->width() - 8));
    setWindowTitle(inUse.empty() ? QString::fromUtf8(kWindowTitle)
                                 : QStringLiteral(" VARDIN " VARDIN_TITLE_VERSION "   ") +
                                       ToQt(inUse) + QStringLiteral("      ( Use Hamlog50.dll )"));
}

bool TForm1::FolderChosenFor(MessageKind refusal) {
    if (!HamlogFolder.empty()) {
        return true;
    }
    // Without a folder there is no database to read and no folder to propose
    // the file in: the user picks one first, or learns why nothing happens.
    const std::optional<Utf8String> chosen = folderChooser_->Ask();
    if (!chosen) {
        StaticText1->setText(ToQt(Japanese({.kind = refusal})));
        return false;
    }
    return OpenHamlogFolder(*chosen) && !HamlogFolder.empty();
}

void TForm1::Button4Click() {
    if (!FolderChosenFor(MessageKind::NoFolderNoRun)) {
        return;
    }
    FormRunWindow window(static_cast<RunHost&>(*this), dialogs_, errorBox_);
    const RunResult result = RunConversion(window, library_, RandomQsoIdStart(), writes_);
    // A user who is closing the window (or a signal that closes it) is not
    // held up by a note about a file that is complete. After any other end
    // the notes came with the error, if at all.
    if (result.outcome != RunOutcome::Converted || closeAfterRun_ || StopRequested()) {
        return;
    }
    // With a contest chosen the box also tells its checks and the score.
    std::vector<Message> notes = result.notes;
    Utf8String score;
    if (result.score) {
        notes.insert(notes.end(), result.score->notes.begin(), result.score->notes.end());
        for (const Utf8String& line : ScoreTableLines(*result.score, Language::Japanese)) {
            score += "\n" + line;
        }
    }
    if (!notes.empty() || !score.empty()) {
        const Utf8String lines = JapaneseLines(notes);
        // Each line of the score starts with its line break.
        dialogs_.ShowInformation(this, ToQt(lines.empty() ? score.substr(1) : lines + score));
    }
    if (result.converted > 0 && &LogFormatNamed(outputFilename_) == &JarlElogFormat()) {
        OfferElogHandOff();
    }
}

void TForm1::Button1Click() {
    const PathParts parts = SplitPath(outputFilename_);
    const SjisString folder = parts.drive + parts.directory;
    QString shown = QDir::homePath();
    if (!folder.empty()) {
        // A folder that cannot be spelled in UTF-8 names no folder there is.
        const std::optional<Utf8String> utf8 = SjisToUtf8(folder);
        if (!utf8) {
            return;
        }
        shown = ToQt(*utf8);
    }
    // Without a file manager the user still learns where the file is.
    const QPointer<TForm1> self(this);
    dialogs_.OpenFolder(shown, [self, shown] {
        if (self) {
            self->dialogs_.ShowInformation(
                self, ToQt(Japanese({.kind = MessageKind::OutputFolderNotOpened,
                                     .path = shown.toStdString()})));
        }
    });
}

QFileDialog& TForm1::SaveDialog1() {
    if (saveDialog_ == nullptr) {
        saveDialog_ = NewSaveDialog(this);
    }
    return *saveDialog_;
}

void TForm1::PreviewClick() {
    if (!FolderChosenFor(MessageKind::NoFolderNoPreview)) {
        return;
    }
    if (preview_ == nullptr) {
        preview_ = new PreviewDialog(
            library_, [this] { return CurrentValues().inputs; },
            [this](std::int32_t first, std::int32_t last) {
                Edit1->setText(QString::number(first));
                Edit2->setText(QString::number(last));
            },
            this);
        preview_->WatchInputs(this);
        connect(this, &TForm1::PathsChanged, preview_, [this] {
            if (preview_->isVisible()) {
                preview_->refreshTimer->start();
            }
        });
        preview_->mayRefresh = [this] { return !running_; };
    }
    if (!preview_->isVisible()) {
        // Beside the window, leaving the record range and ⑧ in sight.
        const QRect range = Label5->geometry().united(Edit2->geometry());
        preview_->PlaceBeside(*this, {range.translated(GroupBox2->pos()), Button4->geometry()});
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
    preview_->Refresh();
}

std::optional<SjisString> TForm1::SetFolder() const {
    if (HamlogFolder.empty()) {
        return std::nullopt;
    }
    return SetFolderOf(SettingsFilePath(HamlogFolder));
}

void TForm1::ShowSets(const SjisString& selected) {
    setsRow_->Show(selected);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (running_) {
        // Closing now would hide the window while the run goes on unseen.
        closeAfterRun_ = true;
        return;
    }
    const QScopedValueRollback<bool> closing(closing_, true);
    try {
        FormClose();
        event->accept();
    } catch (const std::exception& error) {
        // The user may keep the window to fix the cause, or leave without
        // saving: a failed save never traps them in the window. The question
        // says why, so the user can tell whether fixing it is worth staying.
        if (dialogs_.AskCloseWithoutSaving(this, ErrorBoxText(JapaneseErrorText(error)))) {
            event->accept();
        }
    }
    // No preview work outlives the window.
    if (event->isAccepted() && preview_ != nullptr) {
        preview_->StopWork();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const FieldRule* rule = RuleOfEdit(watched);
    if (rule == nullptr || key->text().isEmpty()) {
        return QWidget::eventFilter(watched, event);
    }
    // A single-byte character the field refuses (the backslash, which
    // Japanese keyboards also type as the yen sign, in a contest name) is not
    // typed at all.
    const SjisString typed = Utf8ToSjisLossy(key->text().toStdString());
    if (typed.size() == 1 && Forbids(*rule, typed[0])) {
        return true;
    }
    if (rule->upperCase) {
        const QString text = key->text();
        const QString upper = AsciiUpperText(text);
        if (upper != text) {
            QKeyEvent capital(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                              key->nativeVirtualKey(), key->nativeModifiers(), upper,
                              key->isAutoRepeat(), static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(watched, &capital);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vardin
