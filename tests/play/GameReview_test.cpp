#include "play/GameReview.h"

#include "record/Gb18030.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TSgfGame Read(const std::string& text)
{
    std::vector<TSgfGame> games = ReadSgfGames(text);
    EXPECT_EQ(1u, games.size());
    return std::move(games.at(0));
}

std::string Utf8(std::string_view text)
{
    return Gb18030::ToUtf8(text);
}

// A review of the three moves of the game below: D4 the best, Q16 one point worse than Q4,
// A19 ten worse and a mistake.
struct Reviewed {
    std::vector<TPositionReview> Positions;
    std::vector<TMoveJudgement> Moves;
};

Reviewed ReviewOf(const TGoInOut& record)
{
    const TMoveHint d4{{3, 15}, 9, std::nullopt, 0, {}};
    const TMoveHint q4{{15, 15}, 10, std::nullopt, 0, {}};
    Reviewed review;
    review.Positions = {
        {0, 1, true, TScoreEstimate{0, -1, 1}, {d4, q4}, std::nullopt, {}},
        {1, 2, true, TScoreEstimate{9, 8, 10}, {q4, d4}, TScoreEstimate{-1, -1, -1}, {}},
        {2, 1, true, TScoreEstimate{3.2, 2, 4}, {q4, d4}, TScoreEstimate{10, 10, 10}, {}},
        {3, 2, true, TScoreEstimate{0, 0, 0}, {}, std::nullopt, {}},
    };
    review.Moves = JudgeMoves(record, review.Positions, 5);
    return review;
}

}  // namespace

TEST(GameReview, EachMoveIsJudgedAgainstTheBestMoveInItsPlace)
{
    const TSgfGame game = Read("(;GM[1]SZ[19];B[dp];W[pd];B[aa])");
    const std::vector<TMoveJudgement> moves = ReviewOf(game.Record).Moves;
    ASSERT_EQ(3u, moves.size());
    EXPECT_EQ(0.0, moves[0].Loss.value()) << "the best move itself";
    // Q16 is not among the best: it left black 3.2 ahead where Q4 would have left white 1.
    EXPECT_DOUBLE_EQ(4.2, moves[1].Loss.value());
    EXPECT_EQ(2, moves[1].Colour);
    EXPECT_DOUBLE_EQ(10, moves[2].Loss.value());
    EXPECT_FALSE(moves[1].Mistake);
    EXPECT_TRUE(moves[2].Mistake);
    EXPECT_EQ((TGtpPoint{15, 15}), moves[2].Best->Move);
}

TEST(GameReview, TheReviewIsKeptInTheTreeBesideWhatThePlayersWrote)
{
    TSgfGame game = Read("(;GM[1]SZ[19]C[开局];B[dp]C[我的注释];W[pd];B[aa])");
    const Reviewed review = ReviewOf(game.Record);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "reviewed" : "reviewed again");
        KeepReview(game, game.Tree.MainLine(), review.Positions, review.Moves, "GNU Go");
        const TSgfTree& tree = game.Tree;
        const std::vector<std::uint32_t> line = tree.MainLine();
        ASSERT_EQ(4u, line.size());
        EXPECT_EQ("开局", Utf8(tree.Comment(line[0])));
        EXPECT_EQ("我的注释\nGNU Go：黑领先9.0目；实战即最佳 D4", Utf8(tree.Comment(line[1])));
        EXPECT_EQ("GNU Go：黑领先3.2目；最佳 Q4（+10.0），实战 -4.2", Utf8(tree.Comment(line[2])));
        EXPECT_EQ("3.2", tree.Value(line[2], "V"));
        // The mistake's best move beside it, once however often the game is reviewed.
        const std::vector<std::uint32_t> choices = tree.Children(line[2]);
        ASSERT_EQ(2u, choices.size());
        EXPECT_EQ("pp", tree.Value(choices[1], "B"));
        EXPECT_EQ("GNU Go", Utf8(tree.NodeName(choices[1])));
    }

    // What the review wrote comes back from the file.
    const TSgfGame reopened = Read(SgfTreeText(game));
    const std::vector<std::optional<double>> leads = ReviewedLeads(reopened, reopened.Tree.MainLine());
    ASSERT_EQ(4u, leads.size());
    EXPECT_EQ(0.0, leads[0]);
    EXPECT_EQ(9.0, leads[1]);
    EXPECT_EQ(3.2, leads[2]);
    const TSgfGame never = Read("(;GM[1];B[dp]C[x])");
    EXPECT_TRUE(ReviewedLeads(never, never.Tree.MainLine()).empty()) << "a game never reviewed";
}
