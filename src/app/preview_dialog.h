// The preview: what the window's settings would convert, shown before any
// file is written. A resizable dialog beside the window that follows its
// inputs (refreshed a moment after they change, not on every keystroke),
// with the period that finds the range of record numbers. The records are
// read on a worker thread, so the window answers while a large range is read.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <QRect>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "convert/dupe_check.h"
#include "convert/preview.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QTableView;
class QTimer;

namespace vardin {

// A preview with the marks zLog's duplicate check gives its QSOs.
struct MarkedPreview {
    Preview preview;
    DupeFindings dupes;  // one mark per QSO of the preview
};

// The preview's QSOs and the records left out, in record order; every cell
// is made when the view asks for it, so a million rows cost only the
// preview's compact rows and one index each.
class PreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kNumber,
        kDate,
        kTime,
        kCall,
        kBand,
        kMode,
        kFreq,
        kSent,
        kRcvd,
        kMemo,
        kProblem,
        // Only with a contest chosen: the new multiplier (else "-"), the points.
        kMultiplier,
        kPoints,
        kColumns
    };

    explicit PreviewModel(QObject* parent = nullptr);

    void SetPreview(std::shared_ptr<const MarkedPreview> preview);
    // QSOs outside the period are marked; an unlimited period marks none.
    void SetPeriod(const QsoPeriod& period);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The preview shown, if any.
    const Preview* Shown() const { return preview_; }
    // The index into the preview's QSOs of a row that is one, else -1.
    std::int64_t QsoIndex(int row) const;
    // The problem of a row, empty when it has none.
    QString ProblemText(int row) const;
    // The cells of the given rows and columns as tab-separated lines, after
    // the column titles when whole rows are given.
    QString Tsv(const QModelIndexList& indexes) const;

private:
    const PreviewQso* QsoAt(int row) const;
    const PreviewSkip* SkipAt(int row) const;
    const DupeMark* MarkAt(int row) const;

    std::shared_ptr<const MarkedPreview> marked_;
    const Preview* preview_ = nullptr;  // marked_'s
    // A QSO's index, or the bitwise complement of a skipped record's.
    std::vector<std::int32_t> rows_;
    QsoPeriod period_;
};

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `settings` reads the window's inputs as a conversion would take them;
    // `fillRange` puts a first and a last record number into ①.
    PreviewDialog(HamlogAccess& library, std::function<ConversionSettings()> settings,
                  std::function<void(std::int32_t, std::int32_t)> fillRange,
                  QWidget* parent = nullptr);
    // Stops and waits for the work under way.
    ~PreviewDialog() override;

    // Follows every input of `window`: a change schedules a refresh.
    void WatchInputs(QWidget* window);
    // Puts the dialog beside `window`, leaving `keep` (its parts, in its own
    // coordinates) uncovered.
    void PlaceBeside(const QWidget& window, const QList<QRect>& keep);
    // Builds the preview again (cancelling one under way); the work goes on
    // after this returns. Nothing while the dialog is not shown.
    void Refresh();
    // Stops the work under way and waits for it to end; its result is
    // dropped. True when there was work to stop.
    bool StopWork();
    // True once the work under way is asked to stop; safe to ask from the
    // work's own thread (through paceClock).
    bool WorkCancelled() const;
    // The period entered, as UTC minutes.
    QsoPeriod Period() const;
    // Fills ① from the period.
    void PeriodToRange();

    // False while the window cannot have a preview made (its conversion is
    // running): a refresh then waits for it. Empty: always.
    std::function<bool()> mayRefresh;
    // The clock progress is paced by, read on the worker thread; empty: the
    // steady clock. Work that has begun keeps the clock it began with.
    std::function<std::chrono::steady_clock::time_point()> paceClock;

    QLabel* databaseLine;
    QDateTimeEdit* sinceEdit;
    QDateTimeEdit* untilEdit;
    QComboBox* zoneBox;
    QPushButton* periodButton;
    QPushButton* refreshButton;
    QTableView* table;
    PreviewModel* model;
    // A text format's file, under the rows: the lines written for the QSOs
    // selected, or the file's start when none is; hidden for zLog's formats.
    QLabel* fileTitle;
    QPlainTextEdit* fileText;
    QLabel* countsLine;
    QLabel* scoreText;
    QLabel* notesText;
    QProgressBar* progressBar;
    QPushButton* cancelButton;
    QTimer* refreshTimer;  // the refresh a change of the inputs schedules

    bool Busy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct Job;
    class WorkerProgress;
    // What the dialog does with the work's result, on its own thread.
    using Finish = std::function<void()>;
    using Work = std::function<Finish(WorkerProgress&)>;
    // Runs `work` on a worker thread; its Finish runs here when it ends.
    void StartWork(Work work);
    void WorkEnded();
    void ShowWorkProgress(const Job* job, std::int64_t number, std::int64_t lastNumber);
    void CancelWork();
    // On closing: the work under way stops and no refresh follows.
    void StopRefreshing();
    void ShowResult(const ConversionSettings& settings, const Cause& opened,
                    std::shared_ptr<MarkedPreview> marked);
    void ShowPreview(const MarkedPreview& marked);
    // The file's pane for the preview shown and the rows selected.
    void ShowFileLines();
    void ShowFilePane(bool shown);
    void PeriodChanged();
    void CopySelection();
    // The dialog's least size that shows kShownRows rows and every column up
    // to the received number whole, the notes' room included.
    QSize ShowingSize() const;

    HamlogAccess& library_;
    std::function<ConversionSettings()> settings_;
    std::function<void(std::int32_t, std::int32_t)> fillRange_;
    bool busy_ = false;
    bool again_ = false;  // a refresh was asked for while work ran
    bool periodSet_ = false;
    QScrollArea* notesArea_ = nullptr;           // the notes, a few lines high
    std::shared_ptr<Job> job_;                   // the work under way
    QFutureWatcher<Finish>* watcher_ = nullptr;  // its end
};

}  // namespace vardin
