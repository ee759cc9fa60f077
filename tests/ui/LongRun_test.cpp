/*
 * Exercises a job that runs beside the window's event loop while the window is kept from input.
 * The job has its own thread, so the tests steer and watch it through atomics. They learn of its
 * end from the Finished signal and wait for it with the event loop turning. Covered are a full
 * run, a cancel, an exception from the job and a window destroyed in mid-run.
 */
#include "ui/LongRun.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr int Items = 200;

// A job of Items items held at a gate until the test opens it, so that the test sees the run
// while it lasts; each item takes a millisecond, so that a cancel comes before the last.
struct TGate {
    std::atomic<bool> Open{false};
    std::atomic<int> Steps{0};

    void Run(TLongRun::TStep& step)
    {
        for (int done = 1; done <= Items; ++done) {
            while (!Open.load())
                QThread::msleep(1);
            QThread::msleep(1);
            // Stored before step is asked, so after a cancel it holds the number of the item just
            // done.
            Steps = done;
            if (!step(done))
                return;
        }
    }
};

}  // namespace

TEST(LongRun, TheWindowTurnsWhileTheJobRunsAndTakesNoInputButTheDialogs)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    TLongRun run(&window);
    TGate gate;
    QSignalSpy ended(&run, &TLongRun::Finished);
    int thenCalls = 0;
    ASSERT_TRUE(run.Start(
        QStringLiteral("title"), QStringLiteral("label"), Items, [&](TLongRun::TStep& step) { gate.Run(step); },
        [&](const TLongRun::TEnd& end) {
            ++thenCalls;
            EXPECT_FALSE(end.Cancelled);
            EXPECT_FALSE(end.Error);
        }));
    EXPECT_TRUE(run.Running());
    EXPECT_FALSE(run.Start(
        QString(), QString(), 1, [](TLongRun::TStep&) {}, nullptr))
        << "one run at a time";

    // The job is held, yet the window's timers fire and keys to it wait unseen.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    // Checked after the loop has turned, so keys that were merely late would show up too.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(window.close()) << "the window waits for its run";
    EXPECT_TRUE(window.isVisible());
    // The closed gate keeps the run going, so the dialog can't miss its moment by the job ending
    // first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.Dialog()->isVisible(); }, 5000)) << "shown after a while";

    // Set up before the gate opens, when no item can have been reported yet.
    QSignalSpy progress(&run, &TLongRun::Progress);
    gate.Open = true;
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(1, thenCalls);
    EXPECT_FALSE(ended[0][0].toBool());
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(run.Dialog()->isVisible());
    // One signal is enough; the test doesn't ask for one per item.
    EXPECT_GE(progress.count(), 1);
    EXPECT_EQ(Items, gate.Steps.load());
    QTest::keyClicks(edit, QStringLiteral("d"));
    EXPECT_EQ(QStringLiteral("d"), edit->text()) << "input again once the run has ended";
}

TEST(LongRun, CancelStopsTheJobAfterItsItemAndAnErrorReachesThen)
{
    QWidget window;
    TLongRun run(&window);
    TGate gate;
    gate.Open = true;
    QSignalSpy ended(&run, &TLongRun::Finished);
    TLongRun::TEnd seen;
    run.Start(
        QString(), QString(), Items, [&](TLongRun::TStep& step) { gate.Run(step); },
        [&](const TLongRun::TEnd& end) { seen = end; });
    // The 200 items sleep at least 200 ms in all, so the click comes before the last one.
    run.CancelButton()->click();
    // The wait counts a signal sent from now on, so Finished has to come from the event loop and
    // not from inside the click.
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(seen.Cancelled);
    EXPECT_TRUE(ended[0][0].toBool());
    EXPECT_LT(gate.Steps.load(), Items);

    // The same object takes a new run once the last has ended. What the job throws doesn't escape
    // its thread but reaches the end callback as an exception_ptr.
    run.Start(
        QString(), QString(), 1, [](TLongRun::TStep&) { throw std::runtime_error("the file is gone"); },
        [&](const TLongRun::TEnd& end) { seen = end; });
    ASSERT_TRUE(ended.wait(10000));
    // Rethrowing a null exception_ptr is undefined, hence the fatal check.
    ASSERT_TRUE(seen.Error);
    try {
        std::rethrow_exception(seen.Error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("the file is gone", e.what());
    }
}

// A window closed in the middle of a run waits for its job, which uses what the window frees.
TEST(LongRun, DestroyedWhileRunningCancelsAndWaits)
{
    // Declared outside the block, because the job still uses them while the window is being
    // destroyed.
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    {
        QWidget window;
        // A child of the window, which deletes it in its own destructor.
        auto* run = new TLongRun(&window);
        run->Start(
            QString(), QString(), 0,
            [&](TLongRun::TStep& step) {
                started = true;
                // No line of this test asks for a cancel, so the loop ends only when the
                // destruction brings one.
                while (!step.Cancelled())
                    QThread::msleep(1);
                finished = true;
            },
            [](const TLongRun::TEnd&) { ADD_FAILURE() << "then after the window went"; });
        // Without this wait the window could go before the job had begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    }
    // Holds only if the destructor waited until the job had left its loop.
    EXPECT_TRUE(finished.load());
}
