#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// A long run of a window (an import, an export, a search) on a worker thread: QtConcurrent::run,
// watched by a QFutureWatcher. The job reports its progress and sees a cancel through its TStep;
// meanwhile the window keeps repainting, shows a progress dialog with "取消" once the run has
// lasted 0.4 s, and takes no input (clicks, keys, drops, closing) but the dialog's, so that no
// command starts in the middle of a run. Progress and the end arrive on the window's thread as
// signals; nothing processes events by hand. One run at a time.
//
// The job runs on the worker over what the window hands it: the window must not touch that data
// (its library store, say) until the run has ended.
class TLongRun : public QObject {
    Q_OBJECT

public:
    // What a job sees of its run, on the worker thread. Both calls are safe from any thread.
    class TStep {
    public:
        TStep(QPromise<void>& promise, std::int64_t scale) : FPromise(promise), FScale(scale) {}
        // Reports done items of the run's total; false once the user cancelled.
        bool operator()(std::int64_t done);
        bool Cancelled() const;

    private:
        QPromise<void>& FPromise;
        std::int64_t FScale;
    };
    using TJob = std::function<void(TStep& step)>;
    // How a run ended: stopped by the user or not, and the error the job threw, if it threw.
    struct TEnd {
        bool Cancelled = false;
        std::exception_ptr Error;
    };

    explicit TLongRun(QWidget* owner);
    // A run still going is cancelled and waited for: its job uses what the owner is about to free.
    ~TLongRun() override;
    TLongRun(const TLongRun&) = delete;
    TLongRun& operator=(const TLongRun&) = delete;

    // Starts job on a worker with a progress of total items; then runs on the window's thread once
    // the job has returned or thrown. Refused (false) while a run is going.
    bool Start(const QString& title, const QString& label, std::int64_t total, TJob job,
               std::function<void(const TEnd&)> then);
    bool Running() const { return FRunning; }
    // Asks the job to stop after the item in hand, as "取消" does.
    void Cancel();

    // The progress dialog and its "取消" button.
    QDialog* Dialog() const { return FDialog; }
    QPushButton* CancelButton() const { return FCancel; }

signals:
    // done of total items, a few times a second at most.
    void Progress(qint64 done, qint64 total);
    // The run has ended and its then has run.
    void Finished(bool cancelled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ended();

    QWidget* FOwner = nullptr;
    QDialog* FDialog = nullptr;
    QLabel* FLabel = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FCancel = nullptr;
    QTimer* FShowTimer = nullptr;
    QFutureWatcher<void> FWatcher;
    std::function<void(const TEnd&)> FThen;
    // Written by the job on the worker, read once the future has finished.
    std::exception_ptr FError;
    std::int64_t FTotal = 0;
    // The bar counts in ints; a run of more items is shown scaled.
    std::int64_t FScale = 1;
    bool FRunning = false;
};
