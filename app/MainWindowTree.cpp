/*
 * Builds the column beside the board and connects the game tree to it in both directions. Clicks
 * in the tree panel, steps between variations and the two buttons are checked here and passed on
 * to Go1 or Game1, which make the change. In the other direction, Go1TreeChange lays the tree out
 * anew and Go1NodeChange refreshes the comment, the current node and the buttons. TreeEditable and
 * VariationStart decide both whether an action runs and whether its button is enabled, so the two
 * stay in agreement.
 */
#include "app/CommentPane.h"
#include "app/MainWindow.h"
#include "app/MarkupTools.h"
#include "play/GameTree.h"
#include "ui/Prompt.h"
#include "view/BoardView.h"
#include "view/GameTreePanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

// The game's tree beside the board: the markup tools, the tree panel with its two buttons and the
// comment pane, and how the window moves about the tree and edits it.

void TForm1::BuildTreeColumn()
{
    Panel10 = new QWidget(this);
    auto* layout = new QVBoxLayout(Panel10);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    MarkupTools1 = new TMarkupTools(Panel10);
    layout->addWidget(MarkupTools1);
    TreePanel1 = new TGameTreePanel(Panel10);
    layout->addWidget(TreePanel1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    ButtonDeleteVariation = new QPushButton(tr("删除变化"), Panel10);
    ButtonPromoteVariation = new QPushButton(tr("设为主线"), Panel10);
    // Neither button takes the keyboard focus or becomes a dialog's default, so clicking one
    // leaves the focus where it was.
    for (QPushButton* button : {ButtonDeleteVariation, ButtonPromoteVariation}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(21);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    CommentPane1 = new TCommentPane(Panel10);
    layout->addWidget(CommentPane1, 4);
    connect(ButtonDeleteVariation, &QPushButton::clicked, this,
            [this] { RunReported([this] { DeleteVariationClick(); }); });
    connect(ButtonPromoteVariation, &QPushButton::clicked, this,
            [this] { RunReported([this] { PromoteVariationClick(); }); });
    TreePanel1->OnNodeClicked = [this](std::uint32_t node) { RunReported([&] { ShowNode(node); }); };
    CommentPane1->OnEdited = [this](const std::string& name, const std::string& comment) {
        RunReported([&] { Game1.SetNodeTexts(name, comment); });
    };
}

// The tree may be walked and edited only in a local game, and not while the score is being counted
// or once it has been.
bool TForm1::TreeEditable() const
{
    return Game1.Mode == gmLocal && Game1.Status != psCounting && Game1.Status != psCounted;
}

void TForm1::ShowNode(std::uint32_t node)
{
    if (!TreeEditable() || node == TSgfTree::None)
        return;
    // During play, a click on the node already shown must not end the game's playing state, so it
    // returns before StartReview. Any other node needs the switch to review to succeed first.
    if (Game1.Status == psPlaying) {
        if (node == Game1.Node)
            return;
        ReviewLingers = false;
        if (!Go1->StartReview())
            return;
    }
    // Choosing a node is reading it: the automatic review stops, and its box says so.
    if (Game1.Status == psReviewing && CheckBox3->isChecked())
        CheckBox3->setChecked(false);
    Go1->ShowNode(node);
}

void TForm1::ReviewPlayAt(int column, int row)
{
    if (Game1.Status != psReviewing)
        return;
    Go1->ReviewPlayAt(column, row);
}

void TForm1::StepVariation(int direction)
{
    // With no neighbour on that side the answer is None and the board stays where it is.
    const std::uint32_t node = Game1.NeighbourVariation(direction);
    if (node != TSgfTree::None)
        ShowNode(node);
}

// Climbs from the node shown until a parent has more than one child. If 0 leads to 1, 1 has
// children 2 and 3, and 3 leads to 4, then from 4 the parent 3 has one child, the walk goes on to
// 3, whose parent 1 has two, and 3 is the answer. The first child counts as well: from 2 the
// answer is 2. Reaching the root without a fork gives None.
std::uint32_t TForm1::VariationStart() const
{
    const TSgfTree& tree = Game1.Sgf.Tree;
    // The deepest fork above the node shown: the variation is the child taken there.
    for (std::uint32_t node = Game1.Node; node < tree.NodeCount() && tree.Parent(node) != TSgfTree::None;
         node = tree.Parent(node))
        if (tree.ChildCount(tree.Parent(node)) > 1)
            return node;
    return TSgfTree::None;
}

void TForm1::DeleteVariationClick()
{
    // Found before the question is asked, so the nodes deleted are those of the variation shown
    // when the button was pressed.
    const std::uint32_t start = VariationStart();
    if (!TreeEditable() || start == TSgfTree::None)
        return;
    const int answer = Prompt().MessageBox(this, tr("删除当前变化（从分支处起的所有着手和注释）吗？"), tr("删除变化"),
                                           TPromptIcon::Question, TPromptButtons::YesNo);
    if (answer != IdYes)
        return;
    Go1->DeleteVariation(start);
}

void TForm1::PromoteVariationClick()
{
    if (!TreeEditable() || VariationStart() == TSgfTree::None)
        return;
    // Takes the node shown, not the variation's start; the start only tells whether there is a
    // fork to promote at.
    Game1.PromoteVariation(Game1.Node);
}

void TForm1::Go1TreeChange()
{
    // The new layout has to be in the panel before Go1NodeChange marks the current line and node
    // in it.
    TreePanel1->SetLayout(LayOutTree(TreeNodeInfos(Game1.Sgf.Tree)));
    Go1NodeChange();
}

void TForm1::Go1NodeChange()
{
    const TSgfTree& tree = Game1.Sgf.Tree;
    // An empty tree or a node outside it has no texts to read, and the comment pane then keeps
    // what it shows.
    if (!tree.Empty() && Game1.Node < tree.NodeCount())
        CommentPane1->Show(std::string(tree.NodeName(Game1.Node)), std::string(tree.Comment(Game1.Node)));
    TreePanel1->SetCurrent(Game1.Line, Game1.Node);
    const bool onVariation = VariationStart() != TSgfTree::None;
    ButtonDeleteVariation->setEnabled(onVariation && TreeEditable());
    bool mainLine = true;
    for (const std::uint32_t node : Game1.Line)
        mainLine = mainLine && (tree.Parent(node) == TSgfTree::None || tree.FirstChild(tree.Parent(node)) == node);
    ButtonPromoteVariation->setEnabled(!mainLine && TreeEditable());
}
