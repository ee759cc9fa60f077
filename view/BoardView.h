#pragma once

#include "play/Game.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"
#include "view/ChessBitmap.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether a picture file name asks for PNG: its extension is ".png" in any case.
bool IsPngName(const std::string& fileName);

// How the coordinate titles along one side of the board are written.
enum TColTitleType : std::uint8_t {
    ctNumber = 0,    // "1" .. "19"
    ctChar = 1,      // "a " .. "s "
    ctLetter = 2,    // "A" .. "T" without "I"
    ctNumberUp = 3,  // "19" .. "1"
};

// The phases of the newest stone's blink: FlashPhase values.
enum TFlashPhase : std::uint8_t {
    fpIdle = 0,
    fpShown = 1,
    fpHidden = 2,
};

// The board control: shows a game (TGame, owned by whoever owns the control) in a 462x441 board
// picture, as the game reports its changes; shows the point under the mouse, blinks the newest
// stone, paces an automatic review and sounds the board's tones. Its operations (play, review,
// counting) are the game's, followed by what the picture needs. It does not decide what a click
// means: the owner's OnClick reads HoverCol, HoverRow and the game's Status and calls the fitting
// operation.
//
// The picture is 462x441 at the control's first size and grows with it: it is drawn afresh with
// cells of the largest whole number of screen pixels that fits (21 at the first size and scale
// factor 1), in the middle of the control. The layout constants below are those of a 21-pixel
// cell; mouse positions are the control's.
class TGoPlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureWidth = 462;
    static constexpr int PictureHeight = 441;
    // Top-left pixel of point (0, 0) and the size of one point's cell.
    static constexpr int BoardOrigin = 21;
    static constexpr int CellSize = 21;

    using TNotifyEvent = std::function<void(TGoPlay* sender)>;
    using TDontDownChessEvent = std::function<void(TGoPlay* sender, int x, int y)>;
    using TLoadChessEvent = std::function<void(TGoPlay* sender, int x, int y, int color)>;

    // The point under the mouse; HoverCol is -1 when the mouse is off the board (HoverRow then
    // means nothing).
    std::int32_t HoverCol = -1;
    std::int32_t HoverRow = -1;
    // The point and stone pictures.
    TChessBitmap StoneImages;
    // The game shown; not owned.
    TGame& Game;
    // The whole board picture (22 x 21 cells of BoardCell() pixels, 462x441 at the first size,
    // Format_RGB32); the screen shows it one picture pixel to one screen pixel.
    QImage BoardBitmap;
    // A copy of the stone picture of the side to move, refreshed by UpdateTurnImage.
    QImage TurnBitmap;

    // Raised after TurnBitmap was refreshed: after each placed stone, NewGame and every rebuild.
    TNotifyEvent OnImageChange;
    // Raised once for each move that a loaded game could not play, in record order, after the
    // board shows the loaded position.
    TDontDownChessEvent OnDontDownChess;
    // Raised right after the game's Status changed.
    TNotifyEvent OnPlayStatusChange;
    // Raised once for every stone the game placed, after the board shows the move and its
    // captures, with the played point and the stone's colour (1 black, 2 white). Rebuilds (load,
    // take-back, review jumps) do not raise it.
    TLoadChessEvent OnLoadChess;
    // Raised after the game shows another node of its tree (its comment, name and place), and
    // after nodes were added to or taken from the tree.
    TNotifyEvent OnNodeChange;
    TNotifyEvent OnTreeChange;
    // Raised when the left button is pressed and released over the control; HoverCol and HoverRow
    // then name the point under the mouse (in the game's statuses 0 and 4).
    TNotifyEvent OnClick;

    // The caption line at the bottom of the picture, drawn by a full repaint.
    QString CaptionText;
    // The stone that blinks; -1, -1 until a stone was placed.
    std::int32_t FlashCol = -1;
    std::int32_t FlashRow = -1;
    // How long the new stone is shown between blinks and hidden in a blink (ms), and how many
    // blinks follow the first one. Read at the next StartFlash or tick.
    std::int32_t FlashRelayTimes1 = 500;
    std::int32_t FlashRelayTimes2 = 100;
    std::int32_t FlashCount = 10;

    // Shows game, which reports its changes to this control from now on; game must outlive the
    // control, and one control shows a game at a time.
    explicit TGoPlay(TGame& game, QWidget* parent = nullptr);
    // The game no longer reports to the control.
    ~TGoPlay() override;

    // Board colour (default 45296): rebuilds the images, repaints the whole picture.
    TColor DesktopBackColor() const { return FDesktopBackColor; }
    void SetDesktopBackColor(TColor value);
    // Line and text colour (default black): rebuilds the images, repaints the whole picture.
    TColor DesktopColor() const { return FDesktopColor; }
    void SetDesktopColor(TColor value);
    // Column titles (default ctNumber): stores and draws them.
    TColTitleType ColTitleType() const { return FColTitleType; }
    void SetColTitleType(TColTitleType value);
    // Row titles (default ctChar): stores and draws them.
    TColTitleType RowTitleType() const { return FRowTitleType; }
    void SetRowTitleType(TColTitleType value);
    // Stone style 0 or 1 (default 1): redraws the points; any other value is ignored.
    std::int32_t ChessBitmapType() const { return FChessBitmapType; }
    void SetChessBitmapType(std::int32_t value);
    // Move numbers on the stones (default false): redraws the points.
    bool DisplayNo() const { return FDisplayNo; }
    void SetDisplayNo(bool value);
    // Blinking of the newest stone (default true): on restarts it at FlashCol/FlashRow, off stops
    // it and shows the stone.
    bool FlashDownChess() const { return FFlashDownChess; }
    void SetFlashDownChess(bool value);
    // Automatic review (default true): taken only during a review with moves left, where it
    // switches ReviewTimer on or off; ignored at any other time.
    bool AutoReview() const { return FAutoReview; }
    void SetAutoReview(bool value);
    // Interval of the automatic review in ms (default 3000): applied to ReviewTimer at once.
    std::int32_t AutoReviewTimes() const { return FAutoReviewTimes; }
    void SetAutoReviewTimes(std::int32_t value);
    // A small red square on the stone of the last move, kept until the next move, while playing
    // and reviewing (default true); with move numbers shown, the last move's number in red
    // instead. Drawn into BoardBitmap, so saved pictures show it too.
    bool ShowLastMove() const { return FShowLastMove; }
    void SetShowLastMove(bool value);
    // A review step is being taken by the automatic review's timer (so a review that ends now
    // ended by itself, not by the user).
    bool StepFromTimer() const { return FStepFromTimer; }

    // An empty board of size points a side (5 to 19) and its record, fully repainted; the status
    // is not changed and nothing blinks.
    void NewGame(int size = TGoManager::BoardSize);
    // Loads record into the game (TGame::Load), repaints, raises OnDontDownChess per unplayable
    // move.
    void LoadRecord(const TGoInOut& record);
    // Writes BoardBitmap as it is now to fileName: a PNG file when the name ends in ".png" (in any
    // case), otherwise a 24-bit Windows BMP. The picture is 462x441 whatever the control's size;
    // a fitInto above 0 draws it so that its longer side is fitInto pixels. Throws EInOutError
    // naming the file when it cannot be written.
    void SaveImage(const std::string& fileName, int fitInto = 0);
    // The whole picture drawn with cells of cell pixels (BoardBitmap itself at BoardCell()).
    QImage PictureAt(int cell);
    // The pixels of one cell of the picture's layout in BoardBitmap (a point's on 19x19).
    int BoardCell() const;
    // Where the cell of point (0, 0) starts in the control, and the size of a point's cell there,
    // for the control's present size and the game's board (layers over the board follow these).
    QPointF GridOrigin() const;
    qreal GridCell() const;
    // Draws each player's name under that colour's stone in the column right of the board, whole
    // where it fits, wrapped at spaces, cut with "…" where it does not; the whole name shows as
    // the tooltip there.
    void DrawPlayerNames();
    // Where colour's name is drawn, in the 21-pixel layout.
    QRect NameBox(int colour) const;
    // Plays a stone of the side to move; true when placed (drawn with its captures, blinking).
    // A refused move sounds cueRejected and changes nothing.
    bool PlayAt(int column, int row);
    // Takes back count moves (0 <= count <= MoveCount) while playing, by a rebuild.
    void TakeBack(int count);

    // Enters review at move 1 (any status but 1); true while the review goes on.
    bool StartReview();
    // In review: n = 1 one move forward, else a jump by n moves; true while the review goes on,
    // false once the last move is reached (which ends the review).
    bool ReviewStep(int n);
    // In review: jumps to the last move, which ends the review.
    void EndReview();
    // In review: shows a node of the game's tree, whose line becomes the one reviewed; true while
    // the review goes on (the end of the line ends it, as its last move does).
    bool ShowNode(std::uint32_t node);
    // In review: plays a stone of the side to move at the point, following the variation that
    // plays it or adding one; the review stops its timer and goes on (a new variation's end ends
    // it).
    bool ReviewPlayAt(int column, int row);
    // Takes a variation of the game's tree away (TGame::DeleteVariation); a review left at the end
    // of its line ends.
    void DeleteVariation(std::uint32_t node);
    // In play: enters counting from the current position.
    void StartCount();
    // In counting: removes the chain at the point from the count and repaints.
    void MarkDeadGroup(int column, int row);
    // In counting: brings back the chain of the latest MarkDeadGroup.
    void RestoreDeadStones();
    // In counting: counts the area, shows each point's owner and goes to status 2. Outside
    // counting the three variables are left untouched.
    void ComputeResult(int& white, int& black, int& undecided);
    // In any status: back to play, showing the real position.
    void EndCount();

    // Stops the blink, clears the hover point, repaints the points (and, when a full repaint is
    // due, background, caption, titles and names) and shows the picture.
    void FullRedraw();
    // FullRedraw with background, caption, titles and names repainted too.
    void FullRepaint();
    // Draws picture index of TChessBitmap::GetImage at point (c, r), on BoardBitmap and, unless
    // Batching, on the screen.
    void DrawPoint(int column, int row, int index);
    // The picture of a point for the game's current status (counting reads WorkBoard).
    int PointImageIndex(int column, int row) const;
    // The owner of a point in the count shown: Black, White or 0 when undecided.
    int CountOwner(int column, int row) const;
    // Draws a point of the count shown: its stone or empty point, with the owner's square on an
    // empty point or a dead stone.
    void DrawCountPoint(int column, int row);
    // The picture of a point of the position itself, whatever the status.
    int BoardImage(int column, int row) const;
    // Draws the column titles of ColTitleType, one a column of the game's board.
    void DrawColTitles();
    // Draws the row titles of RowTitleType, one a row of the game's board.
    void DrawRowTitles();
    // With an OnImageChange handler: copies the stone of the side to move into TurnBitmap and
    // raises the event.
    void UpdateTurnImage();
    // Restarts the blinking at (c, r) when FlashDownChess is on and (c, r) is a board point, but
    // not while counting or showing the count (statuses 4 and 2).
    void StartFlash(int column, int row);
    // Stops the blinking, showing the stone if it was hidden.
    void StopFlash();
    // After a rebuild: full redraw, turn picture, blinking of the last move.
    void RedrawAfterJump();

    // The first size of the control, which is also its least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The view tests drive the timers and read the flags below.
    friend class TGoPlayProbe;

    void FlashTick();
    // After a review step or jump: the turn picture, the timer after a jump, the end of the review
    // at the end of the line; true while the review goes on.
    bool ReviewGoesOn(bool jumped);
    void ReviewTick();
    void HoverAt(int x, int y);
    void ShowPicture();
    // Shows the change the game reports.
    void GameChanged(TGameChange change);
    void DrawStone();
    void UnmarkPreviousMove();
    void DrawCount();
    void DrawLastMoveMark(int column, int row, int index);
    // The game's markup is drawn: there is some, and the game is played or reviewed.
    bool MarkupShown() const;
    // The game's markup has marks on the point.
    bool HasMarks(int column, int row) const;
    // Picture index at the point shows the last move, which carries its mark (unless the point
    // carries marks of the record).
    bool LastMoveMarked(int column, int row, int index) const;
    // The cell at picture pixel (x, y) holds a stone of a chain marked dead: faded, crossed.
    void FadeDeadStone(int x, int y);
    // Draws everything due into BoardBitmap without showing it.
    void PaintPicture();
    // A length of the 21-pixel layout at the current cell size.
    int Scaled(int length) const;
    // The pixels of one point of the game's board for picture cells of cell pixels: the cell on
    // 19x19, larger on a smaller board, whose points fill the same square; and where its first
    // point starts (across and down alike).
    int PointCellFor(int cell) const;
    int BoardOriginFor(int cell) const;
    // The same at the picture's present cell, and the top-left pixel of a point there.
    int PointCell() const;
    QPoint PointCorner(int column, int row) const;
    // Sizes the picture to the control and the screen's scale factor, redrawn when that changed.
    void FitPicture();
    // Where the picture's top-left corner is in the control.
    QPoint PictureOffset() const;
    QPoint OffsetFor(int cell, qreal ratio) const;
    // The cell size that fits the control's present size and scale factor.
    int FittingCell() const;

    TColor FDesktopBackColor = 45296;
    TColor FDesktopColor = 0;
    TColTitleType FColTitleType = ctNumber;
    TColTitleType FRowTitleType = ctChar;
    std::int32_t FChessBitmapType = 1;
    bool FDisplayNo = false;
    bool FFlashDownChess = true;
    bool FAutoReview = true;
    std::int32_t FAutoReviewTimes = 3000;
    bool FShowLastMove = true;
    bool FStepFromTimer = false;
    // The left button went down over the control (an OnClick needs press and release).
    bool FPressed = false;
    // Drives the blinking; off when nothing blinks.
    QTimer FlashTimer;
    // Blinks still to come, and the blink's phase (TFlashPhase).
    std::int32_t FlashLeft = 0;
    std::uint8_t FlashPhase = fpIdle;
    // Steps an automatic review; off unless one is running.
    QTimer ReviewTimer;
    // The next full redraw repaints background, titles, caption and names.
    bool NeedFullRepaint = true;
    // The board size the picture shows; another one repaints the whole picture.
    int FDrawnSize = TGoManager::BoardSize;
    // Point pictures go to BoardBitmap only (set during a full redraw).
    bool Batching = false;
    // The cell size of BoardBitmap in its pixels, and the scale factor it was drawn for.
    int FCell = CellSize;
    qreal FRatio = 1.0;
};
