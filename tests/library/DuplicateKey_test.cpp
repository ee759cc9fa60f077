#include "library/DuplicateKey.h"

#include "record/GoInOut.h"

#include <gtest/gtest.h>

TEST(DuplicateKey, SameSetupSameColouredMovesAndNamedPlayersMakeTheSameGame)
{
    struct Case {
        const char* Name;
        const char* Other;
        bool Same;
    } cases[] = {
        {"the same file", "(;PB[Gu Li]PW[Lee]AB[dd][pp];W[qd];B[dq])", true},
        {"setup listed in another order", "(;PB[Gu Li]PW[Lee]AB[pp][dd];W[qd];B[dq])", true},
        {"a player not named", "(;PB[Gu Li]AB[dd][pp];W[qd];B[dq])", true},
        {"padded names", "(;PB[ Gu Li ]PW[Lee]AB[dd][pp];W[qd];B[dq])", true},
        {"another player", "(;PB[Chang Hao]PW[Lee]AB[dd][pp];W[qd];B[dq])", false},
        {"other setup stones", "(;PB[Gu Li]PW[Lee]AB[dd][pq];W[qd];B[dq])", false},
        {"no setup", "(;PB[Gu Li]PW[Lee];W[qd];B[dq])", false},
        {"the same points, other colours", "(;PB[Gu Li]PW[Lee]AB[dd][pp];B[qd];W[dq])", false},
        {"a pass more", "(;PB[Gu Li]PW[Lee]AB[dd][pp];W[qd];B[];W[dq])", false},
        {"a move less", "(;PB[Gu Li]PW[Lee]AB[dd][pp];W[qd])", false},
    };
    TGoInOut game;
    game.LoadSgfText("(;PB[Gu Li]PW[Lee]AB[dd][pp];W[qd];B[dq])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut other;
        other.LoadSgfText(c.Other);
        EXPECT_EQ(c.Same, SameGame(game, other));
        EXPECT_EQ(c.Same, SameGame(other, game));
        if (c.Same) {
            EXPECT_EQ(DuplicateKey(game), DuplicateKey(other));
        }
    }
    // A record with neither moves nor setup stones is never recognised.
    TGoInOut empty;
    empty.LoadSgfText("(;PB[Gu Li]PW[Lee])");
    EXPECT_FALSE(SameGame(empty, empty));
}
