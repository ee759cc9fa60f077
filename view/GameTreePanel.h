#pragma once

#include "play/TreeLayout.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <vector>

// The game-tree panel: one dot a node (black and white for moves, grey for the others, a blue
// ring for a comment), lines from each node to its children, the current line drawn strong and
// the current node ringed in red. A click on a dot raises OnNodeClicked with the node; the panel
// scrolls to keep the current node in sight. Only what is in sight is drawn, so a tree of tens
// of thousands of nodes costs a repaint no more than the dots it shows.
class TGameTreePanel : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The distance between two dots' centres, in pixels.
    static constexpr int Spacing = 18;

    // Raised with the node under a click.
    std::function<void(std::uint32_t node)> OnNodeClicked;

    explicit TGameTreePanel(QWidget* parent = nullptr);

    // The tree to draw (nodes by their numbers in the tree from here on); no current line until
    // SetCurrent.
    void SetLayout(TTreeLayout layout);
    const TTreeLayout& Layout() const { return FLayout; }
    // The current line (its nodes in any order) and its current node, scrolled into sight.
    void SetCurrent(const std::vector<std::uint32_t>& line, std::uint32_t current);
    std::uint32_t Current() const;
    bool OnCurrentLine(std::uint32_t node) const;

    // The node whose dot is at a point of the viewport, or TTreeLayout::None.
    std::uint32_t NodeAt(QPoint viewportPoint) const;
    // The centre of a node's dot in the viewport, as scrolled now.
    QPoint DotCentre(std::uint32_t node) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    void ScrollToCurrent();
    QPoint Origin() const;
    // The place in the layout of a node, None when the layout does not hold it.
    std::uint32_t DotOf(std::uint32_t node) const { return node < FDotOf.size() ? FDotOf[node] : TTreeLayout::None; }

    TTreeLayout FLayout;
    // For each column, its dots' rows and places in rising rows, to find the dot under a click.
    std::vector<std::vector<std::pair<std::int32_t, std::uint32_t>>> FByColumn;
    // The place of each node number in the layout.
    std::vector<std::uint32_t> FDotOf;
    // Which dots are on the current line, and the current one; by their place in the layout.
    std::vector<std::uint8_t> FOnLine;
    std::uint32_t FCurrent = TTreeLayout::None;
};
