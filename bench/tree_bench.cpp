#include "app/MainWindow.h"
#include "view/BoardView.h"
#include "view/GameTreePanel.h"
#include "view/Tones.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

// The game tree in the window: a commentary of 20,000 nodes with 2,000 variations opened, stepped
// through and clicked about in, each with the window painted as the screen would show it.

namespace {

std::string Point(int column, int row)
{
    return {static_cast<char>('a' + column), static_cast<char>('a' + row)};
}

// A main line of 180 moves on the even rows, and from its moves 2,000 variations of ten moves
// on the odd rows; every node has a comment of about forty bytes. A move's variations follow the
// rest of the main line, as a file writes them.
std::string Commentary()
{
    const std::string comment = "C[A comment on this move, about forty bytes.]";
    constexpr int MainLine = 180;
    constexpr int Variations = 2000;
    constexpr int VariationLength = 10;
    std::string rest;
    for (int move = MainLine - 1; move >= 0; --move) {
        const char colour = move % 2 == 0 ? 'B' : 'W';
        std::string node = ";" + std::string(1, colour) + "[" + Point(move % 19, 2 * (move / 19)) + "]" + comment;
        const int hanging =
            rest.empty() ? 0 : Variations / (MainLine - 1) + (move < Variations % (MainLine - 1) ? 1 : 0);
        if (hanging == 0) {
            rest = node + rest;
            continue;
        }
        std::string variations;
        for (int v = 0; v < hanging; ++v) {
            variations += "(";
            for (int k = 0; k < VariationLength; ++k) {
                const int at = v + k;
                const char side = (move + 1 + k) % 2 == 0 ? 'B' : 'W';
                variations += ";" + std::string(1, side) + "[" + Point(at % 19, 2 * (at / 19 % 9) + 1) + "]" + comment;
            }
            variations += ")";
        }
        rest = node + "(" + rest + ")" + variations;
    }
    return "(;GM[1]FF[4]SZ[19]CA[UTF-8]PB[Black]PW[White]C[The game and its commentary.]" + rest + ")";
}

class TCommentaryWindow {
public:
    TCommentaryWindow()
    {
        std::ofstream(File().toStdString(), std::ios::binary) << Commentary();
        Form.CheckBox3->setChecked(false);
        Form.show();
        Form.OpenFile(File());
        QApplication::processEvents();
    }
    QString File() const { return FDir.filePath(QStringLiteral("commentary.sgf")); }

    TForm1 Form;

private:
    QTemporaryDir FDir;
};

void OpenCommentary(benchmark::State& state)
{
    TCommentaryWindow window;
    if (window.Form.Game1.Sgf.Tree.NodeCount() < 20000)
        state.SkipWithError("the commentary has fewer than 20,000 nodes");
    for (auto _ : state) {
        window.Form.OpenFile(window.File());
        window.Form.repaint();
    }
    state.counters["nodes"] = window.Form.Game1.Sgf.Tree.NodeCount();
}
BENCHMARK(OpenCommentary)->Unit(benchmark::kMillisecond);

// One move forward in review, the window painted: board, tree panel, comment pane.
void StepThroughCommentary(benchmark::State& state)
{
    TCommentaryWindow window;
    TForm1& form = window.Form;
    form.Button4Click();
    for (auto _ : state) {
        if (form.Game1.Record.MoveCount + 1 >= form.Game1.ReviewTotal) {
            state.PauseTiming();
            form.Go1->ReviewStep(-form.Game1.Record.MoveCount + 1);
            state.ResumeTiming();
        }
        form.Go1->ReviewStep(1);
        form.repaint();
    }
}
BENCHMARK(StepThroughCommentary)->Unit(benchmark::kMillisecond);

// A click in the tree panel on a node of another variation, far into the game, the window painted.
void ClickInTreePanel(benchmark::State& state)
{
    TCommentaryWindow window;
    TForm1& form = window.Form;
    const TSgfTree& tree = form.Game1.Sgf.Tree;
    // The last node of the first variation at move 150 and at move 160 of the main line.
    const std::vector<std::uint32_t> main = tree.MainLine();
    auto variationEnd = [&](std::size_t move) {
        std::uint32_t node = tree.NextSibling(tree.FirstChild(main[move]));
        while (node != TSgfTree::None && tree.FirstChild(node) != TSgfTree::None)
            node = tree.FirstChild(node);
        return tree.Parent(node);
    };
    const std::uint32_t targets[] = {variationEnd(150), variationEnd(160)};
    form.Button4Click();
    int turn = 0;
    for (auto _ : state) {
        const std::uint32_t target = targets[turn++ % 2];

        form.TreePanel1->OnNodeClicked(target);
        form.repaint();
        if (form.Game1.Node != target)
            state.SkipWithError("the click did not reach its node");
    }
}
BENCHMARK(ClickInTreePanel)->Unit(benchmark::kMillisecond);

// A move in review that starts a new variation: the node added, the tree laid out again, the
// window painted; the variation is taken away again untimed.
void NewVariationInReview(benchmark::State& state)
{
    TCommentaryWindow window;
    TForm1& form = window.Form;
    form.Button4Click();
    form.Go1->ReviewStep(149);
    const std::uint32_t at = form.Game1.Node;
    for (auto _ : state) {
        if (!form.Go1->ReviewPlayAt(18, 17) && form.Game1.Status != psPlaying)
            state.SkipWithError("the move was not played");
        form.repaint();
        state.PauseTiming();
        form.Game1.DeleteVariation(form.Game1.Node);
        if (form.Game1.Status == psPlaying)
            form.Go1->StartReview();
        form.Go1->ShowNode(at);
        state.ResumeTiming();
    }
}
BENCHMARK(NewVariationInReview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetToneSink(SilentTone);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
