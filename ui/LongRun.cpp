/*
 * Runs one job at a time on a worker thread while the window's thread goes on handling events.
 * Start filters the application's input, arms the timer that shows the dialog and hands the job's
 * future to FWatcher, whose signals move the bar and finally call Ended. Ended undoes what Start
 * set up before it calls then. FRunning guards these steps; FError is the one member that the
 * worker's lambda writes, and it is read after the future has finished.
 */
#include "ui/LongRun.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr int ShowAfterMs = 400;

// The events by which a user starts something: they wait, unseen, while a run is going.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TLongRun::TStep::operator()(std::int64_t done)
{
    // Divides by the same scale as the bar's range; the cap keeps a count beyond the total from
    // overflowing int.
    FPromise.setProgressValue(static_cast<int>(std::min<std::int64_t>(done / FScale, INT_MAX)));
    return !FPromise.isCanceled();
}

bool TLongRun::TStep::Cancelled() const
{
    return FPromise.isCanceled();
}

TLongRun::TLongRun(QWidget* owner) : QObject(owner), FOwner(owner)
{
    FDialog = new QDialog(owner);
    FDialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(FDialog);
    FLabel = new QLabel(FDialog);
    FBar = new QProgressBar(FDialog);
    FBar->setMinimumWidth(280);
    FCancel = new QPushButton(tr("取消"), FDialog);
    layout->addWidget(FLabel);
    layout->addWidget(FBar);
    layout->addWidget(FCancel, 0, Qt::AlignHCenter);
    connect(FCancel, &QPushButton::clicked, this, &TLongRun::Cancel);
    // Escape rejects the dialog and so counts as a cancel. That hides the dialog, but the run
    // lasts until the job returns.
    connect(FDialog, &QDialog::rejected, this, &TLongRun::Cancel);

    FShowTimer = new QTimer(this);
    FShowTimer->setSingleShot(true);
    connect(FShowTimer, &QTimer::timeout, this, [this] {
        if (FRunning)
            FDialog->show();
    });
    connect(&FWatcher, &QFutureWatcherBase::progressValueChanged, this, [this](int value) {
        FBar->setValue(value);
        // Scaled back to items, so with a scale above 1 the count is rounded down to a multiple of
        // it.
        emit Progress(value * FScale, FTotal);
    });
    connect(&FWatcher, &QFutureWatcherBase::finished, this, &TLongRun::Ended);
}

TLongRun::~TLongRun()
{
    if (!FRunning)
        return;
    // Disconnected first, so that the end of the run cannot call Ended, and through it then, on an
    // object being destroyed.
    FWatcher.disconnect(this);
    FWatcher.cancel();
    // Blocks until the job returns, so a job that seldom looks at its step holds up the closing of
    // its owner.
    FWatcher.waitForFinished();
    qApp->removeEventFilter(this);
}

bool TLongRun::Start(const QString& title, const QString& label, std::int64_t total, TJob job,
                     std::function<void(const TEnd&)> then)
{
    if (FRunning)
        return false;
    FRunning = true;
    FThen = std::move(then);
    FError = nullptr;
    FTotal = std::max<std::int64_t>(total, 0);
    // Keeps the bar's maximum within int: a total of 5,000,000,000 gives 2 + 1 = 3 and a maximum
    // of 1,666,666,666. Totals below INT_MAX keep a scale of 1.
    FScale = FTotal / INT_MAX + 1;
    FDialog->setWindowTitle(title);
    FLabel->setText(label);
    // At least 1, because Qt shows a range of 0 to 0 as a busy indicator.
    FBar->setRange(0, static_cast<int>(std::max<std::int64_t>(FTotal / FScale, 1)));
    FBar->setValue(0);
    FCancel->setEnabled(true);
    qApp->installEventFilter(this);
    FShowTimer->start(ShowAfterMs);
    FWatcher.setFuture(QtConcurrent::run([this, job = std::move(job), scale = FScale](QPromise<void>& promise) {
        TStep step(promise, scale);
        try {
            job(step);
        } catch (...) {
            // Kept here for Ended; left to the future, it would be thrown again by
            // waitForFinished.
            FError = std::current_exception();
        }
    }));
    return true;
}

void TLongRun::Cancel()
{
    if (!FRunning)
        return;
    // Answered at once; the job stops after the item in hand and brings what it did to the disk.
    FCancel->setEnabled(false);
    FLabel->setText(tr("正在停止……"));
    // This only marks the future as cancelled. FRunning stays true and input stays blocked until
    // the job has returned.
    FWatcher.cancel();
}

void TLongRun::Ended()
{
    if (!FRunning)
        return;
    // FRunning, FError and FThen are all reset before then is called, so that then may itself
    // start the next run.
    FRunning = false;
    FShowTimer->stop();
    FDialog->hide();
    qApp->removeEventFilter(this);
    // Cancelled tells that a stop was asked for, not that work was left undone: a job that
    // completes its last item after the request still ends as cancelled.
    const TEnd end{FWatcher.isCanceled(), std::exchange(FError, nullptr)};
    const auto then = std::exchange(FThen, nullptr);
    // Finished is told however then ends: a then that throws still ended the run.
    struct TTellFinished {
        TLongRun* Run;
        bool Cancelled;
        ~TTellFinished() { emit Run->Finished(Cancelled); }
    } tell{this, end.Cancelled};
    if (then)
        then(end);
}

bool TLongRun::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that are not widgets are let through, such as the native window, from which Qt
    // passes mouse and key input on to a widget.
    if (FRunning && IsUserInput(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Tool tips and pop-ups still close as they please; windows and dialogs wait.
        const bool closesAnyway =
            event->type() == QEvent::Close && widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog;
        if (widget != FDialog && !FDialog->isAncestorOf(widget) && !closesAnyway) {
            event->ignore();  // a close refused, not one done unseen
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
