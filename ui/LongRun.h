#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

#include <functional>

class QWidget;

// A long run of a window: a progress dialog that blocks other input (so no command starts while
// one runs), and the pending events processed as the work goes on.
class TLongRun {
public:
    // While the run lasts busy is set; follow brings the window up to date whenever events are
    // processed, and once more when the run ends, also on an error.
    TLongRun(QWidget* owner, const QString& title, const QString& label, int total, bool& busy,
             std::function<void()> follow);
    ~TLongRun();
    TLongRun(const TLongRun&) = delete;
    TLongRun& operator=(const TLongRun&) = delete;

    // After item done of the run: shows the progress and lets the window repaint and answer, at
    // most every few milliseconds so that a long run is not slowed by drawing. False when the user
    // cancelled.
    bool Step(int done);

private:
    QProgressDialog FDialog;
    QElapsedTimer FClock;
    bool& FBusy;
    bool FWasBusy;
    std::function<void()> FFollow;
};
