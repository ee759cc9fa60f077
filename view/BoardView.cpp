#include "view/BoardView.h"

#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/SafeSave.h"
#include "ui/WidgetText.h"
#include "view/BmpImage.h"
#include "view/Coordinates.h"
#include "view/MarkupPainter.h"
#include "view/NameLines.h"
#include "view/PointPicture.h"
#include "view/Tones.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Text sizes in pixels rather than points, so the picture is the same on every screen: 9 and 12
// points at the 96 dots per inch the layout was drawn for.
constexpr int SmallTextPixels = 12;
constexpr int NameTextPixels = 16;
constexpr QRgb NameColor = qRgb(0, 0, 255);

constexpr int BlackStoneX = 429, BlackStoneY = 63, BlackNameY = 90;
constexpr int WhiteStoneX = 429, WhiteStoneY = 189, WhiteNameY = 214;
// The names' column: 30 pixels from x = 430, five lines of 18 pixels under each stone.
constexpr int NameLeft = 430, NameWidth = 30, NameLineHeight = 18, NameLineCount = 5;
constexpr int CaptionX = 168, CaptionY = 424;
// The pictures of TChessBitmap that mark counted area.
// The counted area: a square of the owner's colour, 7 pixels at the first size, the white one
// edged so that it shows on the board colour.
constexpr int AreaMarkSize = 7;
// A chain marked dead: its stones mixed half with the board colour, under a red cross.
constexpr QRgb DeadCrossColor = qRgb(220, 0, 0);
// The last-move mark: a red square of 5 x 5 pixels on the stone's centre.
constexpr int MarkOffset = 8, MarkSize = 5;
constexpr QRgb MarkColor = qRgb(230, 0, 0);
// The first stone picture: below it the pictures are empty points.
constexpr int FirstStoneImage = 10;

QFont BoardFont(int pixels)
{
    QFont font;
    // The face the layout was designed with, then the Chinese faces that the set-up installs, so
    // that GBK names show as characters wherever the first is missing. The monospaced one comes
    // first: like the first face it gives every single-byte character half the width of a Chinese
    // one, so a two-space piece or a letter title covers exactly what an earlier text drew.
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixels);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

// The picture's grid: 22 cells across (the board's 19 with its titles, and the names' column),
// 21 down (the board with its titles and the caption).
constexpr int PictureColumns = 22, PictureRows = 21;

// Draws text with its top-left corner at (x, y) on a box first filled with the board colour.
void OpaqueText(QPainter& painter, int x, int y, const QString& text, QRgb back)
{
    const QFontMetrics metrics(painter.font());
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(box, QColor(back));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// The title of line k (1 the first) of a board of size lines.
QString TitleText(TColTitleType type, int k, int size)
{
    switch (type) {
    case ctChar:
        return RowTitle(k - 1, TCoordinates::Classic) + QLatin1Char(' ');
    case ctLetter:
        return ColumnTitle(k - 1, TCoordinates::Letters);
    case ctNumberUp:
        return RowTitle(k - 1, TCoordinates::Letters, size);
    default:
        return QString::number(k);
    }
}

}  // namespace

TGoPlay::TGoPlay(TGame& game, QWidget* parent) : QWidget(parent), Game(game)
{
    Game.OnChange = [this](TGameChange change) { GameChanged(change); };
    setMinimumSize(PictureWidth, PictureHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(PictureWidth, PictureHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    FlashTimer.setSingleShot(false);
    connect(&FlashTimer, &QTimer::timeout, this, [this] { FlashTick(); });
    ReviewTimer.setInterval(FAutoReviewTimes);
    connect(&ReviewTimer, &QTimer::timeout, this, [this] { ReviewTick(); });

    BoardBitmap = QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
    BoardBitmap.fill(ColorToRgb(FDesktopBackColor));
    NeedFullRepaint = true;
    StoneImages.Build(FDesktopColor, FDesktopBackColor);
    StoneImages.ShowNumbers = FDisplayNo;
    StoneImages.StoneStyle = FChessBitmapType;
    CaptionText = QStringLiteral("Tarvel Go for Linux");

    HoverCol = HoverRow = -1;
    FullRedraw();
}

TGoPlay::~TGoPlay()
{
    Game.OnChange = nullptr;
}

QSize TGoPlay::sizeHint() const
{
    return {PictureWidth, PictureHeight};
}
QSize TGoPlay::minimumSizeHint() const
{
    return {PictureWidth, PictureHeight};
}

void TGoPlay::SetDesktopBackColor(TColor value)
{
    FDesktopBackColor = value;
    StoneImages.Build(FDesktopColor, value);
    FullRepaint();
}

void TGoPlay::SetDesktopColor(TColor value)
{
    FDesktopColor = value;
    StoneImages.Build(value, FDesktopBackColor);
    FullRepaint();
}

void TGoPlay::SetColTitleType(TColTitleType value)
{
    FColTitleType = value;
    DrawColTitles();
}

void TGoPlay::SetRowTitleType(TColTitleType value)
{
    FRowTitleType = value;
    DrawRowTitles();
}

void TGoPlay::SetChessBitmapType(std::int32_t value)
{
    if (value != 0 && value != 1)
        return;
    FChessBitmapType = value;
    StoneImages.StoneStyle = value;
    // The stones beside the names change style too, so the whole picture is repainted.
    FullRepaint();
}

void TGoPlay::SetDisplayNo(bool value)
{
    FDisplayNo = value;
    StoneImages.ShowNumbers = value;
    FullRedraw();
}

void TGoPlay::SetFlashDownChess(bool value)
{
    if (value == FFlashDownChess)
        return;
    FFlashDownChess = value;
    if (value)
        StartFlash(FlashCol, FlashRow);
    else
        StopFlash();
}

void TGoPlay::SetAutoReview(bool value)
{
    if (Game.Status != psReviewing || Game.Record.MoveCount >= Game.ReviewTotal)
        return;
    FAutoReview = value;
    if (value)
        ReviewTimer.start();
    else
        ReviewTimer.stop();
}

void TGoPlay::SetAutoReviewTimes(std::int32_t value)
{
    ReviewTimer.setInterval(value);
    FAutoReviewTimes = value;
}

void TGoPlay::SetShowLastMove(bool value)
{
    if (value == FShowLastMove)
        return;
    FShowLastMove = value;
    int c = 0, r = 0;
    if (Game.LastMovePoint(c, r))
        DrawPoint(c, r, PointImageIndex(c, r));
}

void TGoPlay::FullRedraw()
{
    StopFlash();
    HoverCol = HoverRow = -1;
    PaintPicture();
    ShowPicture();
}

void TGoPlay::PaintPicture()
{
    // A board of another size leaves nothing of the old one where the new one is drawn.
    if (FDrawnSize != Game.Rules.Size) {
        FDrawnSize = Game.Rules.Size;
        NeedFullRepaint = true;
    }
    if (NeedFullRepaint) {
        const QRgb back = ColorToRgb(FDesktopBackColor);
        {
            QPainter painter(&BoardBitmap);
            painter.fillRect(BoardBitmap.rect(), QColor(back));
            painter.setPen(QColor(Qt::black));
            painter.drawRect(0, 0, BoardBitmap.width() - 1, BoardBitmap.height() - 1);
            painter.setFont(BoardFont(Scaled(SmallTextPixels)));
            painter.setPen(QColor(ColorToRgb(FDesktopColor)));
            OpaqueText(painter, Scaled(CaptionX), Scaled(CaptionY), CaptionText, back);
        }
        DrawColTitles();
        DrawRowTitles();
        DrawPlayerNames();
        NeedFullRepaint = false;
    }
    const bool batching = Batching;
    Batching = true;
    for (int c = 0; c < Game.Rules.Size; ++c)
        for (int r = 0; r < Game.Rules.Size; ++r) {
            if (Game.Status == psCounted)
                DrawCountPoint(c, r);
            else
                DrawPoint(c, r, PointImageIndex(c, r));
        }
    Batching = batching;
}

int TGoPlay::Scaled(int length) const
{
    return length * FCell / CellSize;
}

int TGoPlay::PointCellFor(int cell) const
{
    return cell * TGoManager::BoardSize / Game.Rules.Size;
}

int TGoPlay::BoardOriginFor(int cell) const
{
    // A smaller board's larger points fill the square of the 19 points, in its middle.
    return cell + (TGoManager::BoardSize * cell - Game.Rules.Size * PointCellFor(cell)) / 2;
}

int TGoPlay::PointCell() const
{
    return PointCellFor(FCell);
}

QPoint TGoPlay::PointCorner(int column, int row) const
{
    const int origin = BoardOriginFor(FCell);
    const int point = PointCell();
    return {origin + column * point, origin + row * point};
}

int TGoPlay::BoardCell() const
{
    return FCell;
}

int TGoPlay::FittingCell() const
{
    // Whole pixels a cell, so that lines fall on pixels at every size and scale factor.
    const qreal ratio = devicePixelRatioF();
    return std::max(1, static_cast<int>(std::min(width() * ratio / PictureColumns, height() * ratio / PictureRows)));
}

QPointF TGoPlay::GridOrigin() const
{
    const int cell = FittingCell();
    const int origin = BoardOriginFor(cell);
    return QPointF(OffsetFor(cell, devicePixelRatioF())) + QPointF(origin, origin) / devicePixelRatioF();
}

qreal TGoPlay::GridCell() const
{
    return PointCellFor(FittingCell()) / devicePixelRatioF();
}

void TGoPlay::FitPicture()
{
    const qreal ratio = devicePixelRatioF();
    const int cell = FittingCell();
    if (cell == FCell && ratio == FRatio && !BoardBitmap.isNull())
        return;
    FCell = cell;
    FRatio = ratio;
    BoardBitmap = QImage(PictureColumns * cell, PictureRows * cell, QImage::Format_RGB32);
    NeedFullRepaint = true;
    FullRedraw();
}

QImage TGoPlay::PictureAt(int cell)
{
    if (cell == FCell)
        return BoardBitmap;
    // Drawn into a picture of its own, with the shown one put back after.
    const QImage shown = BoardBitmap;
    const int shownCell = FCell;
    const bool fullRepaint = NeedFullRepaint;
    FCell = cell;
    BoardBitmap = QImage(PictureColumns * cell, PictureRows * cell, QImage::Format_RGB32);
    NeedFullRepaint = true;
    Batching = true;
    PaintPicture();
    Batching = false;
    QImage picture = BoardBitmap;
    BoardBitmap = shown;
    FCell = shownCell;
    NeedFullRepaint = fullRepaint;
    return picture;
}

QPoint TGoPlay::PictureOffset() const
{
    return OffsetFor(FCell, FRatio);
}

QPoint TGoPlay::OffsetFor(int cell, qreal ratio) const
{
    // The picture in the middle of the control; the rest shows the window's background.
    const int shownWidth = static_cast<int>(PictureColumns * cell / ratio);
    const int shownHeight = static_cast<int>(PictureRows * cell / ratio);
    return {std::max(0, (width() - shownWidth) / 2), std::max(0, (height() - shownHeight) / 2)};
}

void TGoPlay::FullRepaint()
{
    NeedFullRepaint = true;
    FullRedraw();
}

int TGoPlay::PointImageIndex(int column, int row) const
{
    if (!Game.Rules.OnBoard(column, row))
        return 0;
    // While counting, chains marked dead keep their stones (drawn faded by DrawPoint); once
    // counted, the stones keep their look and the owners' marks go over the points.
    return PointImage(Game.Rules.Board[std::size_t(TGoManager::Index(column, row))], column, row, Game.Rules.Size);
}

int TGoPlay::CountOwner(int column, int row) const
{
    const std::uint8_t mark = Game.Rules.WorkBoard[std::size_t(TGoManager::Index(column, row))];
    return mark == TGoManager::BlackArea ? TGoManager::Black : mark == TGoManager::WhiteArea ? TGoManager::White : 0;
}

void TGoPlay::DrawCountPoint(int column, int row)
{
    DrawPoint(column, row, BoardImage(column, row));
    const int owner = CountOwner(column, row);
    if (owner == 0 || owner == Game.Rules.Board[std::size_t(TGoManager::Index(column, row))])
        return;
    // An empty point or a dead stone's: the owner's square on it.
    const int point = PointCell();
    const int size = std::max(AreaMarkSize, AreaMarkSize * point / CellSize);
    const QPoint corner = PointCorner(column, row);
    const QRect square(corner.x() + (point - size) / 2, corner.y() + (point - size) / 2, size, size);
    QPainter painter(&BoardBitmap);
    if (owner == TGoManager::Black) {
        painter.fillRect(square, QColor(0, 0, 0));
    } else {
        const int edge = std::max(1, (point + CellSize / 2) / CellSize);
        painter.fillRect(square, QColor(0, 0, 0));
        painter.fillRect(square.adjusted(edge, edge, -edge, -edge), QColor(255, 255, 255));
    }
}

void TGoPlay::FadeDeadStone(int x, int y)
{
    const QRgb back = ColorToRgb(FDesktopBackColor);
    const int point = PointCell();
    for (int line = 0; line < point; ++line) {
        auto* pixels = reinterpret_cast<QRgb*>(BoardBitmap.scanLine(y + line)) + x;
        for (int k = 0; k < point; ++k)
            pixels[k] = qRgb((qRed(pixels[k]) + qRed(back)) / 2, (qGreen(pixels[k]) + qGreen(back)) / 2,
                             (qBlue(pixels[k]) + qBlue(back)) / 2);
    }
    // A small cross over the middle, as wide as the lines.
    const int width = std::max(1, (point + CellSize / 2) / CellSize);
    const int half = std::max(3, 3 * point / CellSize);
    const int middle = point / 2;
    for (int d = -half; d <= half; ++d)
        for (int w = 0; w < width; ++w) {
            auto set = [&](int px, int py) {
                if (px >= 0 && py >= 0 && px < point && py < point)
                    reinterpret_cast<QRgb*>(BoardBitmap.scanLine(y + py))[x + px] = DeadCrossColor;
            };
            set(middle + d + w, middle + d);
            set(middle + d + w, middle - d);
        }
}

int TGoPlay::BoardImage(int column, int row) const
{
    if (!Game.Rules.OnBoard(column, row))
        return 0;
    return PointImage(Game.Rules.Board[TGoManager::Index(column, row)], column, row, Game.Rules.Size);
}

void TGoPlay::DrawPoint(int column, int row, int index)
{
    if (!Game.Rules.OnBoard(column, row))
        return;
    const int number = FDisplayNo ? Game.Rules.MoveNumbers[TGoManager::Index(column, row)] : 0;
    // With numbers shown, the last move's number turns red in place of the square, which would
    // hide it.
    const bool redNumber = number > 0 && (index == 10 || index == 11) && LastMoveMarked(column, row, index);
    StoneImages.NumberToDraw = redNumber ? 0 : number;
    const int point = PointCell();
    QImage picture = StoneImages.GetImage(index, point);
    if (redNumber) {
        if (point == CellSize) {
            TChessBitmap::DrawNumber(picture, number, MarkColor);
        } else {
            QPainter painter(&picture);
            TChessBitmap::DrawNumberText(painter, point, number, MarkColor);
        }
    }
    const QPoint corner = PointCorner(column, row);
    const int x = corner.x();
    const int y = corner.y();
    // Both images are RGB32, so the cell is copied row by row without a painter.
    for (int line = 0; line < point; ++line)
        std::memcpy(reinterpret_cast<QRgb*>(BoardBitmap.scanLine(y + line)) + x, picture.constScanLine(line),
                    std::size_t(point) * sizeof(QRgb));
    const bool marked = MarkupShown() && HasMarks(column, row);
    if (!redNumber && !marked)
        DrawLastMoveMark(column, row, index);
    if (index >= FirstStoneImage && Game.MarkedDead(column, row))
        FadeDeadStone(x, y);
    if (MarkupShown()) {
        const QRect cell(x, y, point, point);
        if (marked) {
            const int kind = index % 12;
            const int stone = kind == 10 ? 1 : kind == 11 ? 2 : 0;
            MarkupPainter::DrawPointMarks(BoardBitmap, cell, column, row, stone, Game.Markup,
                                          ColorToRgb(FDesktopBackColor));
        }
        MarkupPainter::DrawLines(BoardBitmap, cell, PointCorner(0, 0), point, Game.Markup);
    }
    if (!Batching)
        update(
            QRectF(QPointF(PictureOffset()) + QPointF(x, y) / FRatio, QSizeF(point, point) / FRatio).toAlignedRect());
}

bool TGoPlay::MarkupShown() const
{
    // Counting pictures show owners; the marks belong to the position being played or reviewed.
    return !Game.Markup.Empty() && (Game.Status == psPlaying || Game.Status == psReviewing);
}

bool TGoPlay::HasMarks(int column, int row) const
{
    return std::any_of(Game.Markup.Marks.begin(), Game.Markup.Marks.end(),
                       [&](const TPointMark& mark) { return mark.Col == column && mark.Row == row; });
}

bool TGoPlay::LastMoveMarked(int column, int row, int index) const
{
    // Counting pictures show owners, not moves; a hidden blink shows the empty point.
    if (!FShowLastMove || index < FirstStoneImage || (Game.Status != psPlaying && Game.Status != psReviewing))
        return false;
    int c = 0, r = 0;
    return Game.LastMovePoint(c, r) && c == column && r == row;
}

void TGoPlay::DrawLastMoveMark(int column, int row, int index)
{
    if (!LastMoveMarked(column, row, index))
        return;
    const int point = PointCell();
    const int size = std::max(MarkSize, MarkSize * point / CellSize);
    const int offset = point == CellSize ? MarkOffset : (point - size) / 2;
    const QPoint corner = PointCorner(column, row);
    const int x = corner.x() + offset;
    const int y = corner.y() + offset;
    for (int line = 0; line < size; ++line)
        std::fill_n(reinterpret_cast<QRgb*>(BoardBitmap.scanLine(y + line)) + x, size, MarkColor);
}

void TGoPlay::DrawColTitles()
{
    {
        QPainter painter(&BoardBitmap);
        painter.setFont(BoardFont(Scaled(SmallTextPixels)));
        painter.setPen(QColor(ColorToRgb(FDesktopColor)));
        // Over each column, in the band of one cell above the board.
        const int point = PointCell();
        const QPoint corner = PointCorner(0, 0);
        for (int k = 1; k <= Game.Rules.Size; ++k)
            OpaqueText(painter, corner.x() + (k - 1) * point + (point - FCell) / 2 + Scaled(7),
                       corner.y() - FCell + Scaled(5), TitleText(FColTitleType, k, Game.Rules.Size),
                       ColorToRgb(FDesktopBackColor));
    }
    if (!NeedFullRepaint)
        ShowPicture();
}

void TGoPlay::DrawRowTitles()
{
    {
        QPainter painter(&BoardBitmap);
        painter.setFont(BoardFont(Scaled(SmallTextPixels)));
        painter.setPen(QColor(ColorToRgb(FDesktopColor)));
        const int point = PointCell();
        const QPoint corner = PointCorner(0, 0);
        for (int k = 1; k <= Game.Rules.Size; ++k)
            OpaqueText(painter, corner.x() - FCell + Scaled(8),
                       corner.y() + (k - 1) * point + (point - FCell) / 2 + Scaled(4),
                       TitleText(FRowTitleType, k, Game.Rules.Size), ColorToRgb(FDesktopBackColor));
    }
    if (!NeedFullRepaint)
        ShowPicture();
}

QRect TGoPlay::NameBox(int colour) const
{
    // The column right of the board, under each colour's stone, in the 21-pixel layout.
    return {NameLeft, colour == TGoManager::Black ? BlackNameY : WhiteNameY, NameWidth, NameLineCount * NameLineHeight};
}

void TGoPlay::DrawPlayerNames()
{
    {
        QPainter painter(&BoardBitmap);
        const QFont font = BoardFont(Scaled(NameTextPixels));
        painter.setFont(font);
        painter.setPen(QColor(NameColor));
        const QRgb back = ColorToRgb(FDesktopBackColor);
        auto drawName = [&](const std::string& name, int colour, int stoneX, int stoneY) {
            const QRect box = NameBox(colour);
            const QRect shownBox(Scaled(box.x()), Scaled(box.y()), Scaled(box.width()), Scaled(box.height()));
            // A shorter name or none leaves nothing of the one before.
            painter.fillRect(shownBox, QColor(back));
            painter.fillRect(Scaled(stoneX), Scaled(stoneY), FCell, FCell, QColor(back));
            if (name.empty())
                return;
            const int slot = colour == TGoManager::Black ? 10 : 11;
            if (FCell == CellSize) {
                painter.drawImage(stoneX, stoneY, StoneImages.Images[std::size_t(slot + 2 * FChessBitmapType)]);
            } else {
                TChessBitmap plain = StoneImages;
                plain.ShowNumbers = false;
                painter.drawImage(Scaled(stoneX), Scaled(stoneY), plain.GetImage(slot, FCell));
            }
            const QStringList lines = NameLines(Shown(name), font, shownBox.width(), NameLineCount);
            for (int i = 0; i < lines.size(); ++i)
                painter.drawText(QRect(shownBox.x(), shownBox.y() + Scaled(NameLineHeight) * i, shownBox.width(),
                                       Scaled(NameLineHeight)),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
        };
        drawName(Game.Record.PlayerBlack, TGoManager::Black, BlackStoneX, BlackStoneY);
        drawName(Game.Record.PlayerWhite, TGoManager::White, WhiteStoneX, WhiteStoneY);
    }
    if (!NeedFullRepaint)
        ShowPicture();
}

bool TGoPlay::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The whole name, where the column beside the board may show it cut.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPointF inPicture = (QPointF(help->pos() - PictureOffset()) * FRatio) * CellSize / FCell;
    for (const int colour : {int(TGoManager::Black), int(TGoManager::White)}) {
        const std::string& name = colour == TGoManager::Black ? Game.Record.PlayerBlack : Game.Record.PlayerWhite;
        if (!name.empty() && NameBox(colour).contains(inPicture.toPoint())) {
            QToolTip::showText(help->globalPos(), Shown(name), this);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TGoPlay::ShowPicture()
{
    update();
}

bool IsPngName(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return SameIgnoringAsciiCase(std::string_view(fileName).substr(dot), ".png");
}

void TGoPlay::SaveImage(const std::string& fileName, int fitInto)
{
    QImage picture;
    if (fitInto <= 0) {
        picture = PictureAt(CellSize);
    } else {
        // Drawn at the first whole cell that reaches the size, then brought down to it: a few
        // per cent of smoothing keeps the picture sharp, where scaling 21-pixel cells did not.
        const int cell = std::max(1, (fitInto + PictureColumns - 1) / PictureColumns);
        picture = PictureAt(cell);
        if (picture.width() != fitInto)
            picture = picture.scaled(fitInto, fitInto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    std::string bytes;
    if (IsPngName(fileName)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            throw FileError("Cannot write file", fileName, "PNG encoding failed");
        bytes = png.toStdString();
    } else {
        bytes = BmpBytes(picture);
    }
    SafeSave(fileName, bytes);
}

bool TGoPlay::PlayAt(int column, int row)
{
    return Game.Play(column, row) == MoveLegal;
}

void TGoPlay::GameChanged(TGameChange change)
{
    switch (change) {
    case TGameChange::Stone:
        DrawStone();
        break;
    case TGameChange::Refused:
        PlayCue(cueRejected);
        break;
    case TGameChange::Pass:
        UnmarkPreviousMove();
        UpdateTurnImage();
        break;
    case TGameChange::Rebuilt:
        RedrawAfterJump();
        break;
    case TGameChange::Loaded:
        NeedFullRepaint = true;
        RedrawAfterJump();
        if (OnDontDownChess) {
            const std::vector<std::int32_t> cols = Game.Rules.RejectedCols;
            const std::vector<std::int32_t> rows = Game.Rules.RejectedRows;
            for (std::size_t i = 0; i < cols.size() && i < rows.size(); ++i)
                OnDontDownChess(this, cols[i], rows[i]);
        }
        break;
    case TGameChange::NewGame:
        FullRepaint();
        UpdateTurnImage();
        break;
    case TGameChange::Names:
        DrawPlayerNames();
        break;
    case TGameChange::Node:
        if (OnNodeChange)
            OnNodeChange(this);
        break;
    case TGameChange::Tree:
        if (OnTreeChange)
            OnTreeChange(this);
        break;
    case TGameChange::Markup:
        // The stones stay; only the marks over them change, and the newest stone goes on blinking.
        PaintPicture();
        ShowPicture();
        break;
    case TGameChange::ReviewStarted:
    case TGameChange::DeadMarks:
    case TGameChange::CountEnded:
        FullRedraw();
        break;
    case TGameChange::CountStarted: {
        StopFlash();
        int c = 0, r = 0;
        if (Game.LastMovePoint(c, r))
            DrawPoint(c, r, PointImageIndex(c, r));
        break;
    }
    case TGameChange::Counted:
        DrawCount();
        break;
    case TGameChange::Status:
        if (OnPlayStatusChange)
            OnPlayStatusChange(this);
        break;
    }
}

void TGoPlay::UnmarkPreviousMove()
{
    // The move before the last one loses its mark.
    int c = -1, r = -1;
    if (Game.MovePoint(Game.Record.MoveCount - 2, c, r))
        DrawPoint(c, r, PointImageIndex(c, r));
}

void TGoPlay::DrawStone()
{
    int column = -1, row = -1;
    if (!Game.LastMovePoint(column, row))
        return;
    UnmarkPreviousMove();
    DrawPoint(column, row, BoardImage(column, row));
    for (int i = 0; i < Game.Rules.CapturedCount; ++i) {
        const TBoardPoint p = Game.Rules.CapturedPoints[std::size_t(i)];
        DrawPoint(p.Col, p.Row, BoardImage(p.Col, p.Row));
    }
    UpdateTurnImage();
    StartFlash(column, row);
    if (OnLoadChess)
        OnLoadChess(this, column, row, Game.Rules.Board[TGoManager::Index(column, row)]);
}

void TGoPlay::UpdateTurnImage()
{
    if (!OnImageChange)
        return;
    const int side = Game.Rules.SideToMove == TGoManager::White ? TGoManager::White : TGoManager::Black;
    TurnBitmap = StoneImages.Images[std::size_t(9 + side + 2 * FChessBitmapType)].copy();
    OnImageChange(this);
}

void TGoPlay::StartFlash(int column, int row)
{
    StopFlash();
    FlashCol = column;
    FlashRow = row;
    // While counting, and while the count is shown, the points show the counting board: a blink
    // draws the real stone and would bring back a stone marked dead or cover its owner's mark.
    const bool counting = Game.Status == psCounting || Game.Status == psCounted;
    if (FFlashDownChess && Game.Rules.OnBoard(column, row) && !counting) {
        FlashPhase = fpShown;
        FlashLeft = FlashCount;
        FlashTimer.setInterval(FlashRelayTimes1);
        FlashTimer.start();
    }
}

void TGoPlay::StopFlash()
{
    FlashTimer.stop();
    if (FlashPhase == fpHidden)
        DrawPoint(FlashCol, FlashRow, BoardImage(FlashCol, FlashRow));
    FlashPhase = fpIdle;
}

void TGoPlay::FlashTick()
{
    if (!Game.Rules.OnBoard(FlashCol, FlashRow)) {
        StopFlash();
        return;
    }
    if (FlashPhase == fpShown) {
        DrawPoint(FlashCol, FlashRow, PointKind(FlashCol, FlashRow, Game.Rules.Size));
        FlashTimer.setInterval(FlashRelayTimes2);
        FlashPhase = fpHidden;
    } else if (FlashPhase == fpHidden) {
        DrawPoint(FlashCol, FlashRow, BoardImage(FlashCol, FlashRow));
        FlashTimer.setInterval(FlashRelayTimes1);
        if (FlashLeft > 0) {
            --FlashLeft;
            FlashPhase = fpShown;
        } else {
            FlashTimer.stop();
            FlashPhase = fpIdle;
        }
    } else {
        FlashTimer.stop();
    }
}

void TGoPlay::RedrawAfterJump()
{
    FullRedraw();
    UpdateTurnImage();
    if (Game.Record.MoveCount >= 1) {
        std::int32_t c = 0, r = 0;
        Game.Record.GetMove(Game.Record.MoveCount - 1, c, r);
        StartFlash(c, r);
    }
}

void TGoPlay::NewGame(int size)
{
    Game.NewGame(size);
}

void TGoPlay::LoadRecord(const TGoInOut& record)
{
    Game.Load(record);
}

void TGoPlay::TakeBack(int count)
{
    Game.TakeBack(count);
}

bool TGoPlay::StartReview()
{
    if (!Game.StartReview())
        return false;
    SetAutoReview(FAutoReview);
    return ReviewStep(1);
}

bool TGoPlay::ReviewStep(int n)
{
    if (Game.Status != psReviewing)
        return false;
    if (n != 1)
        ReviewTimer.stop();
    Game.ReviewStep(n);
    return ReviewGoesOn(n != 1);
}

bool TGoPlay::ReviewGoesOn(bool jumped)
{
    if (jumped && !Game.ReviewAtEnd() && FAutoReview) {
        ReviewTimer.setInterval(FAutoReviewTimes);
        ReviewTimer.start();
    }
    UpdateTurnImage();
    if (!Game.ReviewAtEnd())
        return true;
    PlayCue(cueReviewEnd);
    Game.FinishReview();
    ReviewTimer.stop();
    return false;
}

bool TGoPlay::ShowNode(std::uint32_t node)
{
    if (Game.Status != psReviewing)
        return false;
    ReviewTimer.stop();
    Game.GoToNode(node);
    return ReviewGoesOn(true);
}

bool TGoPlay::ReviewPlayAt(int column, int row)
{
    if (Game.Status != psReviewing)
        return false;
    ReviewTimer.stop();
    if (Game.Play(column, row) != MoveLegal)
        return true;
    return ReviewGoesOn(false);
}

void TGoPlay::DeleteVariation(std::uint32_t node)
{
    const bool reviewing = Game.Status == psReviewing;
    if (!Game.DeleteVariation(node) || !reviewing)
        return;
    ReviewTimer.stop();
    ReviewGoesOn(true);
}

void TGoPlay::EndReview()
{
    if (Game.Status == psReviewing)
        ReviewStep(Game.ReviewTotal);
}

void TGoPlay::ReviewTick()
{
    FStepFromTimer = true;
    const bool goesOn = ReviewStep(1);
    FStepFromTimer = false;
    if (!goesOn)
        ReviewTimer.stop();
}

void TGoPlay::StartCount()
{
    Game.StartCount();
}

void TGoPlay::MarkDeadGroup(int column, int row)
{
    Game.MarkDead(column, row);
}

void TGoPlay::RestoreDeadStones()
{
    Game.RestoreDead();
}

void TGoPlay::ComputeResult(int& white, int& black, int& undecided)
{
    TCountTally tally;
    if (!Game.Count(tally))
        return;
    white = tally.White;
    black = tally.Black;
    undecided = tally.Undecided;
}

void TGoPlay::DrawCount()
{
    Batching = true;
    for (int c = 0; c < Game.Rules.Size; ++c)
        for (int r = 0; r < Game.Rules.Size; ++r)
            DrawCountPoint(c, r);
    Batching = false;
    ShowPicture();
}

void TGoPlay::EndCount()
{
    // Leaving a review in the middle would leave the record short of its later moves; a review
    // always ends at its last move, which also returns to play.
    if (Game.Status == psReviewing) {
        EndReview();
        return;
    }
    Game.EndCount();
}

void TGoPlay::paintEvent(QPaintEvent* event)
{
    // The screen's scale factor may have changed (the window went to another screen).
    if (devicePixelRatioF() != FRatio)
        FitPicture();
    QPainter painter(this);
    const QPoint at = PictureOffset();
    const QRect shown(
        at, QSize(static_cast<int>(BoardBitmap.width() / FRatio), static_cast<int>(BoardBitmap.height() / FRatio)));
    const QRegion around = QRegion(event->rect()).subtracted(shown);
    for (const QRect& part : around)
        painter.fillRect(part, palette().window());
    // The picture has one pixel for each screen pixel, so it is copied, not scaled.
    painter.drawImage(QRectF(shown), BoardBitmap);
}

void TGoPlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitPicture();
}

void TGoPlay::HoverAt(int x, int y)
{
    int c = -1, r = -1;
    if (x >= 0 && y >= 0) {
        // From the control's pixels to the picture's.
        const QPoint at = PictureOffset();
        const int px = static_cast<int>((x - at.x()) * FRatio);
        const int py = static_cast<int>((y - at.y()) * FRatio);
        const QPoint corner = PointCorner(0, 0);
        if (px >= corner.x() && py >= corner.y()) {
            c = (px - corner.x()) / PointCell();
            r = (py - corner.y()) / PointCell();
        }
    }
    if (c == HoverCol && r == HoverRow)
        return;
    if (Game.Rules.OnBoard(c, r))
        DrawPoint(c, r, PointImageIndex(c, r) + 12);
    else
        c = -1;
    if (HoverCol != -1)
        DrawPoint(HoverCol, HoverRow, PointImageIndex(HoverCol, HoverRow));
    HoverCol = c;
    HoverRow = r;
}

void TGoPlay::mouseMoveEvent(QMouseEvent* event)
{
    if (Game.Status == psPlaying || Game.Status == psCounting || Game.Status == psReviewing) {
        const QPoint p = event->position().toPoint();
        HoverAt(p.x(), p.y());
    }
    QWidget::mouseMoveEvent(event);
}

void TGoPlay::mousePressEvent(QMouseEvent* event)
{
    // A press may come without a move before it (a touch, a synthetic click): the hover point is
    // brought up to date so that the click handler reads the point under the pointer.
    if (Game.Status == psPlaying || Game.Status == psCounting || Game.Status == psReviewing) {
        const QPoint p = event->position().toPoint();
        HoverAt(p.x(), p.y());
    }
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    QWidget::mousePressEvent(event);
}

void TGoPlay::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        FPressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click && OnClick)
        OnClick(this);
}

void TGoPlay::leaveEvent(QEvent* event)
{
    // The pointer left the control: no point stays highlighted.
    if (Game.Status == psPlaying || Game.Status == psCounting || Game.Status == psReviewing)
        HoverAt(-1, -1);
    QWidget::leaveEvent(event);
}
