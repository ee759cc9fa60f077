#include "record/GoInOut.h"

#include <algorithm>

TGoInOut::TGoInOut()
    : Moves(MinMoveBytes, 0)
{
}

void TGoInOut::Clear()
{
    for (std::string* text : {&Komi, &Round, &Time, &Source, &Event, &BlackRank, &WhiteRank, &Place, &Date,
                              &GameName, &PlayerBlack, &PlayerWhite, &Result, &Handicap, &User, &ResultText})
        text->clear();
    MoveCount = 0;
    LibraryStart = -1;
    LibraryFile.clear();
    Modified = false;
}

void TGoInOut::AddMove(std::uint8_t column, std::uint8_t row)
{
    const std::size_t at = 2 * static_cast<std::size_t>(MoveCount);
    if (Moves.size() < at + 2)
        Moves.resize(std::max(at + 2, Moves.size() * 2), 0);
    Moves[at] = column;
    Moves[at + 1] = row;
    ++MoveCount;
    Modified = true;
}

void TGoInOut::GetMove(std::int32_t index, std::int32_t& column, std::int32_t& row) const
{
    if (index < 0 || 2 * static_cast<std::size_t>(index) + 1 >= Moves.size()) {
        column = 0;
        row = 0;
        return;
    }
    column = Moves[2 * static_cast<std::size_t>(index)];
    row = Moves[2 * static_cast<std::size_t>(index) + 1];
}

void TGoInOut::Assign(const TGoInOut& source)
{
    if (this != &source)
        *this = source;
}

void TGoInOut::SetMoveBytes(std::span<const std::uint8_t> bytes, std::size_t byteCount)
{
    byteCount = std::min(byteCount, bytes.size());
    if (Moves.size() < byteCount)
        Moves.resize(byteCount, 0);
    std::copy_n(bytes.begin(), byteCount, Moves.begin());
}

// ParseResult, SetProperty, LoadSgfFile and SaveSgfFile are defined in the reader and writer below.
