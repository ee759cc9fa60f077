// The library window's position search: "按局面查找" in the menu and the tool bar, the search run
// with a progress dialog, and its answer in place of the grid.

#include "librarywin/LibraryModel.h"
#include "librarywin/LibraryWindow.h"
#include "librarywin/PositionSearchDialog.h"
#include "librarywin/PositionSearchPanel.h"
#include "ui/LongRun.h"
#include "ui/Prompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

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
    SwapColoursChosen = dialog.SwapColours->isChecked();
    if (dialog.Choice() == TPositionSearchDialog::DrawOnBoard) {
        WantsBoardRegion = true;
        close();
        return;
    }
    RunPositionSearch(TPositionSearchDialog::RegionOf(dialog.Choice()), SwapColoursChosen);
}

void TForm2::SearchWhenShown(const TPatternRegion& region, bool swapColours)
{
    QTimer::singleShot(0, this,
                       [this, region, swapColours] { RunReported([&] { RunPositionSearch(region, swapColours); }); });
}

void TForm2::RunPositionSearch(const TPatternRegion& region, bool swapColours)
{
    if (!LibraryGuard() || !BoardPosition)
        return;
    TPositionPattern pattern;
    pattern.Board = BoardPosition();
    pattern.Region = region;
    pattern.SwapColours = swapColours;

    // The catalogue is read here, on the thread that owns the table; the workers only read the
    // move file, through a descriptor of their own.
    TPositionSearch& search = FPositionSearch;
    const std::vector<std::int32_t>& shown = DataSource1->ShownRecNos();
    if (!FPositionSearchKept || FSearchedRows != shown || search.MoveFileName != TarvelDbf1.MoveFilePath()) {
        FPositionSearchKept = false;
        search.ReadCatalogue(TarvelDbf1, shown);
        FSearchedRows = shown;
        FCatalogueUnreadable = search.Unreadable;
        FPositionSearchKept = true;
    }
    const std::int64_t unreadableRows = FCatalogueUnreadable;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> done{0};
    std::vector<TPositionMatch> matches;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    {
        TLongRun run(this, QStringLiteral("按局面查找"), QStringLiteral("正在查找局面……"),
                     static_cast<int>(search.Entries.size()), FBusy, [] {});
        std::thread worker([&] {
            try {
                matches = search.Run(pattern, 0, &stop, &done);
            } catch (...) {
                failure = std::current_exception();
            }
            finished = true;
        });
        while (!finished.load()) {
            if (!run.Step(static_cast<int>(done.load())))
                stop = true;
            QThread::msleep(5);
        }
        worker.join();
    }
    if (failure)
        std::rethrow_exception(failure);

    const std::vector<TContinuation> next = ContinuationTable(matches, region);
    const std::size_t found = matches.size();
    PositionPanel->ShowResult(&TarvelDbf1.Table, std::move(matches), next, stop.load());
    Panel1->hide();
    PositionPanel->show();
    QString status = QStringLiteral("局面查找：%1 局").arg(found);
    if (unreadableRows + search.Unreadable > 0)
        status += QStringLiteral("（%1 局无法读取）").arg(unreadableRows + search.Unreadable);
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
    FPositionSearch = TPositionSearch();
    FSearchedRows.clear();
}

void TForm2::OpenMatch(const TPositionMatch& match)
{
    TDbfTable& table = TarvelDbf1.Table;
    if (!TarvelDbf1.IsOpen || match.RecNo > table.RecordCount())
        return;
    table.SetRecNo(match.RecNo);
    if (!table.HasRow() || table.RecNo() != match.RecNo)
        return;
    HandOverRecord->Clear();
    TarvelDbf1.ReadGame(*HandOverRecord);
    if (HandOverRecord->MoveCount > 0) {
        *LibraryChoice = HandOverRecord->MoveCount;
        *ReviewMove = match.Move;
    }
    close();
}
