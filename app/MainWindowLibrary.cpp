#include "app/MainWindow.h"
#include "app/SgfEdit.h"
#include "librarywin/LibraryWindow.h"
#include "ui/Prompt.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"

#include <QPushButton>
#include <QWindow>

// The game library's side of the window: the buttons "棋谱库" and "存入棋谱库" and the game the
// library window hands over.

bool TForm1::LibraryOpen() const
{
    return Form2 != nullptr && Form2->TarvelDbf1.IsOpen;
}

void TForm1::ShowLibraryWindow()
{
    if (Form2 == nullptr)
        return;
    if (FHookedLibrary != Form2) {
        FHookedLibrary = Form2;
        // The chosen game arrives as a value, just before the window closes; it is loaded once
        // the window has closed.
        connect(Form2, &TForm2::GameChosen, this, [this](const TChosenGame& game) {
            HandOverRecord.Assign(game.Record);
            LibraryChoice = game.Record.MoveCount;
            LibraryReviewMove = game.ReviewMove;
        });
        connect(Form2, &QDialog::finished, this, [this] { RunReported([this] { LibraryWindowClosed(); }); });
        Form2->SgfEdit1 = [this](TGoInOut& record) { return SgfEdit1->Execute(record); };
        Form2->BoardPosition = [this] { return Game1.Rules.Board; };
        Form2->BoardPositionSize = [this] { return Game1.Rules.Size; };
        Form2->OnContinuations = [this](const std::vector<TContinuation>& table) { ShowContinuations(table); };
        Form2->OnLibraryChanged = [this] { Button18->setEnabled(LibraryOpen()); };
    }
    Button18->setEnabled(LibraryOpen());
    if (Form2->isVisible()) {
        Form2->raise();
        Form2->activateWindow();
        return;
    }
    // The library window stays above this one while it is shown, and leaves it usable: the board
    // can be set up for a position search meanwhile.
    Form2->winId();
    if (QWindow* window = Form2->windowHandle(); window != nullptr && windowHandle() != nullptr)
        window->setTransientParent(windowHandle());
    Form2->OfferLastLibrary();
    Form2->setModal(false);
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::StoreIntoLibrary(TGoInOut& record)
{
    Form2->StoreRecord(record);
}

void TForm1::Button18Click()
{
    if (!LibraryOpen())
        return;
    StoreIntoLibrary(Game1.Record);
    Game1.Record.Modified = false;
}

void TForm1::Button13Click()
{
    if (Form2 != nullptr && Form2->isVisible()) {
        ShowLibraryWindow();
        return;
    }
    LibraryChoice = -1;
    LibraryReviewMove = -1;
    if (Form2 != nullptr)
        Form2->WantsBoardRegion = false;
    if (Overlay1 != nullptr && Overlay1->Armed()) {
        Overlay1->SetArmed(false);
        SetStatusText(1, QString());
    }
    ShowLibraryWindow();
}

void TForm1::LibraryWindowClosed()
{
    if (LibraryChoice > 0 && CheckSave() == IdNo) {
        CurrentFileName.clear();
        Go1->NewGame();
        RefusedMoves.clear();
        Go1->LoadRecord(HandOverRecord);
        DisplayTitle();
        ReportRefusedMoves(tr("棋谱库中的这局棋"));
        // A game found by a position search opens at the move where it reached the position.
        // (StartReview shows the first move.)
        if (LibraryReviewMove >= 0 && Game1.Status == psPlaying && Go1->StartReview())
            Go1->ReviewStep(LibraryReviewMove - Game1.Record.MoveCount);
    }
    Button18->setEnabled(LibraryOpen());
    if (Form2 != nullptr && Form2->WantsBoardRegion)
        ArmBoardForRegion();
}

TBoardOverlay* TForm1::BoardOverlay()
{
    if (Overlay1 == nullptr) {
        Overlay1 = new TBoardOverlay(Go1, Go1->GridOrigin(), Go1->GridCell());
        Overlay1->show();
    }
    return Overlay1;
}

void TForm1::ArmBoardForRegion()
{
    TBoardOverlay* overlay = BoardOverlay();
    overlay->OnRegionChosen = [this](int col1, int row1, int col2, int row2) {
        RunReported([&] {
            SetStatusText(1, QString());
            if (Form2 == nullptr)
                return;
            Form2->SearchWhenShown(TPatternRegion{col1, row1, col2, row2}, Form2->SwapColoursChosen);
            Button13Click();
        });
    };
    overlay->OnArmCancelled = [this] { SetStatusText(1, QString()); };
    overlay->SetArmed(true);
    SetStatusText(1, tr("局面查找：请用右键在棋盘上拖出范围（Esc 取消）"));
}

void TForm1::ShowContinuations(const std::vector<TContinuation>& table)
{
    std::vector<TBoardOverlay::TLabel> labels;
    for (const TContinuation& c : table)
        if (c.Point >= 0)
            labels.push_back({c.Point / PatternBoardSize, c.Point % PatternBoardSize, QString::fromStdString(c.Label)});
    if (labels.empty() && Overlay1 == nullptr)
        return;
    BoardOverlay()->SetLabels(std::move(labels));
}
