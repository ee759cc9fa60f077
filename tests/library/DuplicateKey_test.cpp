#include "library/DuplicateKey.h"

#include "record/GoInOut.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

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
        // The library keeps no emptied points: a root AE must not make the game another one.
        {"a root AE", "(;PB[Gu Li]PW[Lee]AB[dd][pp]AE[jj][kk];W[qd];B[dq])", true},
    };
    TGoInOut game;
    game.LoadSgfText("(;PB[Gu Li]PW[Lee]AB[dd][pp];W[qd];B[dq])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGoInOut other;
        other.LoadSgfText(c.Other);
        EXPECT_EQ(c.Same, SameGame(game, other));
        EXPECT_EQ(c.Same, SameGame(other, game));
        // A game held under its keys is found by the lookups of every game it is the same as.
        for (const auto& [held, looked] : {std::pair{&game, &other}, std::pair{&other, &game}}) {
            const TDuplicateKeys keys = DuplicateKeys(*held);
            const std::vector<std::uint64_t> lookups = DuplicateLookups(*looked);
            const bool found = std::find(lookups.begin(), lookups.end(), keys.WithPlayers) != lookups.end()
                               || std::find(lookups.begin(), lookups.end(), keys.GameOnly) != lookups.end();
            EXPECT_TRUE(found || !c.Same);
        }
    }
    // Names are compared as the table keeps them: cut to 12 bytes, at a character boundary.
    TGoInOut full;
    full.LoadSgfText("(;PB[Sekiyama Riichi]PW[Hashimoto Utaro];B[pd];W[dd])");
    TGoInOut cut;
    cut.LoadSgfText("(;PB[Sekiyama Rii]PW[Hashimoto Ut];B[pd];W[dd])");
    EXPECT_TRUE(SameGame(full, cut));
    EXPECT_EQ(DuplicateKeys(full).WithPlayers, DuplicateKeys(cut).WithPlayers);
    TGoInOut other;
    other.LoadSgfText("(;PB[Sekiyama Rih]PW[Hashimoto Ut];B[pd];W[dd])");
    EXPECT_FALSE(SameGame(full, other));

    // A record with neither moves nor setup stones is never recognised.
    TGoInOut empty;
    empty.LoadSgfText("(;PB[Gu Li]PW[Lee])");
    EXPECT_FALSE(SameGame(empty, empty));
}
