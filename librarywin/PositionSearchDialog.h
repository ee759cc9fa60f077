#pragma once

#include "library/PositionPattern.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QRadioButton;

// The question before a position search: which region of the main board's position to look for
// (the whole board, a 9x9 corner, or a rectangle drawn on the board), and whether the colours may
// be swapped.
class TPositionSearchDialog : public QDialog {
    Q_OBJECT

public:
    // The choices, in the order of Regions.
    enum TChoice { Whole, TopLeft, TopRight, BottomLeft, BottomRight, DrawOnBoard };

    std::array<QRadioButton*, 6> Regions{};
    QCheckBox* SwapColours = nullptr;

    explicit TPositionSearchDialog(QWidget* parent = nullptr);

    TChoice Choice() const;
    // The region of a choice other than DrawOnBoard.
    static TPatternRegion RegionOf(TChoice choice);
};
