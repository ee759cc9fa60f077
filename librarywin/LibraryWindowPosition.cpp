// The library window's position search: "按局面查找" in the menu and the tool bar, the search run
// on the worker with a progress dialog, and its answer in place of the grid.

#include "librarywin/LibraryModel.h"
#include "librarywin/LibraryWindow.h"
#include "librarywin/PositionSearchDialog.h"
#include "librarywin/PositionSearchPanel.h"
#include "ui/Prompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTimer>

#include <memory>

// Adds the result panel to the client layout, hidden until ShowPositionResult swaps it with
// Panel1. Both panel callbacks run through RunReported, as the drop handler does.
void TForm2::BuildPositionSearch(QLayout* client)
{
    PositionPanel = new TPositionSearchPanel(this);
    PositionPanel->hide();
    client->addWidget(PositionPanel);
    PositionPanel->OnShowAll = [this] { RunReported([this] { HidePositionResult(); }); };
    PositionPanel->OnOpenMatch = [this](const TPositionMatch& match) { RunReported([&] { OpenMatch(match); }); };
}

void TForm2::N30Click()
{
    if (!LibraryGuard())
        return;
    TPositionSearchDialog dialog(this);
    dialog.SwapColours->setChecked(SwapColoursChosen);
    if (Prompt().ShowModal(dialog) != QDialog::Accepted)
        return;
    // The swap choice is kept only once the dialog is accepted, so cancelling leaves the earlier
    // choice for the next opening.
    SwapColoursChosen = dialog.SwapColours->isChecked();
    if (dialog.Choice() == TPositionSearchDialog::DrawOnBoard) {
        // A drawn region is not known yet, so no search starts here: the flag is set and the
        // window closes.
        WantsBoardRegion = true;
        close();
        return;
    }
    RunPositionSearch(TPositionSearchDialog::RegionOf(dialog.Choice()), SwapColoursChosen);
}

void TForm2::SearchWhenShown(const TPatternRegion& region, bool swapColours)
{
    // A zero timer runs the search only after control returns to the event loop. Region and
    // swapColours are captured by value because the caller's arguments may be gone by then, and
    // having this as context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this,
                       [this, region, swapColours] { RunReported([&] { RunPositionSearch(region, swapColours); }); });
}

void TForm2::RunPositionSearch(const TPatternRegion& region, bool swapColours)
{
    if (!LibraryGuard() || !BoardPosition)
        return;
    TPositionPattern pattern;
    pattern.Board = BoardPosition();
    // Without a size callback the board counts as PatternBoardSize and so passes the check below.
    pattern.BoardSize = BoardPositionSize ? BoardPositionSize() : PatternBoardSize;
    // The search's board and symmetries are those of 19x19: a smaller board's position is not
    // looked for rather than looked for on the wrong edges.
    if (pattern.BoardSize != PatternBoardSize) {
        Prompt().MessageBox(this, tr("按局面查找只能查找19路棋盘的局面：棋盘上是%1路的棋局。").arg(pattern.BoardSize),
                            tr(Caption), TPromptIcon::Information, TPromptButtons::Ok);
        return;
    }
    pattern.Region = region;
    pattern.SwapColours = swapColours;

    // The catalogue (read from the table) and the search both run on the worker, which has the
    // store for the run; the search's own workers only read the move file, through a descriptor
    // of their own.
    const std::vector<std::int32_t> shown = DataSource1->ShownRecNos();
    // The catalogue is reused only for the same rows in the same order and the same move file.
    // Searching a second region over the same 500 rows skips the reading; narrowing the grid to
    // 200 rows brings it back.
    const bool readCatalogue =
        !FPositionSearchKept || FSearchedRows != shown || FPositionSearch.MoveFileName != TarvelDbf1.MoveFilePath();
    if (readCatalogue)
        FPositionSearchKept = false;
    struct TFound {
        std::vector<TPositionMatch> Matches;
        std::int64_t CatalogueUnreadable = 0;
    };
    // Shared by the two callbacks: the first fills it during the run, the second takes the matches
    // after this method may have returned.
    auto found = std::make_shared<TFound>();
    StartWork(
        tr("按局面查找"), tr("正在查找局面……"), static_cast<std::int64_t>(shown.size()),
        [this, shown, readCatalogue, pattern, found](TLongRun::TStep& step) {
            if (readCatalogue) {
                FPositionSearch.ReadCatalogue(TarvelDbf1, shown);
                found->CatalogueUnreadable = FPositionSearch.Unreadable;
            }
            found->Matches = FPositionSearch.Run(pattern, 0, [&](std::int64_t done) { return step(done); });
        },
        [this, shown, readCatalogue, region, found](const TLongRun::TEnd& end) {
            // A cancelled run still keeps its catalogue, because cancelling acts through the step
            // calls of Run, which starts after the reading has finished. The unreadable count is
            // saved with it, so later searches that skip the reading can still report it.
            if (readCatalogue && !end.Error) {
                FSearchedRows = shown;
                FCatalogueUnreadable = found->CatalogueUnreadable;
                FPositionSearchKept = true;
            }
            if (end.Error)
                std::rethrow_exception(end.Error);
            ShowPositionResult(region, std::move(found->Matches), end.Cancelled);
        });
}

void TForm2::ShowPositionResult(const TPatternRegion& region, std::vector<TPositionMatch> matches, bool stopped)
{
    const std::int64_t unreadableRows = FCatalogueUnreadable;
    const TPositionSearch& search = FPositionSearch;
    // The continuations and the count must be taken before matches is moved into the panel, which
    // leaves the vector without its content.
    const std::vector<TContinuation> next = ContinuationTable(matches, region);
    const std::size_t found = matches.size();
    PositionPanel->ShowResult(&TarvelDbf1.Table, std::move(matches), next, stopped);
    Panel1->hide();
    PositionPanel->show();
    // Adds the count saved from the catalogue to the one the search holds now: 3 and 2 are shown
    // as 5.
    const std::int64_t unreadable = unreadableRows + search.Unreadable;
    const QString status = unreadable > 0 ? tr("局面查找：%1 局（%2 局无法读取）").arg(found).arg(unreadable)
                                          : tr("局面查找：%1 局").arg(found);
    if (PositionStatus == nullptr) {
        PositionStatus = new QLabel(StatusBar1);
        PositionStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addPermanentWidget(PositionStatus);
    }
    PositionStatus->setText(status);
    PositionStatus->show();
    if (OnContinuations)
        OnContinuations(next);
}

void TForm2::HidePositionResult()
{
    // Returning early when no result is on show keeps OnContinuations from being called with an
    // empty list for nothing.
    if (PositionPanel == nullptr || PositionPanel->isHidden())
        return;
    PositionPanel->hide();
    PositionPanel->Clear();
    if (PositionStatus != nullptr)
        PositionStatus->hide();
    if (TarvelDbf1.IsOpen)
        Panel1->show();
    if (OnContinuations)
        OnContinuations({});
}

void TForm2::ForgetPositionSearch()
{
    FPositionSearchKept = false;
    // FCatalogueUnreadable may keep its old value, since the cleared flag forces a new reading
    // that overwrites it when it succeeds.
    FPositionSearch = TPositionSearch();
    FSearchedRows.clear();
}

void TForm2::OpenMatch(const TPositionMatch& match)
{
    TDbfTable& table = TarvelDbf1.Table;
    // The record number dates from the search, so it is checked against the table as it is now,
    // and again after SetRecNo to be sure the cursor reached that very row. Otherwise another game
    // would be chosen.
    if (!TarvelDbf1.IsOpen || match.RecNo > table.RecordCount())
        return;
    table.SetRecNo(match.RecNo);
    if (!table.HasRow() || table.RecNo() != match.RecNo)
        return;
    ChooseCurrentGame(match.Move);
}
