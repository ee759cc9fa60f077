/*
 * Shows a search result as two lists side by side, the matching games and the moves that followed,
 * under a caption and a button to return to all games. ShowResult fills both and Clear empties
 * both, while FFirstGames runs parallel to the continuation rows. The panel opens nothing itself:
 * double-clicks and the button call OnOpenMatch and OnShowAll, which the owner sets.
 */
#include "librarywin/PositionSearchPanel.h"

#include "librarywin/PositionResultModel.h"
#include "ui/FormStyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

TPositionSearchPanel::TPositionSearchPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 0);
    Caption = new QLabel(this);
    ShowAll = new QPushButton(tr("显示全部棋谱"), this);
    top->addWidget(Caption, 1);
    top->addWidget(ShowAll);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    GamesModel = new TPositionResultModel(this);
    Games = new QTableView(this);
    Games->setModel(GamesModel);
    Games->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Games->setSelectionBehavior(QAbstractItemView::SelectRows);
    Games->setSelectionMode(QAbstractItemView::SingleSelection);
    Games->setWordWrap(false);
    Games->verticalHeader()->hide();
    Games->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: a text height of 14 gives rows of 20 pixels.
    Games->verticalHeader()->setDefaultSectionSize(Games->fontMetrics().height() + 6);
    Games->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One width for each column of TPositionResultModel, in its order. The model has to be set
    // before this loop, since the header has no sections to resize without it.
    const int widths[] = {120, 66, 66, 70, 48};
    for (int k = 0; k < 5; ++k)
        Games->horizontalHeader()->resizeSection(k, widths[k]);
    body->addWidget(Games, 1);

    Continuations = new QTableWidget(0, 4, this);
    Continuations->setHorizontalHeaderLabels({tr("下一手"), tr("次数"), tr("黑胜"), tr("首局")});
    Continuations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Continuations->setSelectionMode(QAbstractItemView::NoSelection);
    Continuations->verticalHeader()->hide();
    Continuations->verticalHeader()->setDefaultSectionSize(Continuations->fontMetrics().height() + 6);
    const int tableWidths[] = {44, 36, 36, 40};
    for (int k = 0; k < 4; ++k)
        Continuations->horizontalHeader()->resizeSection(k, tableWidths[k]);
    Continuations->horizontalHeader()->setStretchLastSection(true);
    // The columns take 156 pixels of these 180; the other 24 leave room for the frame and a scroll
    // bar, and the stretched last column fills what they don't use.
    Continuations->setFixedWidth(44 + 36 + 36 + 40 + 24);
    body->addWidget(Continuations);
    layout->addLayout(body, 1);

    connect(Games, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && OnOpenMatch && index.row() < static_cast<int>(GamesModel->Matches().size()))
            OnOpenMatch(GamesModel->Matches()[static_cast<std::size_t>(index.row())]);
    });
    // A double-click on a continuation opens the first game that played it.
    connect(Continuations, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!OnOpenMatch || row < 0 || row >= static_cast<int>(FFirstGames.size()))
            return;
        // The row only knows a record number, but OnOpenMatch needs the whole match with its move,
        // so the game is looked up among the matches. If it isn't there, nothing opens.
        for (const TPositionMatch& m : GamesModel->Matches())
            if (m.RecNo == FFirstGames[static_cast<std::size_t>(row)]) {
                OnOpenMatch(m);
                return;
            }
    });
    connect(ShowAll, &QPushButton::clicked, this, [this] {
        if (OnShowAll)
            OnShowAll();
    });
}

void TPositionSearchPanel::ShowResult(TDbfTable* table, std::vector<TPositionMatch> matches,
                                      const std::vector<TContinuation>& next, bool stopped)
{
    // Counted before the move below empties the vector.
    const std::size_t found = matches.size();
    GamesModel->SetResult(table, std::move(matches));
    Caption->setText((stopped ? tr("局面查找：%1 局（已取消，仅为部分结果）") : tr("局面查找：%1 局")).arg(found));
    Continuations->setRowCount(static_cast<int>(next.size()));
    FFirstGames.clear();
    // Kept in the order of the rows, so the double-click handler can use a row number as index.
    for (const TContinuation& c : next)
        FFirstGames.push_back(c.FirstRecNo);
    for (std::size_t i = 0; i < next.size(); ++i) {
        const TContinuation& c = next[i];
        const int row = static_cast<int>(i);
        // A negative Point marks the row that stands for no single move, so it gets a general
        // label in place of c.Label.
        const QString cells[] = {c.Point < 0 ? tr("其他") : QString::fromStdString(c.Label), QString::number(c.Count),
                                 QString::number(c.BlackWins), QString::number(c.FirstRecNo)};
        for (int k = 0; k < 4; ++k) {
            auto* item = new QTableWidgetItem(cells[k]);
            item->setTextAlignment(k == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (k == 3)
                item->setToolTip(tr("第一个这样下的棋谱：第 %1 条记录（双击打开）").arg(c.FirstRecNo));
            // The table takes ownership of the item and deletes the one a previous result left in
            // that cell.
            Continuations->setItem(row, k, item);
        }
    }
}

void TPositionSearchPanel::Clear()
{
    // Also drops the model's table pointer, so after this the hidden panel no longer needs the
    // library to stay open.
    GamesModel->Clear();
    Continuations->setRowCount(0);
    FFirstGames.clear();
    Caption->clear();
}
