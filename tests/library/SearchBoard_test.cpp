#include "library/SearchBoard.h"

#include "rules/GoManager.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

void ExpectSameBoard(const TGoManager& engine, const TSearchBoard& board)
{
    for (int p = 0; p < PatternPointCount; ++p)
        ASSERT_EQ(engine.Board[static_cast<std::size_t>(p)], board.At(p)) << "point " << p;
}

// Random moves, also out of turn and on occupied points, packed into a few small areas so that
// chains are taken, suicides tried and kos fought often: the search's board must decide each
// move as the engine does and leave the same points.
TEST(SearchBoard, DecidesEveryMoveAsTheEngineDoes)
{
    struct TArea {
        const char* Name;
        int Col1, Row1, Size;
    };
    const TArea areas[] = {{"corner 3x3", 0, 0, 3},
                           {"edge 4x4", 7, 0, 4},
                           {"middle 5x5", 7, 7, 5},
                           {"far corner 4x4", 15, 15, 4},
                           {"whole board", 0, 0, 19}};
    int taken = 0, refused = 0, kos = 0;
    for (const TArea& area : areas) {
        SCOPED_TRACE(area.Name);
        std::mt19937 random(27);
        for (int game = 0; game < 200; ++game) {
            TGoManager engine;
            engine.Reset();
            TSearchBoard board;
            board.Reset();
            for (int move = 0; move < 300; ++move) {
                const auto colour =
                    static_cast<std::uint8_t>(random() % 5 == 0 ? 3 - engine.SideToMove : engine.SideToMove);
                if (random() % 40 == 0) {
                    engine.SideToMove = colour;
                    engine.Pass();
                    board.Pass();
                    continue;
                }
                // Mostly an empty point of the area, so that it never fills up for good.
                int c = 0, r = 0;
                for (int tries = 0; tries < 20; ++tries) {
                    c = area.Col1 + static_cast<int>(random() % static_cast<unsigned>(area.Size));
                    r = area.Row1 + static_cast<int>(random() % static_cast<unsigned>(area.Size));
                    if (engine.Board[static_cast<std::size_t>(c * 19 + r)] == TGoManager::Empty || random() % 8 == 0)
                        break;
                }
                const int point = c * 19 + r;
                // A retake of a ko: the engine's last move took one stone, and this is its point.
                const bool koShape = engine.LastMoveCaptured && engine.CapturedCount == 1
                                     && engine.CapturedPoints[0].Col == c && engine.CapturedPoints[0].Row == r;
                engine.SideToMove = colour;
                const bool legal = engine.Play(c, r) == MoveLegal;
                ASSERT_EQ(legal, board.Play(point, colour))
                    << "game " << game << " move " << move << " at " << c << "," << r;
                // Every point a move took, in the engine's order or not, is empty now.
                for (int k = 0; legal && k < board.CapturedCount(); ++k)
                    ASSERT_EQ(TGoManager::Empty, engine.Board[static_cast<std::size_t>(board.Captured()[k])]);
                refused += legal ? 0 : 1;
                kos += !legal && koShape ? 1 : 0;
                if (legal) {
                    ASSERT_EQ(engine.CapturedCount, board.CapturedCount());
                    taken += board.CapturedCount();
                }
                if (move % 25 == 24)
                    ExpectSameBoard(engine, board);
            }
            ExpectSameBoard(engine, board);
        }
    }
    // The moves did what they were made for.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(refused, 1000);
    EXPECT_GT(kos, 100);
}

}  // namespace
