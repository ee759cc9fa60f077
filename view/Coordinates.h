#pragma once

#include <QString>

#include <cstdint>

// How the user sees the board's points named, along the board's edges and in every text that
// names a point (the status bar, the network messages, the report of refused moves).
enum class TCoordinates : std::uint8_t {
    Classic = 0,  // 1..19 across, a..s down: "(4,d)"
    Letters = 1,  // A..T without I across, 19..1 up, as most Go programs write them: "D16"
};

// The name of point (column, row), both 0..size-1 from the top left, in the chosen form; size is
// the board's (19 unless the game says otherwise).
QString PointName(int column, int row, TCoordinates form, int size = 19);
// The title of column column across the board's top in the chosen form.
QString ColumnTitle(int column, TCoordinates form);
// The title of row row down the board's left side in the chosen form.
QString RowTitle(int row, TCoordinates form, int size = 19);
