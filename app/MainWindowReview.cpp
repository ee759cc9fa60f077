// The main window's side of the engine's analysis and review (TReviewWindow): what it is given
// of the game, and what it does with what the engine says.

#include "app/MainWindow.h"
#include "app/ReviewWindow.h"
#include "play/GameReview.h"
#include "record/SgfReader.h"
#include "ui/Prompt.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"

#include <QCheckBox>

#include <cmath>

// The window is built on the first call and reused afterwards. Its callbacks capture only the form
// and read Game1 when they run, so they follow whatever game and line are current then, not those
// of the first call.
TReviewWindow* TForm1::ShowReviewWindow()
{
    if (ReviewWindow1 == nullptr) {
        ReviewWindow1 = new TReviewWindow(this);
        ReviewWindow1->LineRecord = [this] { return SgfLineRecord(Game1.Sgf, Game1.Line); };
        ReviewWindow1->OnReviewed = [this](const std::vector<TPositionReview>& positions,
                                           const std::vector<TMoveJudgement>& moves, const std::string& engine) {
            RunReported([&] {
                // The order matters: the results go into the tree first, then the change is
                // announced, and ShowReviewedLine comes last because it reads the leads back out
                // of Game1.Sgf.
                KeepReview(Game1.Sgf, Game1.Line, positions, moves, engine);
                Game1.MarkModified();
                if (Game1.OnChange)
                    Game1.OnChange(TGameChange::Tree);
                ShowReviewedLine();
            });
        };
        ReviewWindow1->OnHints = [this](const std::vector<TMoveHint>& hints) {
            // The best moves of the position shown, ranked, each with its value under its rank.
            std::vector<TBoardOverlay::TLabel> labels;
            // The rank rises only for moves that get a label, so a pass leaves no gap: pass, D4,
            // Q16 are labelled with 1 on D4 and 2 on Q16.
            int rank = 0;
            for (const TMoveHint& hint : hints)
                if (!hint.Move.IsPass())
                    labels.push_back(
                        {hint.Move.Column, hint.Move.Row,
                         QStringLiteral("%1\n%2").arg(++rank).arg(QString::fromStdString(SignedPoints(hint.Value)))});
            // An empty list still goes through when an overlay exists, since that is how old
            // labels are wiped; with no overlay there is nothing to wipe.
            if (!labels.empty() || Overlay1 != nullptr)
                BoardOverlay()->SetLabels(std::move(labels));
        };
        ReviewWindow1->OnTerritory = [this](const std::vector<double>& owners) {
            // A point the engine is fairly sure of, in its owner's colour (the map says -1 for
            // black's, 1 for white's).
            std::vector<TBoardOverlay::TShade> shades;
            const int size = Game1.Rules.Size;
            for (int row = 0; row < size; ++row)
                for (int column = 0; column < size; ++column) {
                    // The map has a stride of 19 whatever the board's size: row 2, column 3 is
                    // entry 41. Entries past its end count as 0, so an empty map gives no shades
                    // and clears the old ones.
                    const auto at = static_cast<std::size_t>(row * 19 + column);
                    const double owner = at < owners.size() ? owners[at] : 0;
                    if (std::abs(owner) >= 0.2)
                        shades.push_back({column, row, owner < 0 ? 1 : 2, std::abs(owner)});
                }
            if (!shades.empty() || Overlay1 != nullptr)
                BoardOverlay()->SetShades(std::move(shades));
        };
        ReviewWindow1->OnGoToMove = [this](int move) {
            RunReported([&] {
                // A game still being played must turn to review before another move can be shown;
                // if StartReview refuses, the board stays as it is.
                if (Game1.Status == psPlaying && !Go1->StartReview())
                    return;
                ReviewTo(move);
            });
        };
        // Placed at the main window's top right corner on creation only, so a later call leaves
        // the window where the user has moved it.
        ReviewWindow1->move(mapToGlobal(QPoint(width(), 0)));
    }
    ShowReviewedLine();
    ReviewWindow1->show();
    ReviewWindow1->raise();
    return ReviewWindow1;
}

void TForm1::ShowReviewedLine()
{
    if (ReviewWindow1 != nullptr)
        ReviewWindow1->ShowLine(ReviewedLeads(Game1.Sgf, Game1.Line), Game1.Record.MoveCount);
}

void TForm1::ReviewPositionShown()
{
    if (ReviewWindow1 == nullptr)
        return;
    // PositionShown drops the question about the previous position and, with analysis on, asks
    // about this one; the graph's current move follows after it.
    ReviewWindow1->PositionShown(Game1.Record);
    ShowReviewedLine();
}

void TForm1::ToggleAnalysis()
{
    TReviewWindow* window = ShowReviewWindow();
    window->AnalyseBox->toggle();
    // AnalyseToggled acts only when the box goes off, so switching on from here has to send the
    // position itself.
    if (window->AnalyseBox->isChecked())
        window->PositionShown(Game1.Record);
}
