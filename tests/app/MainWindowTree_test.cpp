/*
 * Drives the main window through its own widgets with an SGF game that has variations, and checks
 * that tree, board, comment pane and the game's state stay in step. Each test writes the game to a
 * temporary file, opens it through the scripted file prompt and enters review with Button4Click,
 * then sends keys and clicks. Results are read from the shared Form: its Game1 holds the current
 * node and the tree, while the panels show them. The tests cover walking the variations, editing
 * and saving, and promoting and deleting a variation.
 */
#include "ScriptedPrompt.h"
#include "app/About.h"
#include "app/CommentPane.h"
#include "app/MainWindow.h"
#include "app/MarkupTools.h"
#include "record/SgfReader.h"
#include "view/BoardView.h"
#include "view/GameTreePanel.h"
#include "view/Tones.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <gtest/gtest.h>

namespace {

// A commentary: a comment on the root, a named move with a triangle, a fork after black's first
// move with two variations, the second with a comment of its own.
const char* const Commentary =
    "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]C[Root comment]"
    ";B[dd]N[Start]TR[pd]C[First move]"
    "(;W[pp];B[dp];W[pd])"
    "(;W[dp]C[The other way];B[pp]))";

// GoogleTest builds a new fixture for each test, so the window, the scripted answers and the
// temporary directory start afresh. The tone sink is the exception: it is set through a global
// function, so the constructor keeps the previous one and the destructor puts it back.
class TreeWindowTest : public ::testing::Test {
protected:
    TreeWindowTest() : FSavedSink(SetToneSink(SilentTone))
    {
        Form.AboutForm = &About;
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // Key() sends to the widget with the focus, so the window is made active before a test
        // presses anything.
        Form.activateWindow();
    }
    ~TreeWindowTest() override { SetToneSink(FSavedSink); }

    QString WriteFile(const char* name, const char* text)
    {
        const QString path = Dir.filePath(QString::fromUtf8(name));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed on. Binary mode writes the text byte for byte.
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << text;
        return path;
    }

    void Open(const QString& path)
    {
        // The file name has to be queued before the click, because the open command asks the
        // prompt for it while it runs.
        Prompt.FileNames = {path};
        Form.Button2Click();
        // With the automatic review off, only the test's own keys and clicks change the node
        // shown.
        Form.CheckBox3->setChecked(false);
    }

    // A key as the user gives it: to the widget with the focus.
    void Key(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &Form, key);
    }

    void ClickPoint(int column, int row)
    {
        // Ten pixels in from the cell's corner, to land inside the cell. The origin and cell size
        // are those of the class, not of the shown board, so this fits only while the window keeps
        // its first size.
        const QPoint at(TGoPlay::BoardOrigin + column * TGoPlay::CellSize + 10,
                        TGoPlay::BoardOrigin + row * TGoPlay::CellSize + 10);
        QTest::mouseMove(Form.Go1, at);
        QTest::mouseClick(Form.Go1, Qt::LeftButton, {}, at);
    }

    std::string Comment() const { return Form.CommentPane1->Comment(); }
    const TSgfTree& Tree() const { return Form.Game1.Sgf.Tree; }

    // Declared before Form, so it is built first and destroyed after it.
    TScriptedPrompt Prompt;
    QTemporaryDir Dir;
    TForm1 Form;
    TAboutForm About;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(TreeWindowTest, TheCommentPaneAndTheTreeFollowTheKeysAndTheVariationsAreLettered)
{
    Open(WriteFile("commentary.sgf", Commentary));
    // One dot for each node, the root included: root, first move, three in the first variation and
    // two in the second make 7.
    EXPECT_EQ(7u, Form.TreePanel1->Layout().Dots.size());
    EXPECT_EQ(4, Form.Game1.Record.MoveCount) << "opened at the end of the main line";
    Form.Button4Click();
    ASSERT_EQ(psReviewing, Form.Game1.Status);
    EXPECT_EQ("First move", Comment());
    EXPECT_EQ("Start", Form.CommentPane1->Name());
    // The node's triangle and the letters of the two next moves.
    const std::vector<TPointMark> marks = Form.Game1.Markup.Marks;
    auto has = [&](int c, int r, TMarkShape shape, const char* text) {
        return std::find(marks.begin(), marks.end(), TPointMark{std::uint8_t(c), std::uint8_t(r), shape, text})
               != marks.end();
    };
    // SGF letters count from a = 0, column first: TR[pd] is column 15, row 3, and the moves pp and
    // dp are (15, 15) and (3, 15).
    EXPECT_TRUE(has(15, 3, TMarkShape::Triangle, ""));
    EXPECT_TRUE(has(15, 15, TMarkShape::Variation, "A"));
    EXPECT_TRUE(has(3, 15, TMarkShape::Variation, "B"));
    if (qEnvironmentVariableIsSet("TARVEL_TREE_WINDOW_PICTURE"))
        Form.grab().save(qEnvironmentVariable("TARVEL_TREE_WINDOW_PICTURE"));
    Key(Qt::Key_Left);
    EXPECT_EQ("Root comment", Comment());
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(2, Form.Game1.Record.MoveCount);
    EXPECT_EQ("", Comment());
    Key(Qt::Key_Down);
    EXPECT_EQ("The other way", Comment()) << "Down goes to the next variation at the fork";
    EXPECT_EQ(TGoManager::White, Form.Game1.Rules.Board[TGoManager::Index(3, 15)]);
    EXPECT_EQ(TGoManager::Empty, Form.Game1.Rules.Board[TGoManager::Index(15, 15)]);
    EXPECT_TRUE(Form.TreePanel1->OnCurrentLine(Form.Game1.Node));
    Key(Qt::Key_Down);
    EXPECT_EQ("The other way", Comment()) << "no further variation";
    Key(Qt::Key_Up);
    EXPECT_EQ(TGoManager::White, Form.Game1.Rules.Board[TGoManager::Index(15, 15)]);

    // A click on a dot of the tree shows its node, and stops the automatic review.
    Form.CheckBox3->setChecked(true);
    // Key_Up went back to W[pp], so the neighbour one step on is W[dp], the second variation.
    const std::uint32_t other = Form.Game1.NeighbourVariation(1);
    QTest::mouseClick(Form.TreePanel1->viewport(), Qt::LeftButton, {}, Form.TreePanel1->DotCentre(other));
    EXPECT_EQ(other, Form.Game1.Node);
    EXPECT_EQ("The other way", Comment());
    EXPECT_FALSE(Form.CheckBox3->isChecked());

    // At the fork a click on the point the second variation plays follows it: no node is added.
    QTest::mouseClick(Form.TreePanel1->viewport(), Qt::LeftButton, {},
                      Form.TreePanel1->DotCentre(Tree().MainLine()[1]));
    ASSERT_EQ("First move", Comment());
    const std::uint32_t nodes = Tree().NodeCount();
    ClickPoint(3, 15);
    EXPECT_EQ(nodes, Tree().NodeCount());
    EXPECT_EQ("The other way", Comment());
    EXPECT_FALSE(Form.Game1.Modified());
}

TEST_F(TreeWindowTest, EditsMarkTheGameChangedAndSavingKeepsTheWholeTreeWithoutAsking)
{
    const QString file = WriteFile("commentary.sgf", Commentary);
    Open(file);
    Form.Button4Click();
    ASSERT_FALSE(Form.Game1.Modified());
    // The pane takes the keys only when clicked into.
    Key(Qt::Key_Right);
    EXPECT_EQ(2, Form.Game1.Record.MoveCount);
    QTest::mouseClick(Form.CommentPane1->CommentEdit->viewport(), Qt::LeftButton);
    QTest::keyClicks(Form.CommentPane1->CommentEdit, "Good");
    Key(Qt::Key_Left);
    EXPECT_EQ(2, Form.Game1.Record.MoveCount) << "the arrow moved the text cursor";
    EXPECT_TRUE(Form.Game1.Modified());
    // The typed text is in the tree already, though the node has not been left.
    EXPECT_EQ("Good", std::string(Tree().Comment(Form.Game1.Node)));

    // A move off the line in review is a new variation; the game is not cut. The click on the
    // board gives the keys back to the review.
    const std::uint32_t nodes = Tree().NodeCount();
    ClickPoint(10, 10);
    EXPECT_FALSE(Form.CommentPane1->CommentEdit->hasFocus());
    EXPECT_EQ(nodes + 1, Tree().NodeCount());
    // The two variations of the file take a row each and the new move at (10, 10) adds the third.
    EXPECT_EQ(3, Form.TreePanel1->Layout().Rows);
    // A mark from the tool row.
    Form.MarkupTools1->Buttons[1]->click();
    ClickPoint(4, 4);
    Form.MarkupTools1->Buttons[1]->click();
    EXPECT_EQ(1u, Tree().Markup(Form.Game1.Node).Marks.size());

    // Earlier messages are dropped so that the check below sees only what saving asks.
    Prompt.Messages.clear();
    Form.Button1Click();
    EXPECT_TRUE(Prompt.Messages.empty()) << "nothing is lost, nothing asked";
    EXPECT_FALSE(Form.Game1.Modified());
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The file is parsed anew, so these checks rest on what was written and not on the window's
    // state.
    const std::vector<TSgfGame> games = ReadSgfGames(in.readAll().toStdString());
    ASSERT_EQ(1u, games.size());
    const TSgfTree& saved = games[0].Tree;
    EXPECT_EQ(Tree().NodeCount(), saved.NodeCount());
    EXPECT_EQ("Root comment", std::string(saved.Comment(0)));
    EXPECT_EQ(2u, saved.ChildCount(saved.MainLine()[1]));
    // MainLine()[2] is W[pp]; its children are B[dp] from the file and the move clicked at (10,
    // 10).
    EXPECT_EQ(2u, saved.ChildCount(saved.MainLine()[2])) << "the new variation";
    EXPECT_EQ("Good", std::string(saved.Comment(saved.MainLine()[2])));
    EXPECT_EQ("Black", games[0].Record.PlayerBlack);
}

TEST_F(TreeWindowTest, AVariationIsDeletedAfterAskingAndPromotedToTheMainLine)
{
    Open(WriteFile("commentary.sgf", Commentary));
    Form.Button4Click();
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    ASSERT_EQ("The other way", Comment());
    EXPECT_TRUE(Form.ButtonPromoteVariation->isEnabled());
    Form.ButtonPromoteVariation->click();
    // Index 2 is the move after the fork: root, B[dd], then W[dp] where W[pp] stood before.
    EXPECT_EQ(Form.Game1.Node, Tree().MainLine()[2]) << "the line shown is the main line now";
    EXPECT_FALSE(Form.ButtonPromoteVariation->isEnabled());

    Prompt.Answers = {IdNo};
    Form.ButtonDeleteVariation->click();
    // The count of one also shows that promoting asked nothing.
    ASSERT_EQ(1u, Prompt.Messages.size());
    EXPECT_EQ(TPromptButtons::YesNo, Prompt.Messages[0].Buttons);
    EXPECT_EQ(7u, Form.TreePanel1->Layout().Dots.size()) << "No keeps it";
    Prompt.Answers = {IdYes};
    Form.ButtonDeleteVariation->click();
    // W[dp] goes together with the B[pp] after it, so 7 dots become 5.
    EXPECT_EQ(5u, Form.TreePanel1->Layout().Dots.size());
    EXPECT_EQ("First move", Comment()) << "back where the variation left the tree";
    EXPECT_TRUE(Form.Game1.Modified());
}
