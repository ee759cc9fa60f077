/*
 * Shows a laid-out game tree as dots and lines in a scroll area, and turns a click into the number
 * of the node under it. SetLayout comes first: it builds the lookups by column and by node number
 * and drops the old current line, which SetCurrent then marks anew. Inside, a dot is known by its
 * place in FLayout.Dots, while callers speak in node numbers; DotOf leads from one to the other.
 * Painting and hit-testing both start from Origin, so they agree on where a dot is at the present
 * scroll position.
 */
#include "view/GameTreePanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room for the rings of the outermost dots: the current ring reaches about 10 pixels from its
// centre, so 18 holds it.
constexpr int Margin = TGameTreePanel::Spacing;
constexpr qreal DotRadius = 5.5;
const QColor BackColour(250, 250, 246);
const QColor LineColour(170, 170, 170);
const QColor CurrentLineColour(40, 40, 40);
const QColor CurrentRing(220, 0, 0);
const QColor CommentRing(30, 110, 230);

}  // namespace

TGameTreePanel::TGameTreePanel(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A click chooses a node; the keys stay the window's.
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background for us, so paintEvent must fill the whole exposed
    // rectangle itself before drawing.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(Spacing);
    verticalScrollBar()->setSingleStep(Spacing);
}

QSize TGameTreePanel::sizeHint() const
{
    return {200, 150};
}

void TGameTreePanel::SetLayout(TTreeLayout layout)
{
    FLayout = std::move(layout);
    // One list per column, so a dot's Column must be below FLayout.Columns; the next loop indexes
    // by it without a check.
    FByColumn.assign(std::size_t(FLayout.Columns), {});
    FDotOf.clear();
    for (std::uint32_t place = 0; place < FLayout.Dots.size(); ++place) {
        const TTreeLayout::TDot& dot = FLayout.Dots[place];
        FByColumn[std::size_t(dot.Column)].emplace_back(dot.Row, place);
        // Node numbers may come in any order and with gaps. Nodes 0 and 3 alone give four entries,
        // with 1 and 2 left at None.
        if (FDotOf.size() <= dot.Node)
            FDotOf.resize(std::size_t(dot.Node) + 1, TTreeLayout::None);
        FDotOf[dot.Node] = place;
    }
    // Rows rise within a column as the nodes come, but a sort keeps the search honest.
    for (auto& column : FByColumn)
        std::sort(column.begin(), column.end());
    // Marks and current dot are places in the old layout and mean nothing in the new one, so both
    // are reset before the repaint.
    FOnLine.assign(FLayout.Dots.size(), 0);
    FCurrent = TTreeLayout::None;
    UpdateScrollBars();
    viewport()->update();
}

// Nodes that the layout does not hold are passed over. If current is one of them, FCurrent becomes
// None, no ring is drawn and the view stays where it is.
void TGameTreePanel::SetCurrent(const std::vector<std::uint32_t>& line, std::uint32_t current)
{
    std::fill(FOnLine.begin(), FOnLine.end(), 0);
    for (const std::uint32_t node : line)
        if (const std::uint32_t place = DotOf(node); place != TTreeLayout::None)
            FOnLine[place] = 1;
    FCurrent = DotOf(current);
    ScrollToCurrent();
    viewport()->update();
}

std::uint32_t TGameTreePanel::Current() const
{
    return FCurrent == TTreeLayout::None ? TTreeLayout::None : FLayout.Dots[FCurrent].Node;
}

bool TGameTreePanel::OnCurrentLine(std::uint32_t node) const
{
    const std::uint32_t place = DotOf(node);
    return place != TTreeLayout::None && FOnLine[place] != 0;
}

// The viewport position of the centre of the dot at column 0, row 0: (18, 18) unscrolled, moving
// left and up as the bars advance.
QPoint TGameTreePanel::Origin() const
{
    return {Margin - horizontalScrollBar()->value(), Margin - verticalScrollBar()->value()};
}

// A node outside the layout gives the default point (0, 0).
QPoint TGameTreePanel::DotCentre(std::uint32_t node) const
{
    const std::uint32_t place = DotOf(node);
    if (place == TTreeLayout::None)
        return {};
    const TTreeLayout::TDot& dot = FLayout.Dots[place];
    return Origin() + QPoint(dot.Column * Spacing, dot.Row * Spacing);
}

// Half a Spacing is added so that a dot answers for the 18-pixel square around its centre.
// Unscrolled, a click at (30, 20) becomes (21, 11), which is column 1, row 0, whose centre is (36,
// 18).
std::uint32_t TGameTreePanel::NodeAt(QPoint viewportPoint) const
{
    const QPoint inTree = viewportPoint - Origin() + QPoint(Spacing / 2, Spacing / 2);
    // Tested before dividing, because integer division rounds towards zero and would turn a
    // slightly negative position into column or row 0.
    if (inTree.x() < 0 || inTree.y() < 0)
        return TTreeLayout::None;
    const int column = inTree.x() / Spacing;
    const int row = inTree.y() / Spacing;
    if (column >= static_cast<int>(FByColumn.size()))
        return TTreeLayout::None;
    const auto& dots = FByColumn[std::size_t(column)];
    // Pairs sort by row and then place; with 0, the lowest place, the search stops at the first
    // dot of the row or of a later one.
    const auto found = std::lower_bound(dots.begin(), dots.end(), std::pair<std::int32_t, std::uint32_t>(row, 0));
    return found != dots.end() && found->first == row ? FLayout.Dots[found->second].Node : TTreeLayout::None;
}

void TGameTreePanel::UpdateScrollBars()
{
    // Twenty columns make 19 * 18 + 36 = 378 pixels, so a viewport 200 wide scrolls over 0..178.
    // An empty tree counts as the two margins alone.
    const QSize tree(2 * Margin + std::max(0, FLayout.Columns - 1) * Spacing,
                     2 * Margin + std::max(0, FLayout.Rows - 1) * Spacing);
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, tree.width() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, std::max(0, tree.height() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
}

void TGameTreePanel::ScrollToCurrent()
{
    if (FCurrent == TTreeLayout::None)
        return;
    const TTreeLayout::TDot& dot = FLayout.Dots[FCurrent];
    const int x = Margin + dot.Column * Spacing;
    const int y = Margin + dot.Row * Spacing;
    const QSize shown = viewport()->size();
    // With room 200, value 0 and a dot at 500, the bar goes to 500 - 66 = 434 and the dot shows 66
    // pixels in. The bar holds the value to its range, so near the tree's ends the dot may land
    // elsewhere; the range must therefore be current before this runs.
    auto bring = [](QScrollBar* bar, int at, int room) {
        // In sight with a dot's room either side; otherwise it comes to a third of the way in.
        if (at - Margin < bar->value() || at + Margin > bar->value() + room)
            bar->setValue(at - room / 3);
    };
    bring(horizontalScrollBar(), x, shown.width());
    bring(verticalScrollBar(), y, shown.height());
}

void TGameTreePanel::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TGameTreePanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), BackColour);
    if (FLayout.Dots.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint origin = Origin();
    // Widened by one Spacing so that dots centred just outside the exposed area still draw the
    // part of their rings that reaches into it.
    const QRect visible = event->rect().adjusted(-Spacing, -Spacing, Spacing, Spacing);
    const int firstColumn = std::max(0, (visible.left() - origin.x()) / Spacing);
    // Columns are held to the layout because they index FByColumn; the rows are just compared, so
    // they may run past either end.
    const int lastColumn = std::min(FLayout.Columns - 1, (visible.right() - origin.x()) / Spacing + 1);
    const int firstRow = (visible.top() - origin.y()) / Spacing - 1;
    const int lastRow = (visible.bottom() - origin.y()) / Spacing + 1;
    auto centre = [&](const TTreeLayout::TDot& dot) {
        return QPointF(origin.x() + dot.Column * Spacing, origin.y() + dot.Row * Spacing);
    };
    // The lines first: from each child in sight, or whose line comes down through the sight, up
    // to its parent (down the parent's column, then across to the child).
    for (int column = std::max(1, firstColumn); column <= lastColumn; ++column) {
        // The column is walked whole instead of searched by row: a child far below the sight may
        // hang from a parent above it, and its line then crosses the view.
        for (const auto& [row, place] : FByColumn[std::size_t(column)]) {
            const TTreeLayout::TDot& dot = FLayout.Dots[place];
            if (dot.Parent == TTreeLayout::None)
                continue;
            const TTreeLayout::TDot& parent = FLayout.Dots[dot.Parent];
            if (row < firstRow || parent.Row > lastRow)
                continue;
            // Both ends must be on the current line, so a side variation that branches off it
            // stays thin.
            const bool strong = FOnLine[place] != 0 && FOnLine[dot.Parent] != 0;
            painter.setPen(QPen(strong ? CurrentLineColour : LineColour, strong ? 2.0 : 1.2));
            const QPointF from = centre(parent);
            const QPointF to = centre(dot);
            if (dot.Row == parent.Row) {
                painter.drawLine(from, to);
            } else {
                // The line goes down to one row above the child and slants across from there. From
                // row 2 to row 5 it bends at row 4; for a child one row down the upright part has
                // no length.
                const QPointF bend(from.x(), to.y() - Spacing);
                painter.drawLine(from, bend);
                painter.drawLine(bend, to);
            }
        }
    }
    // Dots come after all the lines so that they cover the line ends.
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const auto& dots = FByColumn[std::size_t(column)];
        auto it = std::lower_bound(dots.begin(), dots.end(), std::pair<std::int32_t, std::uint32_t>(firstRow, 0));
        for (; it != dots.end() && it->first <= lastRow; ++it) {
            const TTreeLayout::TDot& dot = FLayout.Dots[it->second];
            const QPointF at = centre(dot);
            if (dot.Colour == 1) {
                painter.setPen(QPen(Qt::black, 1.0));
                painter.setBrush(Qt::black);
            } else if (dot.Colour == 2) {
                painter.setPen(QPen(Qt::black, 1.0));
                painter.setBrush(Qt::white);
            } else {
                painter.setPen(QPen(QColor(120, 120, 120), 1.0));
                painter.setBrush(QColor(190, 190, 190));
            }
            painter.drawEllipse(at, DotRadius, DotRadius);
            // Without this the rings would be filled with the stone's brush.
            painter.setBrush(Qt::NoBrush);
            if (dot.Comment) {
                painter.setPen(QPen(CommentRing, 1.6));
                painter.drawEllipse(at, DotRadius + 2.0, DotRadius + 2.0);
            }
            // The wider radius leaves a comment ring visible inside this one.
            if (it->second == FCurrent) {
                painter.setPen(QPen(CurrentRing, 2.2));
                painter.drawEllipse(at, DotRadius + 3.5, DotRadius + 3.5);
            }
        }
    }
}

void TGameTreePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const std::uint32_t node = NodeAt(event->position().toPoint());
    // The panel does not move its own ring here; that waits for SetCurrent. An empty OnNodeClicked
    // is skipped, since calling it would throw.
    if (node != TTreeLayout::None && OnNodeClicked)
        OnNodeClicked(node);
}
