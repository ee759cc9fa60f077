// The game tree: what the reader builds of a file, and that the tree's writer gives it back.

#include "record/Gb18030.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

TSgfGame ReadOne(std::string_view text)
{
    std::vector<TSgfGame> games = ReadSgfGames(text, 1);
    EXPECT_EQ(games.size(), 1u);
    return games.empty() ? TSgfGame{} : std::move(games.front());
}

bool WriterDecides(std::string_view name)
{
    return name == "GM" || name == "FF" || name == "CA" || name == "SZ";
}

// The tree as lines, one a node: its parent and its properties with their values. The root's
// GM, FF, CA and SZ are the writer's to decide and are left out.
std::vector<std::string> Shape(const TSgfTree& tree)
{
    std::vector<std::string> lines;
    for (std::uint32_t n = 0; n < tree.NodeCount(); ++n) {
        std::string line = tree.Parent(n) == TSgfTree::None ? "-1" : std::to_string(tree.Parent(n));
        for (const TSgfProperty& property : tree.Properties(n)) {
            if (n == 0 && WriterDecides(property.Name))
                continue;
            line += " " + std::string(property.Name);
            for (const std::string_view value : property.Values)
                line += "[" + std::string(value) + "]";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(SgfTree, HoldsEveryNodeAndPropertyInFileOrderWithTheMainLineFirst)
{
    const TSgfGame game = ReadOne("(;GM[1]PB[a]C[root]XX[1][2];B[pd]C[one](;W[dd];B[pp])(;W[dp]N[two])(;W[qq]))");
    const TSgfTree& tree = game.Tree;
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"-1 PB[a] C[root] XX[1][2]", "0 B[pd] C[one]", "1 W[dd]",
                                                     "2 B[pp]", "1 W[dp] N[two]", "1 W[qq]"}));
    EXPECT_EQ(tree.Children(1), (std::vector<std::uint32_t>{2, 4, 5}));
    EXPECT_EQ(tree.FirstChild(3), TSgfTree::None);
    // The record is the main line, and counts what it leaves out.
    EXPECT_EQ(game.Record.MoveCount, 3);
    EXPECT_EQ(game.Record.VariationsDropped, 2);
    EXPECT_EQ(game.Record.PlayerBlack, "a");
}

TEST(SgfTree, NodesAfterAVariationAreTheNextChildOfTheNodeBeforeIt)
{
    // Some editors write a node after a closed variation; it is another child, not the main line.
    const TSgfGame game = ReadOne("(;B[aa](;W[bb]);W[cc])");
    EXPECT_EQ(Shape(game.Tree), (std::vector<std::string>{"-1 B[aa]", "0 W[bb]", "0 W[cc]"}));
    EXPECT_EQ(game.Record.MoveCount, 2);
}

TEST(SgfTree, ValuesAreInGb18030AsTheRecordsTextsAre)
{
    const TSgfGame game = ReadOne("(;CA[UTF-8]PB[\xe6\x9d\x8e];B[pd]C[\xe5\xa5\xbd])");
    EXPECT_EQ(game.Tree.Properties(1).at(1).Values.at(0), Gb18030::FromUtf8("\xe5\xa5\xbd"));
    EXPECT_EQ(game.Tree.Properties(0).at(1).Values.at(0), game.Record.PlayerBlack);
}

// Files read and written back come back as the same tree.
TEST(SgfTree, WritingAndReadingBackGivesTheSameTree)
{
    const struct {
        const char* What;
        std::string_view Text;
    } cases[] = {
        {"comments", "(;GM[1]FF[4]SZ[19]C[game\ncomment];B[pd]C[good];W[dd]C[]N[name])"},
        {"variations", "(;SZ[19];B[pd](;W[dd];B[pp](;W[dp])(;W[qq]))(;W[dp])(;W[qq]C[x](;B[aa])(;B[bb])))"},
        {"markup and annotations",
         "(;AB[aa][bb:cc]AW[dd]PL[W]LB[cc:A][dd:two words]TR[ee]SQ[ff]CR[gg]MA[hh]SL[ii]DD[jj]AR[aa:bb]LN[cc:dd]"
         ";W[pd]BM[1]TE[2]DO[]IT[];B[dd]GB[1]GW[2]DM[1]UC[2]V[3.5];AE[dd])"},
        {"unknown properties", "(;SZ[19]XY[1][2]MN[3]AP[x:1];B[pd]ZZ[]KO[];W[tt]TB[aa][bb])"},
        {"escapes", "(;C[a\\\\b \\] c\\\nd] PB[x\\]y];B[pd]C[\\:])"},
        {"UTF-8 texts", "(;CA[UTF-8]PB[\xe6\x9d\x8e\xe6\x98\x8c\xe9\x95\x90]C[\xe5\xa5\xbd\xea\xb0\x80];B[pd])"},
        {"GB texts", "(;PB[\xc0\xee]C[\xba\xc3];B[pd])"},
        {"a long main line", "(;B[aa];W[bb];B[cc];W[dd];B[ee];W[ff];B[gg];W[hh];B[ii];W[jj];B[kk];W[ll];B[mm])"},
        {"passes and setup later", "(;B[];W[tt];AB[aa]AW[bb];B[cc])"},
        {"a small board", "(;SZ[9];B[ee](;W[cc])(;W[gg]))"},
        // A CA of bytes that are no charset's name says nothing of the texts written.
        {"a CA of other bytes",
         "(;FF[4]CA[UTz(;\x02[sc\xd5\xbd"
         "D]PB[\xc0\xee];B[aa])"},
        // A move with two values keeps both wherever it stands in its node.
        {"a move given two values", "(;SZ[19];B[aa][bb];W[cc] [dd];x]B[ee][ff])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TSgfGame first = ReadOne(c.Text);
        const std::string written = SgfTreeText(first);
        const TSgfGame second = ReadOne(written);
        EXPECT_EQ(Shape(second.Tree), Shape(first.Tree)) << written;
        EXPECT_EQ(second.Record.Charset, first.Record.Charset);
        // The second writing changes nothing more.
        EXPECT_EQ(SgfTreeText(second), written);
        // Past the root, whose GM, FF, CA and SZ are the writer's, every node as it was read.
        for (std::uint32_t node = 1; node < first.Tree.NodeCount(); ++node)
            EXPECT_EQ(first.Tree.Properties(node), second.Tree.Properties(node)) << "node " << node;
        EXPECT_NE(written.find("CA["), std::string::npos) << written;
    }
}

TEST(SgfTree, TheCharsetNamedIsThatOfTheTextWritten)
{
    // RE is written in its SGF form, without the second value that held a character GBK lacks:
    // the text written is GBK, and so it says, the first time as the second.
    const std::string written =
        SgfTreeText(ReadOne("(;PB[\xc0\xee]RE[\xba\xda\xd6\xd0\xc5\xcc\xca\xa4][\x81\x30\x81\x30];B[aa])"));
    EXPECT_NE(std::string::npos, written.find("CA[GBK]")) << written;
    EXPECT_EQ(written, SgfTreeText(ReadOne(written)));
}

TEST(SgfTree, TheRootSaysWhatTheRecordsWriterSays)
{
    const TSgfGame game = ReadOne("(;FF[3]SZ[19]RE[\xba\xda\xd6\xd0\xc5\xcc\xca\xa4]C[\x81\x30\x81\x30];B[pd])");
    const std::string written = SgfTreeText(game);
    EXPECT_TRUE(written.starts_with("(;GM[1]CA[GB18030]FF[4]SZ[19]RE[B+R]C[")) << written;
}

TEST(SgfTree, AddedHandicapStonesAreWritten)
{
    const TSgfGame game = ReadOne("(;HA[2];W[dd])");
    ASSERT_TRUE(game.HandicapStonesAdded);
    const TSgfGame back = ReadOne(SgfTreeText(game));
    EXPECT_EQ(back.Record.SetupBlack, game.Record.SetupBlack);
    EXPECT_FALSE(back.HandicapStonesAdded);
}

TEST(SgfTree, ManyVariationsAtOneNodeAndDeepNestingAreWrittenWithoutRecursion)
{
    std::string text = "(;B[aa]";
    for (int i = 0; i < 5000; ++i)
        text += "(;W[bb]";
    text += std::string(5000, ')');
    for (int i = 0; i < 5000; ++i)
        text += "(;W[cc])";
    text += ")";
    const TSgfGame game = ReadOne(text);
    EXPECT_EQ(game.Tree.NodeCount(), 10001u);
    EXPECT_EQ(game.Tree.Children(0).size(), 5001u);
    EXPECT_EQ(Shape(ReadOne(SgfTreeText(game)).Tree), Shape(game.Tree));
}

// The window edits the tree: nodes keep their numbers, the writer follows the new links.
TEST(SgfTree, EditsAreWrittenInTheTreesNewOrder)
{
    TSgfGame game = ReadOne("(;PB[a];B[pd]C[one](;W[dd];B[pp])(;W[dp]N[two])(;W[qq]))");
    TSgfTree& tree = game.Tree;
    // 0 root, 1 B[pd], 2 W[dd], 3 B[pp], 4 W[dp], 5 W[qq]
    tree.SetComment(1, "changed");
    tree.SetNodeName(2, "main");
    tree.SetComment(4, "");
    const std::uint32_t added = tree.AddChild(3);
    tree.SetProperty(added, "W", "dc");
    tree.SetComment(added, "new]one");
    const std::uint32_t variation = tree.AddChild(1);
    tree.SetProperty(variation, "W", "cc");
    tree.DeleteSubtree(5);
    tree.Promote(4);
    EXPECT_TRUE(tree.Deleted(5));
    EXPECT_FALSE(tree.Deleted(4));
    EXPECT_EQ(tree.Children(1), (std::vector<std::uint32_t>{4, 2, variation}));
    EXPECT_EQ(tree.MainLine(), (std::vector<std::uint32_t>{0, 1, 4}));
    EXPECT_EQ(tree.Comment(1), "changed");
    EXPECT_EQ(tree.NodeName(4), "two");
    EXPECT_EQ(tree.Comment(added), "new]one");
    const TSgfGame back = ReadOne(SgfTreeText(game));
    EXPECT_EQ(Shape(back.Tree),
              (std::vector<std::string>{"-1 PB[a]", "0 B[pd] C[changed]", "1 W[dp] N[two]", "1 W[dd] N[main]",
                                        "3 B[pp]", "4 W[dc] C[new]one]", "1 W[cc]"}));
    // The record of the written file is its new main line.
    EXPECT_EQ(back.Record.MoveCount, 2);
    EXPECT_EQ(back.Record.Moves[2], 'd' - 'a');
    EXPECT_EQ(back.Record.Moves[3], 'p' - 'a');
}

TEST(SgfTree, PropertiesKeepTheirPlaceWhenChanged)
{
    TSgfGame game = ReadOne("(;B[pd]XX[1]C[old]YY[2]C[second])");
    TSgfTree& tree = game.Tree;
    tree.SetComment(0, "new");
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"-1 B[pd] XX[1] C[new] YY[2]"}));
    // Values taken from the tree itself may be given back to it.
    std::vector<TSgfProperty> properties = tree.Properties(0);
    std::swap(properties[0], properties[1]);
    tree.SetProperties(0, properties);
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"-1 XX[1] B[pd] C[new] YY[2]"}));
    tree.RemoveProperty(0, "XX");
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{"-1 B[pd] C[new] YY[2]"}));
}

TEST(SgfTree, MarksAndLabels)
{
    TSgfGame game = ReadOne("(;B[pd]TR[aa][bb:bc]LB[cc:A][dd:B]AR[aa:cc]LN[bb:dd]SL[ee];W[dd])");
    TSgfTree& tree = game.Tree;
    using M = TSgfMarkup::Mark;
    const TSgfMarkup markup = tree.Markup(0);
    EXPECT_EQ(markup.Marks, (std::vector<M>{{{0, 0}, TSgfMark::Triangle},
                                            {{1, 1}, TSgfMark::Triangle},
                                            {{1, 2}, TSgfMark::Triangle},
                                            {{4, 4}, TSgfMark::Selected}}));
    EXPECT_EQ(markup.Labels.size(), 2u);
    EXPECT_EQ(markup.Labels[1].Text, "B");
    EXPECT_EQ(markup.Lines, (std::vector<TSgfMarkup::Line>{{{0, 0}, {2, 2}, true}, {{1, 1}, {3, 3}, false}}));
    // A point carries one of the four marks: a new one takes the old one's place.
    tree.SetMark(0, {1, 2}, TSgfMark::Square);
    tree.SetMark(0, {4, 4}, TSgfMark::Circle);
    tree.SetLabel(0, {2, 2}, "C");
    tree.SetLabel(0, {3, 3}, "");
    tree.SetMark(0, {0, 0}, TSgfMark::None);
    tree.SetMark(1, {5, 5}, TSgfMark::Cross);
    EXPECT_EQ(Shape(tree), (std::vector<std::string>{
                               "-1 B[pd] TR[bb] LB[cc:C] AR[aa:cc] LN[bb:dd] SL[ee] SQ[bc] CR[ee]", "0 W[dd] MA[ff]"}));
}

TEST(SgfTree, AnyLineGivesItsRecord)
{
    const TSgfGame game = ReadOne("(;PB[a]AB[aa];B[pd]C[x](;W[dd];B[pp])(;W[dp](;B[qq])(;B[qp]AB[ss];W[tt])))");
    EXPECT_EQ(SgfLineRecord(game, game.Tree.MainLine()).MoveCount, game.Record.MoveCount);
    const std::uint32_t choices[] = {1, 1};
    const std::vector<std::uint32_t> line = game.Tree.Line(choices);
    EXPECT_EQ(line.size(), 5u);
    const TGoInOut record = SgfLineRecord(game, line);
    EXPECT_EQ(record.PlayerBlack, "a");
    EXPECT_EQ(record.SetupBlack.size(), 1u);
    EXPECT_EQ(record.MoveCount, 4);
    EXPECT_EQ(record.LaterSetup.size(), 1u);
    const std::uint32_t missing[] = {2};
    EXPECT_TRUE(game.Tree.Line(missing).empty());
}

// The library reads the main line alone, passing the other variations over; its record must be
// the one the tree's reading gives.
TEST(SgfTree, TheMainLineAloneIsTheRecordOfTheTreesReading)
{
    std::vector<std::string> texts = {
        "(;PB[a];B[pd](;W[dd];B[pp])(;W[dp]))",
        "(;B[aa](;W[bb]);W[cc];B[dd])",
        "(;B[aa](;W[bb](;B[cc]);W[dd])(;W[ee]);B[ff])",
        "(;AB[aa](;AW[bb];B[cc])(;B[dd]))(;C[second game];B[ee])",
        "(;B[aa]()(;W[bb]))",
        "(;B[aa](;W[bb]",
    };
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(TARVEL_FIXTURES) / "real"))
        if (entry.is_regular_file() && (entry.path().extension() == ".sgf" || entry.path().extension() == ".mgt")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            texts.push_back(bytes.str());
        }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const std::vector<TSgfGame> trees = ReadSgfGames(text);
        const std::vector<TSgfGame> lines = ReadSgfGames(text, 100, TSgfKeep::MainLine);
        ASSERT_EQ(lines.size(), std::min<std::size_t>(trees.size(), 100));
        for (std::size_t g = 0; g < lines.size(); ++g) {
            EXPECT_TRUE(lines[g].Tree.Empty());
            EXPECT_EQ(lines[g].Record.SgfText(), trees[g].Record.SgfText());
            EXPECT_EQ(lines[g].Record.VariationsDropped, trees[g].Record.VariationsDropped);
            EXPECT_EQ(lines[g].Record.Unkept, trees[g].Record.Unkept);
            EXPECT_EQ(SgfLineRecord(trees[g], trees[g].Tree.MainLine()).SgfText(), trees[g].Record.SgfText());
        }
    }
}

}  // namespace
