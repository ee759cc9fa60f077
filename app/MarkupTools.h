#pragma once

#include "play/BoardMarkup.h"

#include <QWidget>

#include <array>
#include <optional>

class QToolButton;

// The small row of markup tools over the comment pane: a label, a triangle, a square, a circle
// and a cross. At most one is chosen; while one is, a click on the board puts that mark on the
// point or takes it away, in place of a move. Pressing the chosen tool again puts it down.
class TMarkupTools : public QWidget {
    Q_OBJECT

public:
    // The tools in their order on the row.
    static constexpr std::array<TMarkShape, 5> Shapes{TMarkShape::Label, TMarkShape::Triangle, TMarkShape::Square,
                                                      TMarkShape::Circle, TMarkShape::Cross};
    std::array<QToolButton*, 5> Buttons{};

    explicit TMarkupTools(QWidget* parent = nullptr);

    // The chosen tool, none while the board plays.
    std::optional<TMarkShape> Tool() const { return FTool; }
    void SetTool(std::optional<TMarkShape> tool);

private:
    std::optional<TMarkShape> FTool;
};
