#include "ui/LongRun.h"

#include <QApplication>

#include <algorithm>
#include <utility>

TLongRun::TLongRun(QWidget* owner, const QString& title, const QString& label, int total, bool& busy,
                   std::function<void()> follow)
    : FDialog(label, QStringLiteral("取消"), 0, std::max(total, 1), owner),
      FBusy(busy),
      FWasBusy(busy),
      FFollow(std::move(follow))
{
    FDialog.setWindowTitle(title);
    FDialog.setWindowModality(Qt::ApplicationModal);
    FDialog.setMinimumDuration(400);
    FDialog.setAutoClose(false);
    FDialog.setAutoReset(false);
    FDialog.setValue(0);
    FBusy = true;
    FClock.start();
}

// The window is brought up to date also when the run stops on an error: the library window's grid
// must never mark another row than the one its row commands act on.
TLongRun::~TLongRun()
{
    FBusy = FWasBusy;
    try {
        FFollow();
    } catch (...) {
    }
}

bool TLongRun::Step(int done)
{
    if (FClock.elapsed() >= 30 || done >= FDialog.maximum()) {
        FClock.restart();
        FDialog.setValue(std::min(done, FDialog.maximum()));
        FBusy = FWasBusy;
        FFollow();
        // Until the dialog shows (and blocks the other windows), the user's clicks and keys wait
        // for the end of the run, so that no command starts in the middle of this one.
        QApplication::processEvents(FDialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        FBusy = true;
    }
    return !FDialog.wasCanceled();
}
