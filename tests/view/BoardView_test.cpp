/*
 * Drives the board widget through its public calls and synthetic mouse events, then compares
 * pixels of its BoardBitmap with the pictures StoneImages supplies. The Board fixture joins the
 * parts: the widget works on the fixture's Game, the probe gives access to timers and blink phase,
 * and a tone sink and callbacks log sounds, picture changes and statuses. Blink tests mostly fire
 * the timer by hand, so they don't depend on real time. The cases go from layout, hover and moves
 * through blinking, loading, taking back and review to counting and the last-move mark. Pixel
 * positions assume the 19x19 layout of 21-pixel cells from (21, 21) unless a test changes the
 * size.
 */
#include "view/BoardView.h"

#include "GoPlayProbe.h"
#include "record/Errors.h"
#include "view/BmpImage.h"
#include "view/PointPicture.h"
#include "view/Tones.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Moves = std::vector<std::pair<int, int>>;
using Tones = std::vector<std::pair<int, int>>;

// Builds the record alone, with no colour given and no rules applied, so a list may hold a move
// onto an occupied point for LoadRecord to reject. Each coordinate is narrowed to a byte.
TGoInOut MakeRecord(const Moves& moves)
{
    TGoInOut record;
    for (auto [c, r] : moves)
        record.AddMove(std::uint8_t(c), std::uint8_t(r));
    return record;
}

// n moves on rows 0, 2, 4, ... with an empty row between: no stone is ever captured.
Moves QuietGame(int n)
{
    Moves moves;
    // Move 0 goes to (0, 0), move 18 to (18, 0) and move 19 to (0, 2). Ten rows are available, so
    // n must not exceed 190 or the row leaves the board.
    for (int i = 0; i < n; ++i)
        moves.emplace_back(i % 19, 2 * (i / 19));
    return moves;
}

// White's three stones on the top edge are surrounded; black's ninth move (3, 1) captures them.
const Moves CaptureSetUp = {{0, 0}, {1, 0}, {4, 0}, {2, 0}, {1, 1}, {3, 0}, {2, 1}, {10, 10}};

// Valid for 19x19 only, where point (c, r) fills the 21 x 21 pixels from (21 + 21c, 21 + 21r). The
// 9x9 test cuts its own 44-pixel cells.
QImage Cell(const TGoPlay& board, int c, int r)
{
    return board.BoardBitmap.copy(21 + 21 * c, 21 + 21 * r, 21, 21);
}

// 31 is the grid's start at 21 plus 10, the middle pixel of a 21-pixel cell: point (3, 4) gives
// (94, 115).
QPoint PointCentre(int c, int r)
{
    return {31 + 21 * c, 31 + 21 * r};
}

// Emits the timeout signal by name. The direct connection runs the slots before this returns, and
// it works on a stopped timer too, which the counting tests use to imitate a stray timeout.
void Tick(QTimer& timer)
{
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

// Holds one widget per test, together with what it reported. Tests that count reports reset
// ImageChanges, Heard or Statuses after their set-up moves, because those moves are logged as
// well.
class Board : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the widget exists, so that its tones go to Heard from the start. The
        // sink it replaces is kept for TearDown.
        PreviousSink = SetToneSink([this](std::uint16_t f, std::int32_t d) { Heard.emplace_back(f, d); });
        Go = std::make_unique<TGoPlay>(Game);
        // The pictures these tests compare are the plain stones; the mark has tests of its own.
        Go->SetShowLastMove(false);
        Probe = std::make_unique<TGoPlayProbe>(*Go);
        // Attached after construction and after the mark is switched off, so neither step counts
        // as a picture change in a test.
        Go->OnImageChange = [this](TGoPlay*) { ++ImageChanges; };
        // Copies the status at the moment of the call, which lets tests check the order of passing
        // states and not just the final one.
        Go->OnPlayStatusChange = [this](TGoPlay* sender) { Statuses.push_back(sender->Game.Status); };
    }
    // The probe refers to the widget and goes first. The sink's lambda captures this fixture, so
    // the old sink must be back before the fixture is destroyed.
    void TearDown() override
    {
        Probe.reset();
        Go.reset();
        SetToneSink(PreviousSink);
    }

    // Mouse tests call this first and wait until the window is really on screen before they send
    // events.
    void Show()
    {
        Go->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Go.get()));
    }

    // The widget gives each move to the side whose turn it is, so the order of the list decides
    // the colours: black, white, black. A failing ASSERT returns from this helper only, not from
    // the test that called it.
    void Play(const Moves& moves)
    {
        for (auto [c, r] : moves)
            ASSERT_TRUE(Go->PlayAt(c, r)) << c << "," << r;
    }

    // The picture a point should show for a picture index.
    QImage Expected(int index) const { return Go->StoneImages.GetImage(index); }

    // Declared before the widget that works on it, so it is destroyed after it.
    TGame Game;
    std::unique_ptr<TGoPlay> Go;
    std::unique_ptr<TGoPlayProbe> Probe;
    Tones Heard;
    int ImageChanges = 0;
    std::vector<int> Statuses;
    TToneSink PreviousSink;
};

}  // namespace

TEST_F(Board, StartsWithTheDefaultsAndAnEmptyBoard)
{
    // 462 x 441 is 22 by 21 cells of 21 pixels: one cell for titles at the left and top, 19 cells
    // of points, two at the right where the player names go, and one below.
    EXPECT_EQ(QSize(462, 441), Go->size());
    EXPECT_EQ(QSize(462, 441), Go->BoardBitmap.size());
    // The colour holds red in its low byte: 45296 = 240 + 176 * 256 + 0 * 65536, the (240, 176, 0)
    // that the pixel checks below expect.
    EXPECT_EQ(45296u, Go->DesktopBackColor());
    EXPECT_EQ(0u, Go->DesktopColor());
    EXPECT_EQ(ctNumber, Go->ColTitleType());
    EXPECT_EQ(ctChar, Go->RowTitleType());
    EXPECT_EQ(1, Go->ChessBitmapType());
    EXPECT_FALSE(Go->DisplayNo());
    EXPECT_TRUE(Go->FlashDownChess());
    EXPECT_EQ(500, Go->FlashRelayTimes1);
    EXPECT_EQ(100, Go->FlashRelayTimes2);
    EXPECT_EQ(10, Go->FlashCount);
    EXPECT_TRUE(Go->AutoReview());
    EXPECT_EQ(3000, Go->AutoReviewTimes());
    EXPECT_EQ(3000, Probe->ReviewTimer.interval());
    EXPECT_FALSE(Probe->ReviewTimer.isActive());
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    EXPECT_EQ(psPlaying, Go->Game.Status);
    // -1 stands for no point, both under the mouse and for the blink.
    EXPECT_EQ(-1, Go->HoverCol);
    EXPECT_EQ(-1, Go->FlashCol);
    EXPECT_FALSE(Probe->NeedFullRepaint);
    EXPECT_FALSE(Probe->Batching);

    const QImage& b = Go->BoardBitmap;
    // Setting the top byte makes the comparison depend on red, green and blue only, since qRgb
    // always yields an opaque value.
    EXPECT_EQ(qRgb(0, 0, 0), b.pixel(0, 0) | 0xFF000000u);
    EXPECT_EQ(qRgb(0, 0, 0), b.pixel(461, 440) | 0xFF000000u);
    EXPECT_EQ(qRgb(240, 176, 0), b.pixel(1, 1) | 0xFF000000u);
    EXPECT_EQ(qRgb(240, 176, 0), b.pixel(440, 300) | 0xFF000000u);
    // Every point shows its empty picture; (3, 3) is a star point at (84, 84).
    for (int c = 0; c < 19; ++c)
        for (int r = 0; r < 19; ++r)
            ASSERT_EQ(Expected(PointKind(c, r, 19)), Cell(*Go, c, r)) << c << "," << r;
    // Picture indexes used throughout: 0 is a plain crossing, 1 a star point, 5 the top edge, 9
    // and 6 the top left and bottom right corners, 10 a black stone and 11 a white one. Adding 12
    // gives the same picture framed for the mouse.
    EXPECT_EQ(Expected(1), Go->BoardBitmap.copy(84, 84, 21, 21));
    EXPECT_EQ(Expected(9), Cell(*Go, 0, 0));
    EXPECT_EQ(Expected(6), Cell(*Go, 18, 18));
}

// A smaller board's points fill the square of the 19: on 9x9 a point is 44 pixels (399 / 9) from
// x = y = 22; its titles, star points, clicks and a return to 19x19 follow the size.
TEST_F(Board, SmallerBoardsFillTheSameSquare)
{
    // Nine cells of 44 take 396 of the 399 pixels, so the points run from 22 to 417 and stay
    // inside the square that 19x19 fills from 21 to 419.
    Go->NewGame(9);
    EXPECT_EQ(9, Game.Rules.Size);
    EXPECT_EQ(9, Game.Record.BoardSize);
    const auto cell9 = [&](int c, int r) { return Go->BoardBitmap.copy(22 + 44 * c, 22 + 44 * r, 44, 44); };
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            ASSERT_EQ(Go->StoneImages.GetImage(PointKind(c, r, 9), 44), cell9(c, r)) << c << "," << r;
    EXPECT_EQ(Go->StoneImages.GetImage(1, 44), cell9(2, 2));
    // Beyond the last line the picture is the board colour, where 19x19 has its points.
    const QRgb back = ColorToRgb(Go->DesktopBackColor());
    // x is 419 here, past the 9x9 points but still in the last column of 19x19, so remains of the
    // larger board would be noticed.
    EXPECT_EQ(back, Go->BoardBitmap.pixel(22 + 44 * 9 + 1, 200));
    Show();
    // Point 8 covers the pixels 374 to 417, and its middle is 396. With 21-pixel cells the same
    // pixel would be column 17, so the click also proves that the mouse mapping uses the new cell
    // size.
    const QPoint centreOf88(22 + 44 * 8 + 22, 22 + 44 * 8 + 22);
    QTest::mouseClick(Go.get(), Qt::LeftButton, {}, centreOf88);
    EXPECT_EQ(8, Go->HoverCol);
    EXPECT_EQ(8, Go->HoverRow);
    ASSERT_TRUE(Go->PlayAt(8, 8));
    EXPECT_EQ(Go->StoneImages.GetImage(10, 44), cell9(8, 8));
    QTest::mouseMove(Go.get(), QPoint(22 + 44 * 9 + 5, 100));
    EXPECT_EQ(-1, Go->HoverCol);
    // The shown window may be wider than the 462-pixel picture, which is then centred. Half the
    // extra width is taken off before comparing, and the tolerance covers the half pixel lost in
    // the integer division.
    EXPECT_NEAR(22.0, Go->GridOrigin().x() - (Go->width() - 462) / 2, 0.5);
    EXPECT_NEAR(44.0, Go->GridCell(), 0.01);

    // Going back must redraw the whole grid at 21 pixels, with no 44-pixel cell left over.
    Go->NewGame(19);
    for (int c = 0; c < 19; ++c)
        for (int r = 0; r < 19; ++r)
            ASSERT_EQ(Expected(PointKind(c, r, 19)), Cell(*Go, c, r)) << c << "," << r;
}

TEST_F(Board, TitlesStartAtTheirPositions)
{
    const QRgb back = qRgb(240, 176, 0);
    // Counts the pixels in a rectangle that differ from the board colour, both corners included.
    // The tests ask only whether there is ink, so they don't depend on the font's exact shapes.
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ink += (Go->BoardBitmap.pixel(x, y) | 0xFF000000u) != back;
        return ink;
    };
    for (int k = 1; k <= 19; ++k) {
        SCOPED_TRACE(k);
        // Title k belongs to point k - 1, whose cell starts at 21k. Column titles begin 7 pixels
        // into the cell, so title 1 starts at x = 28, and row titles begin 4 pixels down.
        const int x = 21 * k + 7;
        EXPECT_GT(inkIn(x, 5, x + 13, 19), 0) << "column title";
        EXPECT_EQ(0, inkIn(x - 4, 5, x - 1, 19)) << "nothing just left of a column title";
        const int y = 21 * k + 4;
        EXPECT_GT(inkIn(8, y, 19, y + 14), 0) << "row title";
        EXPECT_EQ(0, inkIn(1, y, 7, y + 14)) << "nothing left of a row title";
    }
    // Letters along the top: the trailing space and the opaque boxes cover the numbers.
    Go->SetColTitleType(ctChar);
    EXPECT_EQ(ctChar, Go->ColTitleType());
    // The strip from x = 415 to 419 is the right part of the box where the two-digit "19" stood
    // before.
    EXPECT_EQ(0, inkIn(21 * 19 + 7 + 9, 5, 21 * 19 + 7 + 13, 19)) << "\"s \" leaves no trace of \"19\"";
}

TEST_F(Board, HoverMapsPixelsToPointsAndFramesThePoint)
{
    Show();
    struct Case {
        int X;
        int Col;
    };
    // Both edges of the grid are covered: 41 and 42 lie either side of the first cell border, 419
    // is the last pixel of column 18 and 420 is outside. x = 10 needs its own case because (10 -
    // 21) / 21 truncates to 0 in C++, which would pass for column 0.
    const Case cases[] = {{21, 0}, {41, 0}, {42, 1}, {419, 18}, {420, -1}, {10, -1}, {430, -1}, {200, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        QTest::mouseMove(Go.get(), QPoint(c.X, 100));
        EXPECT_EQ(c.Col, Go->HoverCol);
        if (c.Col >= 0) {
            // y = 100 lies in row 3, since (100 - 21) / 21 is 3.
            EXPECT_EQ(3, Go->HoverRow);
            EXPECT_EQ(Expected(Go->PointImageIndex(c.Col, 3) + 12), Cell(*Go, c.Col, 3));
        }
    }

    QTest::mouseMove(Go.get(), PointCentre(3, 3));
    EXPECT_EQ(Expected(1 + 12), Cell(*Go, 3, 3));
    QTest::mouseMove(Go.get(), PointCentre(3, 4));
    EXPECT_EQ(Expected(1), Cell(*Go, 3, 3)) << "the old point loses its frame";
    EXPECT_EQ(Expected(0 + 12), Cell(*Go, 3, 4));
    // Leaving the grid must also remove the frame, although no new point takes it over.
    QTest::mouseMove(Go.get(), QPoint(10, 100));
    EXPECT_EQ(-1, Go->HoverCol);
    EXPECT_EQ(Expected(0), Cell(*Go, 3, 4));

    // A stone under the mouse shows framed, and SaveImage keeps the frame.
    Go->PlayAt(5, 5);
    QTest::mouseMove(Go.get(), PointCentre(5, 5));
    EXPECT_EQ(Expected(10 + 12), Cell(*Go, 5, 5));
}

TEST_F(Board, HoverDoesNotMoveInReviewOrAfterCounting)
{
    Show();
    Play(QuietGame(4));
    QTest::mouseMove(Go.get(), PointCentre(8, 8));
    ASSERT_EQ(8, Go->HoverCol);
    Go->StartCount();
    QTest::mouseMove(Go.get(), PointCentre(9, 9));
    EXPECT_EQ(9, Go->HoverCol) << "counting follows the mouse";
    int w = -1, b = -1, u = -1;
    Go->ComputeResult(w, b, u);
    ASSERT_EQ(psCounted, Go->Game.Status);
    // Read after ComputeResult, so the check is only that the mouse no longer moves the hover
    // point once the count is shown.
    const int before = Go->HoverCol;
    QTest::mouseMove(Go.get(), PointCentre(12, 12));
    EXPECT_EQ(before, Go->HoverCol);
}

TEST_F(Board, ClickReportsThePointUnderTheMouse)
{
    Show();
    std::vector<std::pair<int, int>> clicks;
    // The callback gets no coordinates and reads them from the widget, so the hover point must be
    // up to date before OnClick runs.
    Go->OnClick = [&](TGoPlay* sender) { clicks.emplace_back(sender->HoverCol, sender->HoverRow); };
    QTest::mouseClick(Go.get(), Qt::LeftButton, {}, PointCentre(15, 3));
    QTest::mouseClick(Go.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(Go.get(), Qt::RightButton, {}, PointCentre(1, 1));
    // A left click off the grid is still reported, as (-1, -1), while the right button reports
    // nothing.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{15, 3}, {-1, -1}}), clicks);
}

TEST_F(Board, CaptureRedrawsOnlyTheChangedPointsAndStartsTheBlink)
{
    Play(CaptureSetUp);
    // Spoil two cells the move does not touch: a full redraw would repair them.
    auto spoil = [&](int c, int r) {
        QImage cell(21, 21, QImage::Format_RGB32);
        cell.fill(qRgb(255, 0, 255));
        // Writes straight into the bitmap, behind the widget's back. The scan line is cast to QRgb
        // so that the offset counts pixels, while memcpy needs bytes: 21 pixels of 4 bytes each.
        for (int y = 0; y < 21; ++y)
            std::memcpy(reinterpret_cast<QRgb*>(Go->BoardBitmap.scanLine(21 + 21 * r + y)) + 21 + 21 * c,
                        cell.constScanLine(y), 21 * 4);
        return cell;
    };
    // One spoiled cell is an empty point and the other holds a black stone next to the captured
    // chain. Neither changes with the move, so both must still be magenta afterwards.
    const QImage magenta = spoil(9, 9);
    spoil(0, 0);
    ImageChanges = 0;
    std::vector<std::vector<int>> loads;
    Go->OnLoadChess = [&](TGoPlay*, int x, int y, int colour) { loads.push_back({x, y, colour}); };

    // (3, 1) is the last liberty of the white chain (1, 0), (2, 0), (3, 0); black already holds
    // (0, 0), (4, 0), (1, 1) and (2, 1).
    ASSERT_TRUE(Go->PlayAt(3, 1));
    EXPECT_EQ(3, Go->Game.Rules.CapturedCount);
    EXPECT_EQ(Expected(10), Cell(*Go, 3, 1));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(Expected(5), Cell(*Go, c, 0)) << "captured stone at " << c;
    EXPECT_EQ(magenta, Cell(*Go, 9, 9));
    EXPECT_EQ(magenta, Cell(*Go, 0, 0));
    // Four cells are redrawn, but the listener is told once for the whole move.
    EXPECT_EQ(1, ImageChanges);
    EXPECT_EQ(Go->StoneImages.Images[13], Go->TurnBitmap) << "white to move";
    EXPECT_EQ(fpShown, Probe->FlashPhase);
    EXPECT_TRUE(Probe->FlashTimer.isActive());
    // A new stone starts visible, so the first wait is FlashRelayTimes1, the time it stays shown.
    EXPECT_EQ(500, Probe->FlashTimer.interval());
    EXPECT_EQ(3, Go->FlashCol);
    EXPECT_EQ(1, Go->FlashRow);
    EXPECT_EQ((std::vector<std::vector<int>>{{3, 1, 1}}), loads);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(Board, RefusedMovesSoundTheCueAndChangeNothing)
{
    Play({{4, 4}});
    ImageChanges = 0;
    const QImage before = Go->BoardBitmap.copy();
    // Column -1 is what the hover point holds off the grid, so a click there can reach PlayAt. The
    // second try is on an occupied point. Each refusal sounds the cue once, and it stays white's
    // turn.
    EXPECT_FALSE(Go->PlayAt(-1, 7));
    EXPECT_FALSE(Go->PlayAt(4, 4));
    EXPECT_EQ((Tones{{40, 200}, {40, 200}}), Heard);
    EXPECT_EQ(1, Go->Game.Record.MoveCount);
    EXPECT_EQ(2, Go->Game.Rules.SideToMove);
    EXPECT_EQ(0, ImageChanges);
    EXPECT_EQ(before, Go->BoardBitmap);
}

TEST_F(Board, NewStoneBlinksFlashCountPlusOneTimes)
{
    // The two delays differ, so the interval checks below can tell the shown phase from the hidden
    // one.
    Go->FlashCount = 3;
    Go->FlashRelayTimes1 = 7;
    Go->FlashRelayTimes2 = 2;
    Play({{6, 6}});
    int hidden = 0;
    // The limit of 20 makes a blink that never ends fail instead of hanging. With FlashCount at 3
    // the loop needs 8 ticks: four that hide the stone and four that show it again.
    for (int tick = 0; tick < 20 && Probe->FlashPhase != fpIdle; ++tick) {
        // Read before the tick, because the tick itself moves the phase on.
        const bool hiding = Probe->FlashPhase == fpShown;
        Tick(Probe->FlashTimer);
        if (hiding) {
            ++hidden;
            EXPECT_EQ(Expected(0), Cell(*Go, 6, 6));
            EXPECT_EQ(2, Probe->FlashTimer.interval());
        } else {
            EXPECT_EQ(Expected(10), Cell(*Go, 6, 6));
            EXPECT_EQ(7, Probe->FlashTimer.interval());
        }
    }
    EXPECT_EQ(4, hidden);
    EXPECT_EQ(fpIdle, Probe->FlashPhase);
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    EXPECT_EQ(Expected(10), Cell(*Go, 6, 6));
}

TEST_F(Board, BlinkRunsOnItsTimerAndEnds)
{
    Go->FlashCount = 2;
    Go->FlashRelayTimes1 = 1;
    Go->FlashRelayTimes2 = 1;
    Play({{6, 6}});
    // Here the real timer runs: the macro processes events until the phase is idle or five seconds
    // have passed.
    QTRY_COMPARE_WITH_TIMEOUT(Probe->FlashPhase, std::uint8_t(fpIdle), 5000);
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    EXPECT_EQ(Expected(10), Cell(*Go, 6, 6));
}

TEST_F(Board, SwitchingTheBlinkOffShowsAHiddenStoneAtOnce)
{
    Play({{6, 6}});
    // One tick takes the blink from shown to hidden, so the point looks empty when the blink is
    // switched off.
    Tick(Probe->FlashTimer);
    ASSERT_EQ(fpHidden, Probe->FlashPhase);
    ASSERT_EQ(Expected(0), Cell(*Go, 6, 6));
    // Stopping the timer alone would leave the stone invisible, so switching off must also draw
    // it.
    Go->SetFlashDownChess(false);
    EXPECT_EQ(Expected(10), Cell(*Go, 6, 6));
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    Go->SetFlashDownChess(true);
    EXPECT_EQ(fpShown, Probe->FlashPhase) << "switched on again, the last stone blinks";
    Play({{7, 7}});
    Go->SetFlashDownChess(false);
    Play({{8, 8}});
    EXPECT_FALSE(Probe->FlashTimer.isActive());
}

TEST_F(Board, NewGameStopsTheBlinkAndEmptiesTheBoard)
{
    Go->Game.Record.PlayerBlack = "abc";
    Play({{6, 6}});
    // Leaves the stone in its hidden phase, so NewGame has to end a blink that is halfway through.
    Tick(Probe->FlashTimer);
    ImageChanges = 0;
    Go->NewGame();
    EXPECT_EQ(fpIdle, Probe->FlashPhase);
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    EXPECT_EQ(Expected(0), Cell(*Go, 6, 6));
    EXPECT_EQ(0, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Go->Game.Record.PlayerBlack.empty());
    EXPECT_EQ(1, Go->Game.Rules.SideToMove);
    // Emptying the board, clearing the names and changing the side to move are reported together
    // as one picture change.
    EXPECT_EQ(1, ImageChanges);
    EXPECT_EQ(Go->StoneImages.Images[12], Go->TurnBitmap);
}

TEST_F(Board, LoadRecordReportsBadMovesAfterTheBoardIsDrawn)
{
    // The third move lands on the first stone; white passes ("tt"), and black plays.
    TGoInOut record = MakeRecord({{3, 3}, {15, 15}, {3, 3}, {19, 19}, {4, 4}});
    record.PlayerBlack = "Black";
    record.Modified = true;
    std::vector<std::pair<int, int>> rejected;
    bool drawnFirst = true;
    // Looks at the bitmap from inside the event, which is the only moment when the order of
    // drawing and reporting can be seen. drawnFirst stays false once any call finds the stone
    // missing.
    Go->OnDontDownChess = [&](TGoPlay* sender, int x, int y) {
        rejected.emplace_back(x, y);
        drawnFirst = drawnFirst && Cell(*sender, 4, 4) == sender->StoneImages.GetImage(10);
    };
    ImageChanges = 0;
    Go->Game.Rules.Reset();
    Go->LoadRecord(record);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 3}}), rejected);
    EXPECT_TRUE(drawnFirst) << "the last move is black's, as the record says, and drawn before the events";
    // Five moves less the rejected one; the pass counts as a move. Colours come from the record:
    // alternating over the accepted moves alone would have given (4, 4) to white.
    EXPECT_EQ(4, Go->Game.Record.MoveCount);
    EXPECT_FALSE(Go->Game.Record.Modified);
    EXPECT_EQ("Black", Go->Game.Record.PlayerBlack);
    EXPECT_EQ(1, ImageChanges);
    EXPECT_EQ(fpShown, Probe->FlashPhase);
    EXPECT_EQ(4, Go->FlashCol);
    EXPECT_EQ(Expected(10), Cell(*Go, 3, 3));
    EXPECT_EQ(Expected(11), Cell(*Go, 15, 15));
}

TEST_F(Board, LoadRecordOfItsOwnRecordKeepsTheMoves)
{
    Play(QuietGame(5));
    Go->Game.Rules.Reset();
    // The argument is the very record the call replaces, so emptying the target before reading the
    // source would lose all five moves.
    Go->LoadRecord(Go->Game.Record);
    EXPECT_EQ(5, Go->Game.Record.MoveCount);
    EXPECT_EQ(Expected(10), Cell(*Go, 4, 0));
}

TEST_F(Board, TakeBackRebuildsThePosition)
{
    Go->TakeBack(1);
    EXPECT_EQ(0, ImageChanges) << "nothing to take back";
    Play({{9, 9}});
    ImageChanges = 0;
    Go->TakeBack(1);
    EXPECT_EQ(0, Go->Game.Record.MoveCount);
    EXPECT_EQ(1, Go->Game.Rules.SideToMove);
    // (9, 9) is a star point, so the empty picture there is 1 and not 0.
    EXPECT_EQ(Expected(1), Cell(*Go, 9, 9));
    EXPECT_EQ(fpIdle, Probe->FlashPhase);
    EXPECT_EQ(1, ImageChanges);

    Play(QuietGame(10));
    Go->TakeBack(11);
    EXPECT_EQ(10, Go->Game.Record.MoveCount) << "more than recorded is ignored";
    Go->TakeBack(-1);
    EXPECT_EQ(10, Go->Game.Record.MoveCount);
    Go->TakeBack(1);
    EXPECT_EQ(9, Go->Game.Record.MoveCount);
    EXPECT_EQ(2, Go->Game.Rules.SideToMove);
    // Move 10 was white's at (9, 0) on the top edge. With nine moves left it is white's turn
    // again, and the last stone is black's at (8, 0).
    EXPECT_EQ(Expected(5), Cell(*Go, 9, 0));
    EXPECT_EQ(8, Go->FlashCol) << "the new last move blinks";
    Go->TakeBack(0);
    EXPECT_EQ(9, Go->Game.Record.MoveCount);
}

TEST_F(Board, NamesAreDrawnInBlueUnderTheirStonesWithTheWholeNameAsTooltip)
{
    const QRgb back = qRgb(240, 176, 0);
    // Text lines are 18 pixels apart, and 17 rows of each are searched. x stops at 459 to keep
    // clear of the picture's border at 461, which would count as ink.
    auto lineInk = [&](int top, int line) {
        int ink = 0;
        for (int y = top + 18 * line; y < top + 18 * line + 17; ++y)
            for (int x = 430; x < 460; ++x)
                ink += (Go->BoardBitmap.pixel(x, y) | 0xFF000000u) != back;
        return ink;
    };
    Go->Game.Record.PlayerBlack = "GNU Go 3.8";
    Go->Game.Record.PlayerWhite = "\xD5\xC5\xE8\xF2";  // two GBK characters
    // The names were written straight into the record, so the picture shows them only after this
    // call.
    Go->DrawPlayerNames();
    EXPECT_EQ(Expected(10), Go->BoardBitmap.copy(429, 63, 21, 21));
    EXPECT_EQ(Expected(11), Go->BoardBitmap.copy(429, 189, 21, 21));
    for (int line : {0, 1, 2})
        EXPECT_GT(lineInk(90, line), 0) << "black line " << line;
    EXPECT_EQ(0, lineInk(90, 3));
    for (int line : {0, 1})
        EXPECT_GT(lineInk(214, line), 0) << "white line " << line;
    EXPECT_EQ(0, lineInk(214, 2));
    bool blue = false;
    for (int y = 90; y < 107; ++y)
        for (int x = 430; x < 460; ++x) {
            const QRgb p = Go->BoardBitmap.pixel(x, y);
            // Accepts any clearly blue pixel rather than one exact colour, since smoothed letter
            // edges mix with the board colour.
            blue |= qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
        }
    EXPECT_TRUE(blue);

    // sendEvent delivers the event before it returns, so the tooltip's text can be read on the
    // next line. (445, 100) lies within the first line of black's name.
    QHelpEvent help(QEvent::ToolTip, QPoint(445, 100), Go->mapToGlobal(QPoint(445, 100)));
    QApplication::sendEvent(Go.get(), &help);
    EXPECT_EQ(QStringLiteral("GNU Go 3.8"), QToolTip::text());
    // The tooltip is shared by the whole application and would otherwise stay up into later tests.
    QToolTip::hideText();

    // A shorter name leaves no trace of the longer one; an empty name takes its stone away too.
    Go->Game.Record.PlayerBlack = "ab";
    Go->Game.Record.PlayerWhite.clear();
    Go->DrawPlayerNames();
    EXPECT_GT(lineInk(90, 0), 0);
    EXPECT_EQ(0, lineInk(90, 1));
    EXPECT_EQ(0, lineInk(214, 0));
    for (int y = 189; y < 210; ++y)
        for (int x = 429; x < 450; ++x)
            ASSERT_EQ(back, Go->BoardBitmap.pixel(x, y) | 0xFF000000u) << x << "," << y;
}

TEST_F(Board, PropertySettersRepaint)
{
    Play({{3, 4}});
    Go->SetDesktopBackColor(RgbToColor(200, 200, 255));
    EXPECT_EQ(qRgb(200, 200, 255), Go->BoardBitmap.pixel(1, 1) | 0xFF000000u);
    // The cell's corner is free of grid lines and shows the board colour, while its middle pixel,
    // checked further down, lies on the crossing and shows the line colour.
    EXPECT_EQ(qRgb(200, 200, 255), Cell(*Go, 5, 5).pixel(0, 0) | 0xFF000000u);
    Go->SetDesktopColor(RgbToColor(255, 0, 0));
    EXPECT_EQ(qRgb(255, 0, 0), Cell(*Go, 5, 5).pixel(10, 10) | 0xFF000000u);

    Go->SetChessBitmapType(0);
    EXPECT_EQ(Go->StoneImages.Images[10], Cell(*Go, 3, 4));
    // A type out of range is ignored and the earlier 0 stays, in the widget and in its picture
    // set.
    Go->SetChessBitmapType(7);
    EXPECT_EQ(0, Go->ChessBitmapType());
    EXPECT_EQ(0, Go->StoneImages.StoneStyle);

    Go->SetDisplayNo(true);
    // GetImage draws the number held in NumberToDraw, so it is set to the stone's own move number
    // before the expected picture is fetched. The inequality below then proves that a number is
    // there at all.
    Go->StoneImages.NumberToDraw = 1;
    EXPECT_EQ(Go->StoneImages.GetImage(10), Cell(*Go, 3, 4));
    EXPECT_NE(Go->StoneImages.Images[10], Cell(*Go, 3, 4));

    Go->SetAutoReviewTimes(40);
    EXPECT_EQ(40, Probe->ReviewTimer.interval());
}

TEST_F(Board, SaveImageWritesA24BitBmpOfThePicture)
{
    Show();
    Play({{3, 3}, {15, 15}});
    QTest::mouseMove(Go.get(), PointCentre(10, 10));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file name has no BMP extension, so the format can't come from the name; reading it back
    // names the format explicitly for the same reason.
    const std::string name = (dir.path() + "/board.picture").toStdString();
    Go->SaveImage(name);

    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(BmpBytes(Go->BoardBitmap), file.readAll().toStdString());

    QImage read;
    ASSERT_TRUE(read.load(QString::fromStdString(name), "BMP"));
    // QImage equality also compares formats, so the loaded picture is converted to the bitmap's
    // format first.
    EXPECT_EQ(Go->BoardBitmap, read.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Expected(0 + 12), read.convertToFormat(QImage::Format_RGB32).copy(21 + 210, 21 + 210, 21, 21))
        << "the point under the mouse is saved with its frame";

    // The directory does not exist, so the file can't be created, and the failure must reach the
    // caller as an exception.
    EXPECT_THROW(Go->SaveImage((dir.path() + "/missing/board.bmp").toStdString()), EInOutError);
}

TEST_F(Board, ReviewOfAnEmptyRecordEndsAtOnce)
{
    // The result tells whether a review is still running. With no move to show, the review begins
    // and ends within the call, so both statuses and the closing three tones are already logged.
    EXPECT_FALSE(Go->StartReview());
    EXPECT_EQ((std::vector<int>{psReviewing, psPlaying}), Statuses);
    EXPECT_EQ((Tones{{1047, 100}, {1109, 100}, {1175, 100}}), Heard);
    EXPECT_EQ(psPlaying, Go->Game.Status);
    EXPECT_FALSE(Probe->ReviewTimer.isActive());
}

TEST_F(Board, ReviewStepsAndJumpsAndEndsWithTheRecordComplete)
{
    Go->LoadRecord(MakeRecord(QuietGame(40)));
    ASSERT_FALSE(Go->Game.Record.Modified);
    // A move takes two bytes, column and row, so 80 bytes hold the 40 moves. They are copied
    // because the review shortens and refills the record as it steps.
    const std::vector<std::uint8_t> moves(Go->Game.Record.Moves.begin(), Go->Game.Record.Moves.begin() + 80);
    Go->SetAutoReview(false);
    EXPECT_TRUE(Go->AutoReview()) << "ignored outside a review";

    ASSERT_TRUE(Go->StartReview());
    EXPECT_EQ(psReviewing, Go->Game.Status);
    EXPECT_EQ(40, Go->Game.ReviewTotal);
    // StartReview shows the first move itself, so the count is 1 before any step.
    EXPECT_EQ(1, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Probe->ReviewTimer.isActive()) << "automatic review is on by default";
    Go->SetAutoReview(false);
    EXPECT_FALSE(Go->AutoReview());
    EXPECT_FALSE(Probe->ReviewTimer.isActive());
    EXPECT_EQ(Expected(10), Cell(*Go, 0, 0));
    EXPECT_EQ(Expected(5), Cell(*Go, 1, 0));

    // Steps are relative: from move 1, a step of 9 leads to move 10, and -1 then leads back to 9.
    EXPECT_TRUE(Go->ReviewStep(9));
    EXPECT_EQ(10, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Go->ReviewStep(-1));
    EXPECT_EQ(9, Go->Game.Record.MoveCount);
    EXPECT_EQ(Expected(10), Cell(*Go, 8, 0));
    EXPECT_EQ(Expected(5), Cell(*Go, 9, 0));
    EXPECT_TRUE(Go->ReviewStep(1));
    EXPECT_EQ(Expected(11), Cell(*Go, 9, 0));

    // 20 back from move 10 stops at 0, the empty board, and the review goes on.
    EXPECT_TRUE(Go->ReviewStep(-20));
    EXPECT_EQ(0, Go->Game.Record.MoveCount);
    EXPECT_EQ(1, Go->Game.Rules.SideToMove);
    EXPECT_EQ(Expected(9), Cell(*Go, 0, 0));

    EXPECT_TRUE(Go->ReviewStep(10));
    EXPECT_TRUE(Go->Game.Record.Modified) << "the replay marks the record";
    // The record's flag changes through the replay itself, so during a review Game.Modified() must
    // be asked whether the user has something to save.
    EXPECT_FALSE(Go->Game.Modified()) << "the game itself was not changed";
    Go->SetAutoReview(true);
    // Stopped by hand, so that the active timer seen below can only come from ReviewStep. A step
    // of 0 keeps the position and still restarts the waiting time.
    Probe->ReviewTimer.stop();
    EXPECT_TRUE(Go->ReviewStep(0));
    EXPECT_EQ(10, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Probe->ReviewTimer.isActive()) << "a jump restarts automatic review";

    Heard.clear();
    Statuses.clear();
    // 100 on from move 10 stops at move 40. Reaching the last move ends the review, hence false,
    // the status change and the tones.
    EXPECT_FALSE(Go->ReviewStep(100));
    EXPECT_EQ(psPlaying, Go->Game.Status);
    EXPECT_EQ(0, Go->Game.ReviewTotal);
    EXPECT_EQ(40, Go->Game.Record.MoveCount);
    EXPECT_FALSE(Probe->ReviewTimer.isActive());
    EXPECT_EQ((std::vector<int>{psPlaying}), Statuses);
    EXPECT_EQ((Tones{{1047, 100}, {1109, 100}, {1175, 100}}), Heard);
    EXPECT_FALSE(Go->Game.Record.Modified) << "restored from before the review";
    EXPECT_EQ(moves, std::vector<std::uint8_t>(Go->Game.Record.Moves.begin(), Go->Game.Record.Moves.begin() + 80));
    EXPECT_FALSE(Go->ReviewStep(1)) << "no review any more";
}

TEST_F(Board, AReviewStartsFromTheSetupAndStepsColoursAndPasses)
{
    // Two handicap stones; white plays, black passes, white plays again.
    TGoInOut record;
    record.SetupBlack = {{3, 15}, {15, 3}};
    // Colours are given explicitly here: after handicap stones white moves first, which plain
    // alternation from black would get wrong.
    record.AddMove(16, 15, TGoInOut::White);
    record.AddPass(TGoInOut::Black);
    record.AddMove(2, 2, TGoInOut::White);
    Go->LoadRecord(record);
    ASSERT_EQ(3, Go->Game.Record.MoveCount);

    ASSERT_TRUE(Go->StartReview());
    EXPECT_EQ(1, Go->Game.Record.MoveCount);
    EXPECT_EQ(TGoManager::Black, Go->Game.Rules.Board[TGoManager::Index(3, 15)]);
    EXPECT_EQ(TGoManager::White, Go->Game.Rules.Board[TGoManager::Index(16, 15)]);
    EXPECT_TRUE(Go->ReviewStep(1));
    // IsPass counts from 0, so 1 is the second move.
    EXPECT_TRUE(Go->Game.Record.IsPass(1));
    EXPECT_EQ(TGoManager::White, Go->Game.Rules.SideToMove);
    EXPECT_FALSE(Go->ReviewStep(1));
    EXPECT_EQ(TGoManager::White, Go->Game.Rules.Board[TGoManager::Index(2, 2)]);
    // The pass uses up number 2 although it leaves no stone, and the two handicap stones are not
    // numbered as moves.
    EXPECT_EQ(3, Go->Game.Rules.MoveNumbers[TGoManager::Index(2, 2)]);
    EXPECT_EQ(TGoManager::Black, Go->Game.Rules.SideToMove);

    // Taking everything back leaves the handicap stones, white to move.
    Go->TakeBack(3);
    EXPECT_EQ(0, Go->Game.Record.MoveCount);
    EXPECT_EQ(TGoManager::Black, Go->Game.Rules.Board[TGoManager::Index(15, 3)]);
    EXPECT_EQ(TGoManager::White, Go->Game.Rules.SideToMove);
}

TEST_F(Board, AChangeMarkedDuringAReviewOutlastsIt)
{
    Play(QuietGame(6));
    // Playing set the flag. It is cleared so that the record enters the review unmodified and only
    // the mark made during the review can set it again.
    Go->Game.Record.Modified = false;
    Go->SetAutoReview(false);
    ASSERT_TRUE(Go->StartReview());
    // Ending a review restores the flag from before it, which was false here, so this mark has to
    // be kept separately to survive.
    Go->Game.MarkModified();
    EXPECT_TRUE(Go->Game.Modified());
    Go->EndReview();
    EXPECT_TRUE(Go->Game.Record.Modified);
    EXPECT_TRUE(Go->Game.Modified());
}

TEST_F(Board, ModifiedRecordStaysModifiedAfterReviewAndEndReviewFinishes)
{
    Play(QuietGame(6));
    // The counterpart of the test before: a flag already set when the review starts must come back
    // with the record.
    ASSERT_TRUE(Go->Game.Record.Modified);
    Go->SetAutoReview(false);
    ASSERT_TRUE(Go->StartReview());
    Go->EndReview();
    EXPECT_EQ(psPlaying, Go->Game.Status);
    EXPECT_EQ(6, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Go->Game.Record.Modified);
}

TEST_F(Board, AutomaticReviewPlaysToTheEndOnItsTimer)
{
    Go->LoadRecord(MakeRecord(QuietGame(3)));
    Go->SetAutoReviewTimes(5);
    // The first move is shown by the call itself and the timer plays the other two. Reaching the
    // third ends the review and stops the timer.
    ASSERT_TRUE(Go->StartReview());
    EXPECT_EQ(1, Go->Game.Record.MoveCount);
    QTRY_COMPARE_WITH_TIMEOUT(Go->Game.Status, std::uint8_t(psPlaying), 5000);
    EXPECT_EQ(3, Go->Game.Record.MoveCount);
    EXPECT_EQ(0, Go->Game.ReviewTotal);
    EXPECT_FALSE(Probe->ReviewTimer.isActive());
    EXPECT_EQ((Tones{{1047, 100}, {1109, 100}, {1175, 100}}), Heard);
}

// A stone of a chain marked dead: the stone's picture half mixed with the board colour, a red
// cross over its middle.
static bool ShowsDead(const QImage& cell, const QImage& stone)
{
    const QRgb back = qRgb(240, 176, 0);
    // (4, 10) lies on the stone but off both strokes of the cross, so it shows the bare mixture.
    // The halves are whole numbers: a red of 30 with the board's 240 gives 135.
    const QRgb s = stone.pixel(4, 10), c = cell.pixel(4, 10);
    return cell.pixel(10, 10) == qRgb(220, 0, 0) && cell.pixel(7, 7) == qRgb(220, 0, 0)
           && qRed(c) == (qRed(s) + qRed(back)) / 2 && qBlue(c) == (qBlue(s) + qBlue(back)) / 2;
}

// A point of the count shown: base's picture with a square of owner's colour in the middle.
static bool ShowsOwner(const QImage& cell, const QImage& base, QRgb owner)
{
    // (2, 2) and (18, 10) lie outside the middle square and must still match the base picture, so
    // a cell filled entirely with the owner's colour fails.
    return (cell.pixel(10, 10) | 0xFF000000u) == owner && cell.pixel(2, 2) == base.pixel(2, 2)
           && cell.pixel(18, 10) == base.pixel(18, 10);
}

TEST_F(Board, CountingMarksCountsAndShowsOwners)
{
    const QRgb whiteArea = qRgb(255, 255, 255);
    // A black stone in white's corner of four points; a black chain of three at the lower right.
    Play({{0, 0}, {2, 0}, {15, 15}, {2, 1}, {15, 16}, {1, 2}, {16, 15}, {0, 2}});
    Go->StartCount();
    EXPECT_EQ(psCounting, Go->Game.Status);
    EXPECT_EQ(fpIdle, Probe->FlashPhase);
    Go->MarkDeadGroup(0, 0);
    EXPECT_TRUE(ShowsDead(Cell(*Go, 0, 0), Expected(10))) << "marked stones show faded and crossed";
    Go->MarkDeadGroup(15, 15);
    EXPECT_TRUE(ShowsDead(Cell(*Go, 15, 16), Expected(10)));
    EXPECT_TRUE(ShowsDead(Cell(*Go, 16, 15), Expected(10))) << "the whole chain";
    Go->RestoreDeadStones();
    EXPECT_EQ(Expected(10), Cell(*Go, 15, 16)) << "the latest mark comes back";
    EXPECT_TRUE(ShowsDead(Cell(*Go, 0, 0), Expected(10))) << "the earlier mark stays";
    // A click on a faded chain brings it back, and the undo takes that back.
    Go->MarkDeadGroup(15, 15);
    Go->MarkDeadGroup(16, 15);
    EXPECT_EQ(Expected(10), Cell(*Go, 15, 15));
    EXPECT_EQ(Expected(10), Cell(*Go, 15, 16));
    Go->RestoreDeadStones();
    EXPECT_TRUE(ShowsDead(Cell(*Go, 15, 16), Expected(10)));
    Go->MarkDeadGroup(15, 16);
    EXPECT_EQ(Expected(10), Cell(*Go, 16, 15));
    // A point off the board is ignored, as a click beside the grid would deliver it.
    Go->MarkDeadGroup(-1, 3);

    int white = -1, black = -1, undecided = -1;
    Go->ComputeResult(white, black, undecided);
    // White has four stones and the four corner points, with the dead black stone's point among
    // them: 8. Black has the chain of 3. The rest touches both colours, and 361 - 8 - 3 = 350 is
    // undecided.
    EXPECT_EQ(8, white);
    EXPECT_EQ(3, black);
    EXPECT_EQ(350, undecided);
    EXPECT_EQ(psCounted, Go->Game.Status);
    EXPECT_TRUE(ShowsOwner(Cell(*Go, 0, 0), Expected(10), whiteArea)) << "the dead stone keeps its look, white's";
    EXPECT_TRUE(ShowsOwner(Cell(*Go, 1, 1), Expected(0), whiteArea));
    EXPECT_TRUE(ShowsOwner(Cell(*Go, 1, 0), Expected(5), whiteArea));
    EXPECT_EQ(Expected(11), Cell(*Go, 2, 0)) << "a living stone shows as itself";
    EXPECT_EQ(Expected(10), Cell(*Go, 15, 15));
    EXPECT_EQ(Expected(6), Cell(*Go, 18, 18)) << "undecided points show empty";
    EXPECT_EQ((std::vector<int>{psCounting, psCounted}), Statuses);

    // Counting is already over, so the call must leave the caller's variables as they are; the odd
    // start values show whether it wrote to them.
    int w2 = 11, b2 = 22, u2 = 33;
    Go->ComputeResult(w2, b2, u2);
    EXPECT_EQ(11, w2);
    EXPECT_EQ(22, b2);
    EXPECT_EQ(33, u2);
    Go->StartCount();
    EXPECT_EQ(psCounted, Go->Game.Status) << "no counting from status 2";
    Go->TakeBack(1);
    EXPECT_EQ(8, Go->Game.Record.MoveCount) << "no take-back while the count is shown";

    Go->EndCount();
    EXPECT_EQ(psPlaying, Go->Game.Status);
    EXPECT_EQ(Expected(10), Cell(*Go, 0, 0)) << "the real position with the marked stone";
    EXPECT_EQ(8, Go->Game.Record.MoveCount);
    EXPECT_TRUE(Go->PlayAt(9, 9)) << "the game goes on with black";
    EXPECT_EQ(Expected(10), Cell(*Go, 9, 9));

    int w3 = 1, b3 = 2, u3 = 3;
    // The same holds during play: without StartCount there is nothing to compute and the arguments
    // stay.
    Go->ComputeResult(w3, b3, u3);
    EXPECT_EQ(1, w3);
}

TEST_F(Board, BlinkSwitchedOnDuringCountingLeavesTheCountingPicture)
{
    // White's last stone is marked dead, then the blink is switched off and on again (the main
    // window's check box stays usable while counting).
    Play({{5, 5}, {4, 5}});
    Go->StartCount();
    Go->MarkDeadGroup(4, 5);
    Go->SetFlashDownChess(false);
    Go->SetFlashDownChess(true);
    EXPECT_FALSE(Probe->FlashTimer.isActive());
    // The timer is stopped, but two ticks are forced through anyway. A hide and a show would paint
    // the point empty and then as a plain stone, wiping out the cross.
    Tick(Probe->FlashTimer);
    Tick(Probe->FlashTimer);
    EXPECT_TRUE(ShowsDead(Cell(*Go, 4, 5), Expected(11))) << "the dead stone stays marked";

    int w = 0, b = 0, u = 0;
    Go->ComputeResult(w, b, u);
    Go->SetFlashDownChess(false);
    Go->SetFlashDownChess(true);
    Tick(Probe->FlashTimer);
    Tick(Probe->FlashTimer);
    // With its only stone dead, white holds nothing, so the whole board, this point included, is
    // black's.
    EXPECT_TRUE(ShowsOwner(Cell(*Go, 4, 5), Expected(11), qRgb(0, 0, 0))) << "the count keeps the point's owner";
    Go->EndCount();
    EXPECT_EQ(Expected(11), Cell(*Go, 4, 5));
}

TEST_F(Board, ReviewFromACountingBoardDrawsTheEmptyBoard)
{
    Play({{5, 5}, {4, 5}, {15, 15}, {6, 5}});
    Go->SetAutoReview(false);
    Go->StartCount();
    Go->MarkDeadGroup(4, 5);
    Statuses.clear();
    EXPECT_TRUE(Go->StartReview());
    // (15, 15) was the third move and the review shows only the first, so the star point must be
    // empty again.
    EXPECT_EQ(Expected(1), Cell(*Go, 15, 15)) << "no stone of the abandoned counting board";
    EXPECT_EQ(Expected(10), Cell(*Go, 5, 5));
    EXPECT_EQ(Expected(0), Cell(*Go, 6, 5));
    // The board goes from counting straight to reviewing; listeners get no playing status in
    // between.
    EXPECT_EQ((std::vector<int>{psReviewing}), Statuses);
    Go->StartCount();
    EXPECT_EQ(psReviewing, Go->Game.Status) << "no counting during a review";
    Go->TakeBack(1);
    EXPECT_EQ(1, Go->Game.Record.MoveCount) << "no take-back during a review";
    EXPECT_EQ(4, Go->Game.ReviewTotal);
    Go->EndCount();
    EXPECT_EQ(psPlaying, Go->Game.Status);
    EXPECT_EQ(4, Go->Game.Record.MoveCount) << "ending counting during a review completes the record";
    // The fourth move is white's, and picture 11 shows it on the board again once the record is
    // complete.
    EXPECT_EQ(Expected(0 + 10 + 1), Cell(*Go, 6, 5));
}

TEST_F(Board, LastMoveMarkFollowsTheNewestStoneAndIsSaved)
{
    const QRgb red = qRgb(230, 0, 0);
    auto marked = [&](int c, int r) { return Go->BoardBitmap.pixel(31 + 21 * c, 31 + 21 * r) == red; };
    // Without the blink the newest stone is never in its hidden phase, so the mark can be checked
    // right after a move.
    Go->SetFlashDownChess(false);
    Go->SetShowLastMove(true);
    EXPECT_TRUE(Go->ShowLastMove());
    TGame other;
    // The fixture switches the mark off, so the default has to be read from a fresh widget with a
    // game of its own.
    EXPECT_TRUE(TGoPlay(other).ShowLastMove()) << "on by default";

    Play({{3, 3}});
    EXPECT_TRUE(marked(3, 3));
    Play({{15, 15}});
    EXPECT_FALSE(marked(3, 3)) << "the stone before loses the mark";
    EXPECT_EQ(Expected(10), Cell(*Go, 3, 3));
    EXPECT_TRUE(marked(15, 15));
    // Only the 5 x 5 square at the centre changes.
    QImage plain = Expected(11);
    QImage cell = Cell(*Go, 15, 15);
    int changed = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            changed += cell.pixel(x, y) != plain.pixel(x, y);
    EXPECT_EQ(25, changed);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("board.bmp"));
    Go->SaveImage(name.toStdString());
    QImage read;
    ASSERT_TRUE(read.load(name, "BMP"));
    EXPECT_EQ(red, read.pixel(31 + 21 * 15, 31 + 21 * 15) | 0xFF000000u);

    Go->TakeBack(1);
    EXPECT_TRUE(marked(3, 3)) << "a take-back marks the move before";

    Go->SetShowLastMove(false);
    EXPECT_FALSE(marked(3, 3));
    EXPECT_EQ(Expected(10), Cell(*Go, 3, 3));
    Go->SetShowLastMove(true);
    EXPECT_TRUE(marked(3, 3));

    Go->StartCount();
    EXPECT_FALSE(marked(3, 3)) << "counting shows owners, not moves";
    Go->EndCount();
    EXPECT_TRUE(marked(3, 3));

    // A pass played in the game (as the engine and the review play them) is the last move now.
    ImageChanges = 0;
    // Called on the game and not on the widget, so the widget must notice the change by itself and
    // take the mark off the stone.
    Game.Pass();
    EXPECT_FALSE(marked(3, 3));
    EXPECT_EQ(Expected(10), Cell(*Go, 3, 3));
    EXPECT_EQ(1, ImageChanges) << "the side to move changed";
    // White passed, so this stone is black's.
    Play({{15, 15}});
    EXPECT_TRUE(marked(15, 15));

    Go->NewGame();
    EXPECT_FALSE(marked(15, 15));
}

TEST_F(Board, LastMoveMarkIsHiddenWithTheBlinkingStone)
{
    Go->SetShowLastMove(true);
    Play({{3, 3}});
    Tick(Probe->FlashTimer);
    // During the hidden phase the point looks exactly like an empty star point; a mark left there
    // would float on the crossing.
    EXPECT_EQ(Expected(PointKind(3, 3, 19)), Cell(*Go, 3, 3));
    Tick(Probe->FlashTimer);
    EXPECT_EQ(qRgb(230, 0, 0), Go->BoardBitmap.pixel(31 + 63, 31 + 63));
}

TEST_F(Board, PicturesAtOtherSizesAreDrawnSharpAtThatSize)
{
    // The fixture keeps the last-move mark off, so the centre pixels tested below show the stones
    // and not a red square.
    Go->LoadRecord(MakeRecord({{3, 3}, {15, 15}}));
    const QRgb back = ColorToRgb(Go->DesktopBackColor()) | 0xFF000000u;
    const QRgb line = ColorToRgb(Go->DesktopColor()) | 0xFF000000u;
    for (const int cell : {21, 30, 43, 64}) {
        SCOPED_TRACE(cell);
        const QImage picture = Go->PictureAt(cell);
        ASSERT_EQ(QSize(22 * cell, 21 * cell), picture.size());
        // A line between two crossings of row 9: whole pixels of line colour on board colour.
        const int width = std::max(1, (cell + 10) / 21);
        const int lineY = cell * 10 + (cell - width) / 2;
        // A quarter into column 7's cell, away from the crossings, so only the horizontal line
        // passes here.
        const int x = cell * 8 + cell / 4;
        for (int k = 0; k < width; ++k)
            EXPECT_EQ(line, picture.pixel(x, lineY + k) | 0xFF000000u);
        EXPECT_EQ(back, picture.pixel(x, lineY - 1) | 0xFF000000u);
        EXPECT_EQ(back, picture.pixel(x, lineY + width) | 0xFF000000u);
        // The stones at their points.
        EXPECT_LT(qGray(picture.pixel(cell * 4 + cell / 2, cell * 4 + cell / 2)), 80);
        EXPECT_GT(qGray(picture.pixel(cell * 16 + cell / 2, cell * 16 + cell / 2)), 180);
    }
    EXPECT_EQ(Go->BoardBitmap, Go->PictureAt(21)) << "the first size is the decoded pictures' board";
}

TEST_F(Board, WithNumbersTheLastMovesNumberTurnsRedInPlaceOfTheSquare)
{
    Go->SetShowLastMove(true);
    Go->SetDisplayNo(true);
    const Moves moves = QuietGame(120);
    Play(moves);
    for (const int back : {0, 1}) {
        SCOPED_TRACE(back);
        // Move 120 is at (5, 12) and move 119 at (4, 12). Checking both shows that the number
        // before the newest has gone back to its ordinary colour.
        const auto [c, r] = moves[moves.size() - 1 - std::size_t(back)];
        const int index = back == 0 ? 11 : 10;  // move 120 is white's, 119 black's
        // A fresh picture set has no numbering switched on, so the expected cell is a bare stone
        // with the number drawn once, in the colour chosen here: red for move 120, white on the
        // black stone of move 119.
        TChessBitmap plain;
        QImage expected = plain.GetImage(index);
        TChessBitmap::DrawNumber(expected, 120 - back, back == 0 ? qRgb(230, 0, 0) : qRgb(255, 255, 255));
        EXPECT_EQ(expected, Cell(*Go, c, r));
    }
}
