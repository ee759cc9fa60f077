#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shapes a node of a record can put on board points.
enum class TMarkShape : std::uint8_t {
    Label,      // a text (LB)
    Triangle,   // TR
    Square,     // SQ
    Circle,     // CR
    Cross,      // MA
    Selected,   // SL: the point is tinted
    Dimmed,     // DD: the point is shown faded
    Variation,  // the next move of a variation at a fork: its letter, A the main line
};

// One mark on a board point; Text is the label's GB18030 bytes (Label and Variation only).
struct TPointMark {
    std::uint8_t Col = 0;
    std::uint8_t Row = 0;
    TMarkShape Shape = TMarkShape::Label;
    std::string Text;
    friend bool operator==(const TPointMark&, const TPointMark&) = default;
};

// A line or an arrow between two board points (LN, AR); an arrow points at To.
struct TMarkLine {
    std::uint8_t FromCol = 0;
    std::uint8_t FromRow = 0;
    std::uint8_t ToCol = 0;
    std::uint8_t ToRow = 0;
    bool Arrow = false;
    friend bool operator==(const TMarkLine&, const TMarkLine&) = default;
};

// What the board draws over the stones of the position shown: the current node's marks, lines
// and arrows, and the letters of the variations that follow it. Points are on the 19x19 board.
struct TBoardMarkup {
    std::vector<TPointMark> Marks;
    std::vector<TMarkLine> Lines;

    bool Empty() const { return Marks.empty() && Lines.empty(); }
    friend bool operator==(const TBoardMarkup&, const TBoardMarkup&) = default;
};
