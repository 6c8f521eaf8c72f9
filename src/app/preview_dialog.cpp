/*
 * Builds a preview of the conversion on a worker thread and shows it in a dialog beside the
 * window. Refresh copies the settings and passes the work to StartWork; the work returns a Finish,
 * a function that WorkEnded runs on the dialog's thread, so the worker itself touches no widget.
 * One piece of work runs at a time: busy_, job_ and watcher_ describe it, and a refresh asked for
 * meanwhile cancels it and sets again_. The table model sorts a list of references into a shared
 * preview that is not changed once shown.
 */
#include "app/preview_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <utility>

#include "app/preview_place.h"
#include "convert/contest_score.h"
#include "convert/conversion_run.h"
#include "messages/japanese.h"
#include "text/codepage.h"

namespace vardin {
namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Qt8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
QString FromSjis(std::string_view sjis) {
    return Qt8(SjisToUtf8Lossy(sjis));
}

// A change of the inputs is looked at once typing pauses.
constexpr int kRefreshDelayMs = 400;

// The table shows at least this many rows wherever the screen has room.
constexpr int kShownRows = 12;
// The notes take this many lines and scroll beyond, so that they never take
// the table's rows; so do a text format's lines.
constexpr int kNotesLines = 3;
constexpr int kFileLines = 5;
// The widest text a column up to the received number usually holds.
const char* const kWidestCells[] = {"999999", "2024/06/15", "21:00J",    "JA1ABC/KH6", "1200MHz",
                                    "RTTY",   "1,296,000",  "599 1001H", "599 1001H"};
// ShowingSize reads one text for each column from 0 to kRcvd, so a column added before kRcvd needs
// a text here too.
static_assert(std::size(kWidestCells) == PreviewModel::kRcvd + 1);
// Room a cell takes beside its text.
constexpr int kCellMargin = 12;

// The preview with its duplicate marks, made on the worker thread.
MarkedPreview MarkDupes(Preview preview) {
    // Needs its own statement before the return: a braced list is evaluated from left to right, so
    // there the preview would be moved away before its duplicates were looked for.
    DupeFindings dupes = FindDupes(preview);
    return {std::move(preview), std::move(dupes)};
}

}  // namespace

PreviewModel::PreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

// preview_ is a bare pointer into what marked_ owns, so the two change together, and rows_ is
// rebuilt before the reset ends and the view reads again. A null preview leaves an empty table.
// The period is kept for the next preview.
void PreviewModel::SetPreview(std::shared_ptr<const MarkedPreview> preview) {
    beginResetModel();
    marked_ = std::move(preview);
    preview_ = marked_ ? &marked_->preview : nullptr;
    rows_.clear();
    if (preview_) {
        rows_ = PreviewRows(*preview_);
    }
    endResetModel();
}

// The period is only stored: no row is dropped or moved for it. ProblemText, data and sort compare
// it with a QSO's time when they are called.
void PreviewModel::SetPeriod(const QsoPeriod& period) {
    period_ = period;
    if (!rows_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
    }
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // The multiplier and the points come after the problem column, so without a score the table
    // simply ends earlier and no column changes its number.
    return preview_ && preview_->score ? kColumns : kProblem + 1;
}

// A reference of 0 or more is an index into qsos; a negative one is the complement of an index
// into skipped, so -1 means skipped[0] and -3 means skipped[2]. A plain minus sign could not tell
// skipped[0] from qsos[0]. The row is not checked here: the caller must pass one below rowCount,
// with a preview set.
const PreviewQso* PreviewModel::QsoAt(int row) const {
    const std::int32_t ref = rows_[static_cast<std::size_t>(row)];
    return ref >= 0 ? &preview_->qsos[static_cast<std::size_t>(ref)] : nullptr;
}

const PreviewSkip* PreviewModel::SkipAt(int row) const {
    const std::int32_t ref = rows_[static_cast<std::size_t>(row)];
    return ref < 0 ? &preview_->skipped[static_cast<std::size_t>(~ref)] : nullptr;
}

// Null for a record left out, and also for a QSO beyond the end of the marks: the list of marks is
// not taken to be as long as that of the QSOs.
const DupeMark* PreviewModel::MarkAt(int row) const {
    const std::int32_t ref = rows_[static_cast<std::size_t>(row)];
    const auto& marks = marked_->dupes.marks;
    return ref >= 0 && static_cast<std::size_t>(ref) < marks.size()
               ? &marks[static_cast<std::size_t>(ref)]
               : nullptr;
}

// Any negative result means that the row holds no QSO: -1 for a row out of range, the raw
// reference for a record left out. ShowFileLines tests nothing but the sign.
std::int64_t PreviewModel::QsoIndex(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)] : -1;
}

// Serves the problem column and the tooltip, and an empty result also tells data to leave the row
// uncoloured. A record left out has its one reason; a QSO may gather several, the period's first.
QString PreviewModel::ProblemText(int row) const {
    if (const PreviewSkip* skip = SkipAt(row)) {
        return Qt8(SkipReasonText(skip->reason));
    }
    // Not null here: a row refers either to a record left out, which returned above, or to a QSO.
    const PreviewQso* qso = QsoAt(row);
    QStringList problems;
    if (period_.Limits() && !period_.Contains(qso->Time().UtcMinute())) {
        problems << Qt8(SkipReasonText(SkipReason::OutsidePeriod));
    }
    for (const Message& problem : QsoProblems(*preview_, *qso, MarkAt(row))) {
        problems << Qt8(Japanese(problem));
    }
    return problems.join(QStringLiteral("、"));
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    // The row is checked here once, since the lookups by row below index rows_ without a check.
    if (!index.isValid() || !preview_ || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    if (role == Qt::BackgroundRole) {
        if (ProblemText(row).isEmpty()) {
            return {};
        }
        // A record left out or a QSO outside the period in red, a duplicate
        // in orange, a station worked in another mode in yellow.
        const DupeMark* mark = MarkAt(row);
        // Being outside the period outranks a duplicate mark, so a duplicate outside it is red,
        // not orange. SkipAt is tested first because QsoAt gives null for a record left out.
        const bool outside =
            SkipAt(row) != nullptr ||
            (period_.Limits() && !period_.Contains(QsoAt(row)->Time().UtcMinute()));
        if (!outside && mark != nullptr) {
            return QBrush(mark->kind == DupeKind::Dupe ? QColor(255, 214, 170)
                                                       : QColor(255, 246, 200));
        }
        // Besides the records left out and the QSOs outside the period, a QSO without a mark that
        // has some other problem ends up here.
        return QBrush(QColor(255, 222, 222));
    }
    if (role == Qt::ToolTipRole) {
        const QString problem = ProblemText(row);
        return problem.isEmpty() ? QVariant() : QVariant(problem);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const int column = index.column();
    if (const PreviewSkip* skip = SkipAt(row)) {
        // What the record holds of its own, so the user knows which QSO it was.
        const PreviewTexts t = preview_->Texts(*skip);
        switch (column) {
            case kNumber:
                return skip->number;
            case kDate:
                return FromSjis(t.date);
            case kTime:
                return FromSjis(t.time);
            case kCall:
                return FromSjis(t.call);
            case kProblem:
                return ProblemText(row);
            default:
                return {};
        }
    }
    // The records left out have all returned above, so the pointer can be followed.
    const PreviewQso& qso = *QsoAt(row);
    const PreviewTexts t = preview_->Texts(qso);
    switch (column) {
        case kNumber:
            return qso.number;
        case kDate:
            return FromSjis(t.date);
        case kTime:
            return FromSjis(t.time);
        case kCall:
            return FromSjis(t.call);
        case kBand:
            return Qt8(BandShown(*preview_, qso));
        case kMode:
            return Qt8(ModeShown(*preview_, qso));
        case kFreq:
            return FromSjis(t.freq);
        case kSent:
            return FromSjis(t.sent);
        case kRcvd:
            return FromSjis(t.rcvd);
        case kMemo:
            // The memo belongs to the whole preview, not to the QSO, so each QSO row shows the
            // same text.
            return FromSjis(preview_->memo);
        case kMultiplier:
            return preview_->score ? Qt8(MultiplierText(t.rcvd, qso.newMultiplier)) : QVariant();
        case kPoints:
            return preview_->score ? QVariant(qso.points) : QVariant();
        case kProblem:
            return ProblemText(row);
        default:
            return {};
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[kColumns] = {
        "番号",         "日付",         "時刻", "コール", "バンド", "モード", "周波数 (kHz)",
        "送信ナンバー", "受信ナンバー", "メモ", "問題",   "マルチ", "得点"};
    return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

// Only rows_ is reordered. The preview's own lists stay as they are, so the references and the
// marks, which go by a QSO's index, still match afterwards.
void PreviewModel::sort(int column, Qt::SortOrder order) {
    if (!preview_) {
        return;
    }
    // Keys straight from the compact rows: a million rows sort in a moment.
    const Preview& p = *preview_;
    // The record number breaks ties between equal keys in the other columns, so it has to be found
    // for both kinds of row.
    const auto number = [&](std::int32_t ref) {
        return ref >= 0 ? p.qsos[static_cast<std::size_t>(ref)].number
                        : p.skipped[static_cast<std::size_t>(~ref)].number;
    };
    // Of a record left out only the call is compared. In the other text columns it counts as
    // empty, which puts it before the QSOs that have a text when the order is ascending.
    const auto text = [&](std::int32_t ref) -> std::string_view {
        if (ref < 0) {
            return column == kCall ? p.Texts(p.skipped[static_cast<std::size_t>(~ref)]).call
                                   : std::string_view();
        }
        const PreviewQso& q = p.qsos[static_cast<std::size_t>(ref)];
        const PreviewTexts t = p.Texts(q);
        switch (column) {
            case kCall:
                return t.call;
            case kSent:
                return t.sent;
            case kRcvd:
                return t.rcvd;
            case kFreq:
                return t.freq;
            default:
                return {};
        }
    };
    const auto value = [&](std::int32_t ref) -> std::int64_t {
        if (ref < 0) {
            const PreviewSkip& s = p.skipped[static_cast<std::size_t>(~ref)];
            // In the problem column a record left out ranks by its reason, from 1 up, so it is
            // never mixed with the QSOs at 0. In the other number columns the smallest value puts
            // it first when ascending.
            return column == kProblem ? 1 + static_cast<std::int64_t>(s.reason)
                                      : std::numeric_limits<std::int64_t>::min();
        }
        const PreviewQso& q = p.qsos[static_cast<std::size_t>(ref)];
        switch (column) {
            case kDate:
            case kTime:
                // Both columns sort by the moment of the QSO, not by the text shown, so sorting by
                // time does not bring together the same hour of different days.
                return q.Time().UtcMinute();
            case kBand:
                return q.band;
            case kMode:
                return q.mode;
            case kMultiplier:
                return q.newMultiplier ? 1 : 0;
            case kPoints:
                return q.points;
            case kProblem: {
                const DupeMark* mark = ref < static_cast<std::int32_t>(marked_->dupes.marks.size())
                                           ? &marked_->dupes.marks[static_cast<std::size_t>(ref)]
                                           : nullptr;
                // The rank of a mark: a duplicate stands above a station worked in another mode,
                // and no mark gives 0.
                const std::int64_t dupe = mark == nullptr                     ? 0
                                          : mark->kind == DupeKind::Dupe      ? 20
                                          : mark->kind == DupeKind::OtherMode ? 10
                                                                              : 0;
                // The 100 outweighs either mark, so the period decides first: a duplicate outside
                // the period ranks 120, another mode outside it 110, a plain QSO outside it 100,
                // and a duplicate inside it 20.
                return (period_.Limits() && !period_.Contains(q.Time().UtcMinute()) ? 100 : 0) +
                       dupe;
            }
            default:
                return 0;
        }
    };
    const bool byText = column == kCall || column == kSent || column == kRcvd || column == kFreq;
    const auto less = [&](std::int32_t a, std::int32_t b) {
        // The memo is the same for all QSOs, so sorting by it falls back on the record number.
        if (column == kNumber || column == kMemo) {
            return number(a) < number(b);
        }
        if (byText) {
            const std::string_view ta = text(a);
            const std::string_view tb = text(b);
            // The texts are compared as raw bytes, without conversion to Unicode.
            return ta != tb ? ta < tb : number(a) < number(b);
        }
        const std::int64_t va = value(a);
        const std::int64_t vb = value(b);
        return va != vb ? va < vb : number(a) < number(b);
    };
    beginResetModel();
    if (order == Qt::AscendingOrder) {
        std::stable_sort(rows_.begin(), rows_.end(), less);
    } else {
        // Descending swaps the arguments instead of negating the result: a negated comparison
        // would be true for equal elements, which std::stable_sort does not allow. The tie-break
        // turns round as well, so the higher record number comes first.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](std::int32_t a, std::int32_t b) { return less(b, a); });
    }
    endResetModel();
}

QString PreviewModel::Tsv(const QModelIndexList& indexes) const {
    // The nested maps put the cells in order of row and column, whatever order the selection lists
    // them in.
    std::map<int, std::map<int, QString>> cells;
    for (const QModelIndex& index : indexes) {
        QString cell = data(index).toString();
        // A tab or a line feed inside a cell would read as the start of a new cell or row when
        // pasted.
        cell.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        cells[index.row()][index.column()] = cell;
    }
    QString tsv;
    // Whole rows go to a spreadsheet with their column titles.
    const bool wholeRows =
        !cells.empty() && std::all_of(cells.begin(), cells.end(), [this](const auto& row) {
            return row.second.size() == static_cast<std::size_t>(columnCount());
        });
    if (wholeRows) {
        QStringList titles;
        for (int column = 0; column < columnCount(); ++column) {
            titles << headerData(column, Qt::Horizontal).toString();
        }
        tsv += titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    for (const auto& [row, columns] : cells) {
        QStringList line;
        for (const auto& [column, cell] : columns) {
            line << cell;
        }
        tsv += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return tsv;
}

// What one piece of background work shares with the dialog.
struct PreviewDialog::Job {
    // Asks the work to stop at its next look. Set without dropped, as CancelWork does, it still
    // lets the Finish run in WorkEnded.
    std::atomic<bool> cancel{false};
    std::atomic<bool> dropped{false};  // its result will not be shown
    // Copied from paceClock before the work starts and only read after that, so it needs no lock.
    // When empty, the steady clock is used.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

// The pacing of work on the worker thread: its progress goes to the dialog's
// thread as a queued call, and it stops once its job is cancelled.
class PreviewDialog::WorkerProgress final : public PreviewProgress {
public:
    WorkerProgress(PreviewDialog& dialog, std::shared_ptr<Job> job)
        : dialog_(dialog), job_(std::move(job)) {}

    // The queued call holds the job by shared pointer, which keeps its address from being given to
    // a later job while the call waits. ShowWorkProgress can therefore tell old work from new by
    // comparing addresses alone.
    void ShowProgress(std::int64_t number, std::int64_t lastNumber) override {
        // The dialog outlives the work (it waits for it before it goes);
        // the call is dropped there when this work is no longer current.
        QMetaObject::invokeMethod(
            &dialog_,
            [dialog = &dialog_, job = job_, number, lastNumber] {
                dialog->ShowWorkProgress(job.get(), number, lastNumber);
            },
            Qt::QueuedConnection);
    }
    std::chrono::steady_clock::time_point PaceTime() const override {
        return job_->clock ? job_->clock() : std::chrono::steady_clock::now();
    }
    // Relaxed is enough: the flag stands alone, and no other data is read on the strength of it.
    bool Cancelled() override { return job_->cancel.load(std::memory_order_relaxed); }
    // False once nothing will show the result: work still to do on it is
    // left out, so the window waiting for the end waits no longer.
    bool ResultWanted() const { return !job_->dropped.load(); }

private:
    PreviewDialog& dialog_;
    std::shared_ptr<Job> job_;
};

PreviewDialog::PreviewDialog(HamlogAccess& library, std::function<ConversionSettings()> settings,
                             std::function<void(std::int32_t, std::int32_t)> fillRange,
                             QWidget* parent)
    : QDialog(parent),
      library_(library),
      settings_(std::move(settings)),
      fillRange_(std::move(fillRange)) {
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(QStringLiteral("プレビュー"));
    setModal(false);
    setSizeGripEnabled(true);
    resize(860, 520);

    databaseLine = new QLabel(this);
    databaseLine->setWordWrap(true);  // so the dialog can be narrow on a small screen
    databaseLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* periodLabel = new QLabel(QStringLiteral("期間(&P)"), this);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    sinceEdit = new QDateTimeEdit(this);
    untilEdit = new QDateTimeEdit(this);
    for (QDateTimeEdit* edit : {sinceEdit, untilEdit}) {
        edit->setDisplayFormat(format);
        edit->setTimeSpec(Qt::UTC);  // the zone is the box beside them
        // These signals can come before zoneBox exists or any preview is shown. PeriodChanged
        // looks at periodSet_ first and reads no control until it is set.
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { PeriodChanged(); });
    }
    periodLabel->setBuddy(sinceEdit);
    zoneBox = new QComboBox(this);
    zoneBox->addItems({QStringLiteral("日本時間"), QStringLiteral("UTC")});
    connect(zoneBox, &QComboBox::currentIndexChanged, this, [this] { PeriodChanged(); });
    periodButton = new QPushButton(QStringLiteral("この期間を範囲に"), this);
    connect(periodButton, &QPushButton::clicked, this, [this] { PeriodToRange(); });

    // Two lines, so the dialog fits beside the window on a small screen.
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(sinceEdit);
    periodRow->addWidget(new QLabel(QStringLiteral("～"), this));
    periodRow->addWidget(untilEdit);
    periodRow->addStretch();
    auto* periodZoneRow = new QHBoxLayout;
    periodZoneRow->addWidget(zoneBox);
    periodZoneRow->addWidget(periodButton);
    periodZoneRow->addStretch();

    model = new PreviewModel(this);
    table = new QTableView(this);
    table->setModel(model);
    // Turning sorting on makes the table sort at once. The model has no preview yet, and its sort
    // returns early for that.
    table->setSortingEnabled(true);
    table->sortByColumn(PreviewModel::kNumber, Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    auto* copy = new QAction(QStringLiteral("タブ区切りでコピー"), table);
    copy->setShortcut(QKeySequence::Copy);
    // The copy shortcut works while the table or a child of it has the focus, so it does not take
    // the key from the text fields of the dialog.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    table->addAction(copy);
    // The action added above is thereby the table's context menu too.
    table->setContextMenuPolicy(Qt::ActionsContextMenu);

    fileTitle = new QLabel(this);
    fileTitle->setWordWrap(true);
    fileText = new QPlainTextEdit(this);
    fileText->setReadOnly(true);
    fileText->setLineWrapMode(QPlainTextEdit::NoWrap);
    fileText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The height is fixed, so all that surrounds the text must be counted. With lines of 16
    // pixels, a frame of 1, a margin of 4 and a scroll bar of 14 it comes to 80 + 2 + 8 + 14 =
    // 104.
    fileText->setFixedHeight(kFileLines * fileText->fontMetrics().lineSpacing() +
                             2 * fileText->frameWidth() +
                             2 * static_cast<int>(fileText->document()->documentMargin()) +
                             fileText->horizontalScrollBar()->sizeHint().height());
    fileText->setTabChangesFocus(true);
    ShowFilePane(false);
    // Must come after setModel, which gives the table a new selection model; a connection made to
    // an earlier one would tell nothing about this model's rows.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowFileLines(); });

    countsLine = new QLabel(this);
    countsLine->setWordWrap(true);
    countsLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With a contest chosen: the per-band table and the score, under the rows.
    scoreText = new QLabel(this);
    scoreText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    scoreText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scoreText->hide();
    notesText = new QLabel(this);
    notesText->setWordWrap(true);
    notesText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notesText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notesArea_ = new QScrollArea(this);
    notesArea_->setWidget(notesText);
    notesArea_->setWidgetResizable(true);
    notesArea_->setFrameShape(QFrame::NoFrame);
    notesArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label inside may grow with its text; the area around it keeps its height and scrolls up
    // and down.
    notesArea_->setFixedHeight(kNotesLines * notesText->fontMetrics().lineSpacing() +
                               2 * notesText->margin());

    progressBar = new QProgressBar(this);
    progressBar->hide();
    cancelButton = new QPushButton(QStringLiteral("中止"), this);
    cancelButton->hide();
    connect(cancelButton, &QPushButton::clicked, this, [this] { CancelWork(); });
    refreshButton = new QPushButton(QStringLiteral("再表示(&R)"), this);
    connect(refreshButton, &QPushButton::clicked, this, [this] { Refresh(); });
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton* button : {periodButton, cancelButton, refreshButton, closeButton}) {
        // In a QDialog a push button is an automatic default, so Enter in a date field could press
        // one of these.
        button->setAutoDefault(false);
    }
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(progressBar, 1);
    bottomRow->addWidget(cancelButton);
    bottomRow->addStretch();
    bottomRow->addWidget(refreshButton);
    bottomRow->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(databaseLine);
    layout->addLayout(periodRow);
    layout->addLayout(periodZoneRow);
    layout->addWidget(table, 1);
    layout->addWidget(fileTitle);
    layout->addWidget(fileText);
    layout->addWidget(scoreText);
    layout->addWidget(countsLine);
    layout->addWidget(notesArea_);
    layout->addLayout(bottomRow);

    refreshTimer = new QTimer(this);
    refreshTimer->setSingleShot(true);
    // Starting a running timer begins its wait again, so a burst of changes ends in one refresh,
    // 400 ms after the last of them.
    refreshTimer->setInterval(kRefreshDelayMs);
    connect(refreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
}

PreviewDialog::~PreviewDialog() {
    // The worker holds a pointer to this dialog, so it must have ended before the members go.
    StopWork();
}

// Connects the controls the window has at the time of the call; one created later is not watched.
// The connections belong to this dialog and end with it.
void PreviewDialog::WatchInputs(QWidget* window) {
    const auto changed = [this] {
        // A hidden preview needs no refresh, and Refresh would turn back at once anyway.
        if (isVisible()) {
            refreshTimer->start();
        }
    };
    // Only the window's own controls: not this dialog's, nor the save dialog's.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window) {
            continue;
        }
        // One kind of signal for each kind of control. Plain push buttons are passed over, since
        // pressing them changes no input.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            connect(edit, &QLineEdit::textChanged, this, changed);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button != nullptr && button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, changed);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            connect(box, &QComboBox::currentIndexChanged, this, changed);
        }
    }
}

// The size at which the table shows kShownRows rows and its columns up to the received number
// without scrolling. It depends on which panes are visible, as the layout leaves hidden ones out
// of its minimum.
QSize PreviewDialog::ShowingSize() const {
    const QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column <= PreviewModel::kRcvd; ++column) {
        // The wider of the title and the usual text decides: a title of 50 pixels over a text of
        // 66 gives 66 + 12 = 78.
        width += std::max(
            header->sectionSizeHint(column),
            metrics.horizontalAdvance(QString::fromUtf8(kWidestCells[column])) + kCellMargin);
    }
    // The columns after it are reached by scrolling sideways.
    const int height = 2 * table->frameWidth() + header->sizeHint().height() +
                       kShownRows * table->verticalHeader()->defaultSectionSize() +
                       table->horizontalScrollBar()->sizeHint().height();
    // The rest of the dialog at its least, above and below the table.
    const QSize rest = layout()->totalMinimumSize();
    const QMargins margins = layout()->contentsMargins();
    // The layout's minimum already holds the table at its least height, so that is taken off
    // before the wanted one is added: 300 - 70 + 330 gives 560.
    return QSize(std::max(rest.width(), width + margins.left() + margins.right()),
                 rest.height() - table->minimumSizeHint().height() + height);
}

// The parts to keep are given in the window's own coordinates and turned into screen coordinates
// here, because PreviewPlace is given the screen and the frame in those.
void PreviewDialog::PlaceBeside(const QWidget& window, const QList<QRect>& keep) {
    QList<QRect> kept;
    for (const QRect& part : keep) {
        kept << QRect(window.mapToGlobal(part.topLeft()), part.size());
    }
    // The dialog gets a frame like the window's.
    const QRect frame = window.frameGeometry();
    // What the window system adds round the contents: a frame of 800 x 630 about a window of 800 x
    // 600 gives 0 x 30. It is added for the placing, which deals in whole frames, and taken off
    // again before resize, which does not.
    const QSize decoration = frame.size() - window.size();
    const QRect screen = window.screen() != nullptr ? window.screen()->availableGeometry() : frame;
    // The file's pane is part of the least size where the preview will have one.
    ShowFilePane(PreviewFormat(settings_()).wholeText);
    const QSize least = ShowingSize();
    const QRect place = PreviewPlace(screen, frame, kept, size().expandedTo(least) + decoration,
                                     least + decoration);
    // Never larger than its place, so it lies wholly on the screen even where
    // the screen is smaller than its contents like.
    const QSize inside = place.size() - decoration;
    // Comes before resize, because the layout would otherwise impose its own minimum and push the
    // dialog beyond its place. An explicit minimum takes precedence over the layout's.
    setMinimumSize(layout()->totalMinimumSize().boundedTo(inside));
    resize(inside);
    move(place.topLeft());
}

// Makes the preview anew from the present settings. It stops the timer first, so a refresh by
// button or after other work is not followed by a second one still waiting.
void PreviewDialog::Refresh() {
    refreshTimer->stop();
    // A closed preview shows nothing: it is made again when it is opened.
    if (!isVisible()) {
        return;
    }
    // While mayRefresh says no, the request is not lost: the timer brings it back here after
    // another 400 ms.
    if (mayRefresh && !mayRefresh()) {
        refreshTimer->start();
        return;
    }
    if (busy_) {
        // The work under way ends at its next record; then this one runs.
        again_ = true;
        // Only a request. WorkEnded finds again_ set, throws the old result away and calls
        // Refresh, which then reads the settings as they are by that time.
        CancelWork();
        return;
    }
    // Read here, on the dialog's thread, and captured by copy, so the worker reads no control and
    // the preview is made from one consistent set of inputs.
    const ConversionSettings settings = settings_();
    HamlogAccess& library = library_;
    StartWork([this, settings, &library](WorkerProgress& progress) -> Finish {
        // Only the preview's own reader is used here: the window's run opens
        // its own, and the library keeps its state in the reader's block.
        Cause opened;
        std::optional<Preview> preview = BuildPreview(settings, library, progress, &opened);
        std::shared_ptr<MarkedPreview> marked;
        // Looking for duplicates is left out when StopWork is waiting, since the Finish will not
        // be run.
        if (preview && progress.ResultWanted()) {
            marked = std::make_shared<MarkedPreview>(MarkDupes(std::move(*preview)));
        }
        // Everything that touches the widgets is put off into this function, which WorkEnded calls
        // on the dialog's thread.
        return [this, settings, opened, marked] { ShowResult(settings, opened, marked); };
    });
}

// Runs the work on another thread. The caller must have made sure that none is running, since job_
// and watcher_ are replaced without a look at the old ones.
void PreviewDialog::StartWork(Work work) {
    auto job = std::make_shared<Job>();
    job->clock = paceClock;
    job_ = job;
    busy_ = true;
    periodButton->setEnabled(false);
    watcher_ = new QFutureWatcher<Finish>(this);
    // Connected before the future is set, so that even work that ends at once is reported.
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] { WorkEnded(); });
    watcher_->setFuture(QtConcurrent::run([this, job, work = std::move(work)]() -> Finish {
        WorkerProgress progress(*this, job);
        // An exception becomes a Finish like any other, so WorkEnded can take the result without
        // catching anything itself.
        try {
            return work(progress);
        } catch (const std::exception& error) {
            // Said where the counts go, like a database that cannot be opened.
            const QString text = Qt8(JapaneseErrorText(error));
            return [this, text] {
                model->SetPreview(nullptr);
                ShowFileLines();
                countsLine->setText(text);
                notesText->clear();
            };
        }
    }));
}

// Called on the dialog's thread when the work has ended by itself or by cancelling, but not after
// StopWork, which deletes the watcher.
void PreviewDialog::WorkEnded() {
    const Finish finish = watcher_->result();
    // Deleted later, not now, because this method runs from the watcher's own signal.
    watcher_->deleteLater();
    watcher_ = nullptr;
    job_.reset();
    // Cleared before the Finish runs, which may itself call Refresh and so start new work; with
    // busy_ still set, Refresh would only wait for work that is over.
    busy_ = false;
    periodButton->setEnabled(true);
    progressBar->hide();
    cancelButton->hide();
    // The flag is cleared as it is read, so one request leads to one more refresh and not to an
    // endless round.
    if (std::exchange(again_, false)) {
        Refresh();  // the result is already out of date
        return;
    }
    finish();
}

// Ends the work and throws its result away; true if there was any. Unlike CancelWork it blocks
// until the worker has returned, so afterwards nothing on the other thread uses the dialog or the
// library.
bool PreviewDialog::StopWork() {
    if (watcher_ == nullptr) {
        return false;
    }
    job_->dropped = true;
    job_->cancel = true;
    watcher_->waitForFinished();
    // Deleted now, its end is never reported.
    delete watcher_;
    watcher_ = nullptr;
    // Progress calls already queued may still arrive. They find job_ empty, which matches no job,
    // and do nothing.
    job_.reset();
    busy_ = false;
    again_ = false;
    periodButton->setEnabled(true);
    progressBar->hide();
    cancelButton->hide();
    return true;
}

// Asks and returns at once. The state stays busy until WorkEnded comes, and without again_ the
// Finish of the cancelled work is still run.
void PreviewDialog::CancelWork() {
    if (job_) {
        job_->cancel = true;
    }
}

bool PreviewDialog::WorkCancelled() const {
    // job_ itself changes only while no work runs.
    return job_ && job_->cancel.load();
}

void PreviewDialog::ShowWorkProgress(const Job* job, std::int64_t number, std::int64_t lastNumber) {
    // The call may have been queued by work that has ended since; showing it would bring back the
    // bar and the button that WorkEnded has hidden.
    if (job != job_.get()) {
        return;
    }
    progressBar->setRange(0, 1000);
    // The bar counts in int, so the 64-bit numbers are scaled to thousandths: record 2500 of 10000
    // gives 250. A last number of 0 would divide by zero and shows as 0.
    progressBar->setValue(lastNumber > 0 ? static_cast<int>(number * 1000 / lastNumber) : 0);
    // Shown with the first report only, so work that ends without one never makes the bar flash
    // up.
    progressBar->show();
    cancelButton->show();
}

// The settings are the copy the work was started with, not the window's present ones, so the texts
// agree with the preview they stand beside.
void PreviewDialog::ShowResult(const ConversionSettings& settings, const Cause& opened,
                               std::shared_ptr<MarkedPreview> marked) {
    // A missing preview is reported as a database that could not be opened, with the cause the
    // work brought back.
    if (!marked) {
        model->SetPreview(nullptr);
        ShowFileLines();
        databaseLine->setText(Qt8(Japanese(CannotOpenDatabase(settings.DatabasePath, opened))));
        countsLine->clear();
        notesText->clear();
        return;
    }
    // Comes before the move below, which leaves the pointer empty.
    ShowPreview(*marked);
    // The conversion would not start at all.
    if (const std::optional<Message> refusal = SettingsRefusal(settings)) {
        // Added to the text that ShowPreview has just set, so it must follow it.
        countsLine->setText(countsLine->text() + QStringLiteral("\n") + Qt8(Japanese(*refusal)));
    }
    model->SetPreview(std::move(marked));
    const QHeaderView* header = table->horizontalHeader();
    // SetPreview puts the rows back in their first order. Ascending by number needs no more work;
    // any other order chosen in the header is applied again, so a refresh keeps it.
    if (header->sortIndicatorSection() != PreviewModel::kNumber ||
        header->sortIndicatorOrder() != Qt::AscendingOrder) {
        model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    // Each column as wide as the rows shown need; the problem column, last,
    // takes the rest.
    table->resizeColumnsToContents();
    // Last, since it reads both the new preview from the model and the selection in the table.
    ShowFileLines();
}

void PreviewDialog::ShowFilePane(bool shown) {
    fileTitle->setVisible(shown);
    fileText->setVisible(shown);
}

// Shows what the conversion would write for the selected QSOs, or the head of the file when no QSO
// is selected. Formats that are not text hide the pane.
void PreviewDialog::ShowFileLines() {
    const Preview* preview = model->Shown();
    const bool text = preview != nullptr && preview->format->wholeText;
    ShowFilePane(text);
    if (!text) {
        fileText->clear();
        return;
    }
    // The QSOs selected, in the file's order whatever the table's.
    std::vector<std::size_t> qsos;
    for (const QItemSelectionRange& range : table->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // Records left out have a negative index and are passed over, as they have no lines in
            // the file. A selection of nothing else therefore shows the head.
            if (const std::int64_t qso = model->QsoIndex(row); qso >= 0) {
                qsos.push_back(static_cast<std::size_t>(qso));
            }
        }
    }
    // The indices follow the QSOs' own order, not that of the rows, so sorting them undoes the
    // table's sorting. Removing repeats must come after it, since unique sees only neighbours.
    std::sort(qsos.begin(), qsos.end());
    qsos.erase(std::unique(qsos.begin(), qsos.end()), qsos.end());
    fileTitle->setText(
        Qt8(Japanese(qsos.empty() ? Message{.kind = MessageKind::PreviewFileHead}
                                  : Message{.kind = MessageKind::PreviewFileLines,
                                            .count = static_cast<std::int64_t>(qsos.size())})));
    QString shown;
    // Cancelling is tested first, then a missing file, so preview->file is followed only in the
    // last case, where it is known to be there.
    if (preview->cancelled) {
        shown = Qt8(Japanese({.kind = MessageKind::PreviewCancelled}));
    } else if (!preview->file) {
        Utf8String why;
        // A refusal of the file comes before a record that stops the conversion. With neither, the
        // reason stays empty.
        if (preview->fileRefusal) {
            why = Japanese(*preview->fileRefusal, Tense::Planned);
        } else if (preview->stopsAt) {
            why = Japanese({.kind = MessageKind::PreviewStopsAt,
                            .count = *preview->stopsAt,
                            .otherText = Japanese(preview->stopMessage)});
        }
        shown = Qt8(Japanese({.kind = MessageKind::PreviewFileNotWritten, .otherText = why}));
    } else {
        // The file's bytes as they read: no character spans two lines.
        std::string bytes;
        if (qsos.empty()) {
            bytes = preview->file->head;
        }
        for (const std::size_t qso : qsos) {
            // The file's lines are kept per QSO under the same index as the QSOs themselves.
            bytes += preview->file->qsos[qso];
        }
        shown = FromSjis(bytes);
        shown.remove(QLatin1Char('\r'));
    }
    // The last line's end would show as an empty line under it.
    if (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    fileText->setPlainText(shown);
}

// Fills the lines, the score and the notes around the table; the table itself gets its rows in
// ShowResult. All texts are set anew, so nothing of the last preview remains in them.
void PreviewDialog::ShowPreview(const MarkedPreview& marked) {
    const Preview& preview = marked.preview;
    const auto time = [](const std::optional<QsoTime>& t) {
        // A preview with no first or last QSO leaves the time blank in the line.
        return t ? QsoTimeText(*t) : Utf8String();
    };
    databaseLine->setText(Qt8(Japanese({.kind = MessageKind::PreviewDatabaseLine,
                                        .count = preview.recordCount,
                                        .path = Utf8String(preview.format->name),
                                        .text = time(preview.firstQso),
                                        .otherText = time(preview.lastQso)})));
    const WalkReport& c = preview.counts;
    QString counts = Qt8(Japanese({.kind = MessageKind::PreviewSummary, .skips = SkipsOf(c)}));
    // A record that stops the conversion and a cancelled preview are separate facts: each adds its
    // own line under the summary, and both may appear.
    if (preview.stopsAt) {
        counts +=
            QStringLiteral("\n") + Qt8(Japanese({.kind = MessageKind::PreviewStopsAt,
                                                 .count = *preview.stopsAt,
                                                 .otherText = Japanese(preview.stopMessage)}));
    }
    if (preview.cancelled) {
        counts += QStringLiteral("\n") + Qt8(Japanese({.kind = MessageKind::PreviewCancelled}));
    }
    countsLine->setText(counts);
    // Nothing is written yet: the notes say what the conversion would do.
    QString notes = Qt8(JapaneseLines(c.notes, Tense::Planned));
    // zLog marks its duplicates when it opens its own files, never a text
    // format's: the contest's check tells of those.
    if (const std::optional<Message> dupes = DupeNote(marked.dupes);
        dupes && !preview.format->wholeText) {
        // The line break is put in only when a note already stands there, so the notes never begin
        // with an empty line.
        notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + Qt8(Japanese(*dupes));
    }
    if (preview.contestRefusal) {
        notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) +
                 Qt8(Japanese(*preview.contestRefusal));
    }
    if (preview.score) {
        if (const QString checks = Qt8(JapaneseLines(preview.score->notes, Tense::Planned));
            !checks.isEmpty()) {
            notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + checks;
        }
        QStringList lines;
        for (const Utf8String& line : ScoreTableLines(*preview.score, Language::Japanese)) {
            lines << Qt8(line);
        }
        scoreText->setText(lines.join(QStringLiteral("\n")));
    } else {
        scoreText->clear();
    }
    scoreText->setVisible(preview.score.has_value());
    notesText->setText(notes);
    // The period starts as the span of the QSOs shown, in Japan time.
    if (!periodSet_ && !preview.qsos.empty()) {
        periodSet_ = true;
        const auto put = [](QDateTimeEdit* edit, std::int64_t utcMinute) {
            // The minute is shifted before it is split into date and time, so the day changes with
            // it: 18:00 UTC becomes 03:00 on the next day.
            const CivilTime t = CivilOf(utcMinute + kJapanOffsetMinutes);
            // The edits hold Japan time labelled as UTC, so that Qt applies no time zone or summer
            // time of its own to the digits.
            edit->setDateTime(
                QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute), Qt::UTC));
        };
        // Changing the zone without its signal keeps PeriodChanged from pairing the new zone with
        // the old dates. The edits do signal, and after the second one the model has the whole
        // period.
        const QSignalBlocker blockZone(zoneBox);
        zoneBox->setCurrentIndex(0);
        put(sinceEdit, preview.qsos.front().Time().UtcMinute());
        put(untilEdit, preview.qsos.back().Time().UtcMinute());
    }
}

// The limits in UTC minutes, whichever zone is chosen. The digits stay and the zone gives them
// their meaning: 21:00 is 12:00 UTC as Japan time, but 21:00 UTC with the other choice.
QsoPeriod PreviewDialog::Period() const {
    const bool utc = zoneBox->currentIndex() == 1;
    const auto minute = [utc](const QDateTimeEdit* edit) {
        const QDateTime value = edit->dateTime();
        const QDate d = value.date();
        const QTime t = value.time();
        const std::int64_t local = MinuteOf(d.year(), d.month(), d.day(), t.hour(), t.minute());
        return utc ? local : local - kJapanOffsetMinutes;
    };
    return {minute(sinceEdit), minute(untilEdit)};
}

void PreviewDialog::PeriodChanged() {
    // Until a preview or the button has set the period, the edits hold no dates that mean
    // anything, and the model is given none.
    if (periodSet_) {
        model->SetPeriod(Period());
    }
}

// Looks up the records that lie in the period, hands their first and last number to fillRange_ and
// then makes the preview anew.
void PreviewDialog::PeriodToRange() {
    // Unlike a refresh, a press that comes at a bad moment is dropped and not tried again later.
    if (busy_ || (mayRefresh && !mayRefresh())) {
        return;
    }
    // From now on the dates count as set, so the first preview to arrive later does not replace
    // them with its own span.
    periodSet_ = true;
    const QsoPeriod period = Period();
    model->SetPeriod(period);
    const SjisString databasePath = settings_().DatabasePath;
    HamlogAccess& library = library_;
    StartWork([this, period, databasePath, &library](WorkerProgress& progress) -> Finish {
        Cause opened;
        const std::optional<RecordNumbers> found =
            RecordsInPeriod(databasePath, library, period, progress, &opened);
        // Without this, a search cut short before its first match would be reported as a period
        // with no QSO.
        if (progress.Cancelled()) {
            return [] {};
        }
        return [this, found, opened, databasePath] {
            // Tested before the numbers, which are missing in this case too, so a database that
            // cannot be opened is not reported as an empty period.
            if (opened.kind != CauseKind::None) {
                countsLine->setText(Qt8(Japanese(CannotOpenDatabase(databasePath, opened))));
                return;
            }
            if (!found) {
                countsLine->setText(Qt8(Japanese({.kind = MessageKind::PreviewNoQsoInPeriod})));
                return;
            }
            // If the filling starts the refresh timer through WatchInputs, the Refresh that
            // follows stops it, and the preview is made once.
            fillRange_(found->first, found->last);
            Refresh();
        };
    });
}

void PreviewDialog::CopySelection() {
    const QString tsv = model->Tsv(table->selectionModel()->selectedIndexes());
    // With nothing selected the clipboard keeps what it holds.
    if (!tsv.isEmpty()) {
        QApplication::clipboard()->setText(tsv);
    }
}

// Escape reaches reject without a close event, so both ways out stop the refreshing. Passing
// through both does no harm, as a second call finds nothing left to stop.
void PreviewDialog::closeEvent(QCloseEvent* event) {
    StopRefreshing();
    QDialog::closeEvent(event);
}

void PreviewDialog::reject() {
    StopRefreshing();
    QDialog::reject();
}

// Does not wait for the worker, so closing is immediate; the work ends by itself and reports to
// WorkEnded. again_ is cleared so that its end does not ask for another preview.
void PreviewDialog::StopRefreshing() {
    again_ = false;
    CancelWork();
    refreshTimer->stop();
}

}  // namespace vardin
