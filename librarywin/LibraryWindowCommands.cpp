/*
 * Carries out the window's commands: a handler checks that its command may act now, asks the user
 * for a name, a text or a confirmation where it needs one, and only then changes anything. Quick
 * changes such as deleting, sorting, searching or editing run at once on the window's thread.
 * Imports and exports go through StartWork, which freezes the grid, gives the store to the worker
 * and brings the grid back up to date before the closing step runs. What such a run needs is
 * gathered beforehand and captured by value or by shared pointer, because the handler has returned
 * long before the run ends. A failure on the worker comes back as end.Error and is thrown again in
 * the closing step, so it is reported like any other.
 */
#include "library/FieldText.h"
#include "library/GameSearch.h"
#include "librarywin/FilterDialog.h"
#include "librarywin/LibraryModel.h"
#include "librarywin/LibraryWindow.h"
#include "record/Errors.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>

// The library window's commands: create, open and close a library, import and export, edit,
// open, delete, filter, search and sort the games, and store a game from the main window.

namespace {

// The file dialogs' filters, translated where they are shown.
const char* const LibraryFilter = QT_TRANSLATE_NOOP("TForm2", "棋谱数据库(*.dbf)|*.dbf|所有文件(*.*)|*.*");
const char* const RecordFilter = QT_TRANSLATE_NOOP("TForm2", "棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*");

// The wait cursor over a long change of the list, taken down however the change ends.
class TWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why
    // copying is deleted: a copy would restore a second time and take down someone else's cursor.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// name, with ".dbf" appended unless its extension is ".dbf" in any case.
QString LibraryName(const QString& name)
{
    return WithExtension(name, QStringLiteral(".dbf"));
}

// name, with ".sgf" appended unless its extension is ".sgf" or ".mgt" in any case.
QString RecordName(const QString& name)
{
    return ExtensionOf(name).compare(QLatin1String(".mgt"), Qt::CaseInsensitive) == 0
               ? name
               : WithExtension(name, QStringLiteral(".sgf"));
}

}  // namespace

void TForm2::N2Click()
{
    // Checks the button panel rather than the store, so the menu item and the button obey the same
    // condition.
    if (!Panel4->isEnabled())
        return;
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, tr("创建新棋谱库"), tr(LibraryFilter));
    if (chosen.isEmpty())
        return;
    // Closed only once a name has been chosen, so a cancelled dialog leaves everything as it was.
    if (TarvelDbf1.IsOpen)
        CloseStore();
    // The extension is added after the dialog, so the file created can differ from the one picked:
    // "games" becomes "games.dbf".
    const QString name = LibraryName(chosen);
    TDbfTable* table = TarvelDbf1.CreateLibrary(LocalName(name));
    ShowLibrary(table, name);
}

void TForm2::N9Click()
{
    if (!Panel4->isEnabled())
        return;
    const QString name = Prompt().OpenFileName(this, tr("打开棋谱库"), tr(LibraryFilter));
    if (name.isEmpty())
        return;
    // OpenLibrary gives null for a missing file; the pointer is passed on untested because
    // ShowLibrary then shows the open layout with an empty grid.
    TDbfTable* table = TarvelDbf1.OpenLibrary(LocalName(name));
    ShowLibrary(table, name);
}

void TForm2::N10Click()
{
    // Tests the layout, not the store, so the open layout left by a missing file can be closed
    // too. isHidden looks only at the panel's own state; isVisible would also be false whenever
    // the whole window is not on screen.
    if (Panel1->isHidden())
        return;
    ClosedLayout();
    CloseStore();
}

void TForm2::SGFMGT1Click()
{
    if (!LibraryGuard())
        return;
    const QStringList names = Prompt().OpenFileNames(this, tr("导入棋谱文件(*.sgf;*.mgt)"), tr(RecordFilter));
    if (names.isEmpty())
        return;
    ImportFiles(names);
}

void TForm2::ImportFiles(const QStringList& names)
{
    // Converted here and captured by value below, since the job outlives this call.
    std::vector<std::string> files;
    for (const QString& name : names)
        files.push_back(LocalName(name));
    StartImport(tr("正在导入棋谱文件..."), static_cast<std::int64_t>(files.size()),
                [this, files](TLongRun::TStep& step) {
                    // The first file that fails ends the import, its failure the one to report.
                    std::int64_t done = 0;
                    // The callback is called with a null failure for a file that went well. Its
                    // return value says whether to go on, so passing on the answer of step makes a
                    // cancel stop the import after the current file.
                    TarvelDbf1.ImportFiles(files, [&](std::size_t, const std::exception_ptr& failure) {
                        if (failure)
                            std::rethrow_exception(failure);
                        // Flushed along the way, before the progress is counted, so a long import
                        // does not leave all its writing to the final Flush.
                        TarvelDbf1.FlushWhenDue();
                        return step(++done);
                    });
                });
}

void TForm2::StartWork(const QString& title, const QString& label, std::int64_t total,
                       std::function<void(TLongRun::TStep&)> job, std::function<void(const TLongRun::TEnd&)> then)
{
    // Only one run can have the store; a second request is dropped without a word and neither its
    // job nor its closing step runs.
    if (Working())
        return;
    // The rows on screen stay drawn, from memory, while the worker has the table: as many rows as
    // the viewport can show, never more, also when the grid is hidden.
    const int top = std::max(0, DBGrid1->rowAt(0));
    // The lower bounds matter: rowAt gives -1 over an empty grid, and a row height of 0 would
    // divide by zero below.
    const int rowHeight = std::max(1, DBGrid1->verticalHeader()->defaultSectionSize());
    // With row 40 at the top, a viewport of 600 pixels and rows of 20, the bounds are 40 and 40 +
    // 30 + 1 = 71; the extra row covers one that is only partly visible.
    DataSource1->Freeze(top, top + DBGrid1->viewport()->height() / rowHeight + 1);
    // Both flags are set before Start, because the worker may raise table events as soon as it
    // runs.
    FBusy = true;
    FRowsWritten = false;
    LongRun1->Start(title, label, total, std::move(job), [this, then = std::move(then)](const TLongRun::TEnd& end) {
        FBusy = false;
        // A catalogue kept from before the run no longer matches the rows once some were written.
        if (FRowsWritten)
            ForgetPositionSearch();
        {
            // Thawing can move the grid's current row. FFollowing keeps that move from being taken
            // for the user's choice and passed back to the table.
            const QScopedValueRollback<bool> following(FFollowing, true);
            DataSource1->Thaw();
        }
        ShowStatus(TarvelDbf1.Table);
        FollowCursor();
        // The closing step comes last: it may show a message box or ask the model which rows are
        // shown, and both need the thawed, updated grid. RunReported catches what it throws.
        RunReported([&] { then(end); });
    });
}

void TForm2::StartImport(const QString& label, std::int64_t total, std::function<void(TLongRun::TStep&)> addGames,
                         std::function<void()> after)
{
    // Set on the store before the worker has it; the counts start from zero so that ReportImport
    // speaks of this import alone.
    TarvelDbf1.SkipDuplicates = true;
    TarvelDbf1.ImportCounts = {};
    // Taken before the run, as the number of the last existing row, deleted rows included. New
    // games are appended after it, so the closing step can find them by number.
    const std::int32_t rowsBefore = TarvelDbf1.Table.RecordCount();
    // Whether the pass that knows the library's games ran to its end: a cancel there imports nothing.
    auto known = std::make_shared<bool>(false);
    StartWork(
        tr(Caption), label, total,
        [this, known, addGames = std::move(addGames)](TLongRun::TStep& step) {
            // The games the library holds are read once, so that an import knows them.
            if (!TarvelDbf1.KnowGames([&](std::int32_t, std::int32_t) { return !step.Cancelled(); }))
                return;
            *known = true;
            try {
                addGames(step);
            } catch (...) {
                // The games before the failure are kept; the failure is the one to report.
                try {
                    // A second failure while flushing is swallowed on purpose; the bare throw
                    // below then passes on the first one, which tells the user what really went
                    // wrong.
                    TarvelDbf1.Flush();
                } catch (...) {
                }
                throw;
            }
            // Also reached after a cancel, since addGames then returns normally: the games
            // imported up to that point are kept.
            TarvelDbf1.Flush();
        },
        [this, known, rowsBefore, after = std::move(after)](const TLongRun::TEnd& end) {
            // Runs before the checks below, so that cleaning up, such as closing a source library,
            // also happens after a failure or a cancel.
            if (after)
                after();
            if (end.Error)
                std::rethrow_exception(end.Error);
            if (!*known)
                return;
            int hidden = 0;
            // With 120 rows before and 125 now, rows 121 to 125 are looked at. A skipped duplicate
            // added no row and so is not counted as hidden.
            for (std::int32_t recNo = rowsBefore + 1; recNo <= TarvelDbf1.Table.RecordCount(); ++recNo)
                if (TarvelDbf1.Table.PeekLive(recNo) && !DataSource1->Shows(recNo))
                    ++hidden;
            ReportImport(hidden);
        });
}

void TForm2::ReportImport(int hiddenImports)
{
    // English number format whatever the system's locale, so 12345 reads "12,345".
    const QLocale numbers(QLocale::English);
    // The library keeps the line of play: the games whose comments and variations it left out
    // are said with the number imported.
    const std::int32_t notKept = TarvelDbf1.ImportCounts.NotKept;
    QString text = notKept > 0 ? tr("导入 %1 局（%2 局的注释和变化未收入棋谱库），跳过重复 %3 局")
                                     .arg(numbers.toString(TarvelDbf1.ImportCounts.Imported), numbers.toString(notKept),
                                          numbers.toString(TarvelDbf1.ImportCounts.Duplicates))
                               : tr("导入 %1 局，跳过重复 %2 局")
                                     .arg(numbers.toString(TarvelDbf1.ImportCounts.Imported),
                                          numbers.toString(TarvelDbf1.ImportCounts.Duplicates));
    // This line and the ones after it are added only when their count is above zero, so an
    // ordinary import gives a single sentence.
    if (TarvelDbf1.ImportCounts.OtherBoards > 0)
        text += tr("\n跳过5路到19路以外棋盘或不是围棋的棋谱 %1 局")
                    .arg(numbers.toString(TarvelDbf1.ImportCounts.OtherBoards));
    if (TarvelDbf1.ImportCounts.TextsLost > 0)
        text +=
            tr("\n其中 %1 局含有无法识别的文字，已换成“?”").arg(numbers.toString(TarvelDbf1.ImportCounts.TextsLost));
    if (hiddenImports > 0)
        text += tr("\n其中 %1 局已存入棋谱库，但当前的过滤条件或查找使它们不在列表中显示。")
                    .arg(numbers.toString(hiddenImports));
    Prompt().MessageBox(this, text, tr(Caption), TPromptIcon::Information, TPromptButtons::Ok);
}

void TForm2::N7Click()
{
    if (!LibraryGuard())
        return;
    const QString name = Prompt().OpenFileName(this, tr("导入Tarvel棋谱库"), tr(LibraryFilter));
    if (name.isEmpty())
        return;
    // The library read from goes to the worker with the window's own.
    auto source = std::make_shared<TTarvelDbf>();
    // Null means that the file is missing. It is thrown here, before any run starts, and reaches
    // the caller of the command.
    if (source->OpenLibrary(LocalName(name)) == nullptr)
        throw TTarvelDbf::MissingFileError(LocalName(name));
    // The progress total is the number of games the loop below will visit.
    const auto total = static_cast<std::int64_t>(source->Table.VisibleRecNos().size());
    StartImport(
        tr("正在导入棋谱库..."), total,
        [this, source](TLongRun::TStep& step) {
            TDbfTable& from = source->Table;
            TGoInOut record;
            std::int64_t done = 0;
            for (from.First(); !from.Eof(); from.Next()) {
                // One record serves the whole loop, so it is emptied first lest something of the
                // previous game remain in it.
                record.Clear();
                source->ReadGame(record);
                // The value just read belongs to the source library's row. Set to -1, it marks the
                // game as one without a row in this library.
                record.LibraryStart = -1;
                TarvelDbf1.AddNewGame(record);
                TarvelDbf1.FlushWhenDue();
                // Counts games read, not games added, so duplicates move the progress on as well.
                if (!step(++done))
                    break;
            }
        },
        [source] { source->CloseLibrary(); });
}

void TForm2::N4Click()
{
    Prompt().MessageBox(
        this, tr("目前还没有收集到其它比较流行的棋谱文件。\n\r\n\r您如果有，可先将它EMail给我，我会尽快回复您！"),
        tr("导入其它棋谱文件"), TPromptIcon::None, TPromptButtons::Ok);
}

void TForm2::SGFMGT2Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    // While the grid is narrowed, the marked games play no part: the choice is between all shown
    // and all in the library. N15Click is the command that exports just the marked ones.
    const std::vector<std::int32_t> rows = GamesToExport(tr("导出SGF、MGT文件"), SelectedRecNos());
    if (rows.empty())
        return;
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, tr("导出棋谱文件(*.sgf;*.mgt)"), tr(RecordFilter));
    if (chosen.isEmpty())
        return;
    ExportRecordFiles(rows, RecordName(chosen));
}

void TForm2::N15Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    const std::vector<std::int32_t> rows = SelectedRecNos();
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, tr("导出棋谱文件(*.sgf;*.mgt)"), tr(RecordFilter));
    if (chosen.isEmpty())
        return;
    ExportRecordFiles(rows, RecordName(chosen));
}

void TForm2::ExportRecordFiles(const std::vector<std::int32_t>& rows, const QString& name)
{
    // One game keeps the name it was given; several are numbered before the extension.
    const QString extension = ExtensionOf(name);
    // The extension includes its dot. For three games and the name "final.sgf" the stem is "final"
    // and the files are "final-1.sgf", "final-2.sgf" and "final-3.sgf".
    const QString stem = name.left(name.size() - extension.size());
    std::vector<std::string> files;
    for (std::size_t k = 0; k < rows.size(); ++k)
        files.push_back(
            LocalName(rows.size() == 1 ? name : stem + QLatin1Char('-') + QString::number(k + 1) + extension));
    // Shared between the job, which counts, and the closing step, which reads the count once the
    // job has ended.
    auto written = std::make_shared<int>(0);
    StartWork(
        tr(Caption), tr("正在导出棋谱文件..."), static_cast<std::int64_t>(rows.size()),
        [this, rows, files, written](TLongRun::TStep& step) {
            TGoInOut record;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                record.Clear();
                TarvelDbf1.ReadGameAt(rows[k], record);
                record.SaveSgfFile(files[k]);
                // Counted after the file is saved, so after a cancel the number told is that of
                // the files really written.
                if (!step(++*written))
                    break;
            }
        },
        [this, written](const TLongRun::TEnd& end) {
            if (end.Error)
                std::rethrow_exception(end.Error);
            TellExported(*written);
        });
}

std::vector<std::int32_t> TForm2::GamesToExport(const QString& caption, const std::vector<std::int32_t>& fallback)
{
    if (!ViewNarrowed())
        return fallback;
    const QLocale numbers(QLocale::English);
    const QString question =
        tr("列表中只显示了 %1 局棋谱（共 %2 局）。\n\n"
           "“是”：导出显示的 %1 局\n“否”：导出全部 %2 局")
            .arg(numbers.toString(DataSource1->rowCount()), numbers.toString(TarvelDbf1.Table.LiveRecordCount()));
    const int answer = Prompt().MessageBox(this, question, caption, TPromptIcon::Question, TPromptButtons::YesNoCancel);
    if (answer == IdYes)
        return DataSource1->ShownRecNos();
    if (answer == IdNo)
        return AllLiveRecNos();
    // Empty stands for a cancel. Choosing the shown games while none is shown gives an empty list
    // too, and callers stop in both cases.
    return {};
}

std::vector<std::int32_t> TForm2::AllLiveRecNos()
{
    TDbfTable& table = TarvelDbf1.Table;
    std::vector<std::int32_t> rows;
    // Row numbers start at 1 and deleted rows keep theirs: with five rows and the third deleted,
    // the result is 1, 2, 4, 5. The order is that of the table, not of the grid's sorting, and
    // filter and search are ignored.
    for (std::int32_t recNo = 1; recNo <= table.RecordCount(); ++recNo)
        if (table.PeekLive(recNo))
            rows.push_back(recNo);
    return rows;
}

void TForm2::TellExported(int games)
{
    // The count passed to tr only selects the plural form; the number shown is put in by arg, with
    // its thousands separators.
    Prompt().MessageBox(this, tr("已导出 %1 局棋谱。", nullptr, games).arg(QLocale(QLocale::English).toString(games)),
                        tr(Caption), TPromptIcon::Information, TPromptButtons::Ok);
}

void TForm2::N17Click()
{
    if (!RowGuard())
        return;
    const std::vector<std::int32_t> rows = GamesToExport(tr("导出Tarvel棋谱库"), DataSource1->ShownRecNos());
    // An empty list stops the export only in a narrowed view. An unnarrowed library without games
    // goes on and gives an empty library.
    if (rows.empty() && ViewNarrowed())
        return;
    const QString chosen = Prompt().SaveFileNameUnconfirmed(this, tr("导出Tarvel棋谱库"), tr(LibraryFilter));
    if (chosen.isEmpty())
        return;
    auto target = std::make_shared<TTarvelDbf>();
    // Borrowed from the window's own table, so that creating over an existing file asks the same
    // question.
    target->Table.OnConfirmOverwrite = TarvelDbf1.Table.OnConfirmOverwrite;
    target->CreateLibrary(LocalName(LibraryName(chosen)));
    // Anything but 1 means that no new library was made, so there is nothing to export into.
    if (target->Table.Created != 1)
        return;
    // Needed for the creation only; cleared, it cannot be called from the worker, where no dialog
    // may be shown.
    target->Table.OnConfirmOverwrite = nullptr;
    auto written = std::make_shared<int>(0);
    StartWork(
        tr(Caption), tr("正在导出棋谱库..."), static_cast<std::int64_t>(rows.size()),
        [this, rows, target, written](TLongRun::TStep& step) {
            TGoInOut record;
            for (const std::int32_t recNo : rows) {
                record.Clear();
                TarvelDbf1.ReadGameAt(recNo, record);
                // The row number from this library means nothing in the target; -1 makes the game
                // a new one there.
                record.LibraryStart = -1;
                target->AddGame(record);
                target->FlushWhenDue();
                if (!step(++*written))
                    break;
            }
            // Closed within the job, so that a failure while finishing the file is reported as a
            // failure of the export.
            target->CloseLibrary();
        },
        [this, target, written](const TLongRun::TEnd& end) {
            // After a normal run the library is closed already; this call serves a run that threw
            // before reaching its own close, and so must come before the rethrow.
            target->CloseLibrary();
            if (end.Error)
                std::rethrow_exception(end.Error);
            TellExported(*written);
        });
}

void TForm2::SpeedButton3Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    TGoInOut record;
    TarvelDbf1.ReadGame(record);
    if (SgfEdit1 && SgfEdit1(record)) {
        // StoreGame finds the row through the LibraryStart that ReadGame put in the record, so the
        // edit dialog must leave that field alone.
        TarvelDbf1.StoreGame(record);
        TarvelDbf1.Flush();
        // An edit can make the game fail the filter or search in force, and it would then vanish
        // from the list without explanation.
        TellIfHidden();
    }
}

void TForm2::DBGrid1DblClick()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    ChooseCurrentGame(-1);
}

void TForm2::ChooseCurrentGame(std::int32_t reviewMove)
{
    // Reads the row under the table's cursor without checking it; callers must have made sure that
    // there is one.
    TChosenGame chosen;
    TarvelDbf1.ReadGame(chosen.Record);
    chosen.ReviewMove = reviewMove;
    if (chosen.Record.MoveCount > 0)
        emit GameChosen(chosen);
    close();
}

void TForm2::N22Click()
{
    if (!RowGuard() || !HasCurrentGame())
        return;
    // Nothing in the window brings a deleted game back: ask first, once for all marked games.
    const std::vector<std::int32_t> rows = SelectedRecNos();
    TDbfTable& table = TarvelDbf1.Table;
    QString question;
    if (rows.size() == 1) {
        const auto name = [&](const char* field) {
            return Shown(Trimmed(table.PeekFieldText(rows[0], table.FieldIndex(field))));
        };
        question = tr("确实要删除这局棋谱吗？%1 对 %2").arg(name("BPLAYER"), name("WPLAYER"));
    } else {
        question = tr("确实要删除这 %1 局棋谱吗？", nullptr, static_cast<int>(rows.size())).arg(rows.size());
    }
    // Any answer but yes, closing the box included, deletes nothing.
    if (Prompt().MessageBox(this, question, tr(Caption), TPromptIcon::Question, TPromptButtons::YesNo) != IdYes)
        return;
    // Marking rows deleted is quick: no worker, the grid follows row by row.
    const TWaitCursor wait;
    // The numbers were collected before the first deletion and stay valid throughout, because
    // deleting marks a row and does not renumber the others.
    for (const std::int32_t recNo : rows) {
        table.SetRecNo(recNo);
        // The move may end on another row or on none. Comparing the number keeps a different game
        // from being deleted.
        if (table.HasRow() && table.RecNo() == recNo)
            TarvelDbf1.DeleteGame();
    }
}

std::vector<std::int32_t> TForm2::SelectedRecNos() const
{
    std::vector<int> gridRows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        gridRows.push_back(index.row());
    // Qt promises no order for the selected rows. Sorting by grid row, before the row numbers are
    // looked up, gives the order the user sees: grid rows 7 and 2 holding records 15 and 40 give
    // 40, 15.
    std::sort(gridRows.begin(), gridRows.end());
    std::vector<std::int32_t> rows;
    for (const int row : gridRows)
        if (const std::int32_t recNo = DataSource1->RecNoAt(row); recNo > 0)
            rows.push_back(recNo);
    // Used only when nothing is marked; a number of 0 or less means that the grid has no current
    // game, and the result may then be empty.
    const std::int32_t current = DataSource1->RecNoAt(DataSource1->CurrentRow());
    if (rows.empty() && current > 0)
        rows.push_back(current);
    return rows;
}

void TForm2::N19Click()
{
    if (!RowGuard())
        return;
    // Frees a dialog made for this one use on every way out; a SearchForm that was set belongs to
    // someone else and is only borrowed.
    std::unique_ptr<TInputForm> own;
    TInputForm* form = SearchForm;
    if (form == nullptr) {
        own = std::make_unique<TInputForm>(this);
        form = own.get();
    }
    form->setWindowTitle(tr("模糊查找"));
    form->Label1->setText(tr("输入查找的词（用空格分开）："));
    // Starts from the search in force, so that it can be refined; clearing is offered only when
    // there is one.
    form->SetText(DataSource1->Search().Text());
    form->OfferClear(!DataSource1->Search().Empty());
    if (Prompt().ShowModal(*form) != QDialog::Accepted)
        return;
    {
        const TWaitCursor wait;
        // Narrowing the list shifts the grid's rows, which must not move the table's cursor. The
        // block ends before GridRowChosen below, whose move is meant to reach the table.
        const QScopedValueRollback<bool> following(FFollowing, true);
        DataSource1->SetSearch(TGameSearch(form->InputText));
    }
    // The cursor goes to the first game found when the search hides the one it was on.
    if (DataSource1->CurrentRow() < 0 && DataSource1->rowCount() > 0)
        GridRowChosen(0);
    ShowStatus(TarvelDbf1.Table);
    FollowCursor();
}

void TForm2::DBGrid1TitleClick(int column)
{
    if (DataSource1->Table() == nullptr)
        return;
    // A first click on a column sorts ascending, a second descending, a third ascending again;
    // another column always begins ascending.
    const bool descending = DataSource1->SortColumn() == column && !DataSource1->SortDescending();
    {
        const TWaitCursor wait;
        const QScopedValueRollback<bool> following(FFollowing, true);
        DataSource1->SortBy(column, descending);
    }
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The cursor stays on its game, wherever the sort put it.
    FollowCursor();
}

void TForm2::TellIfHidden()
{
    // A current row of 0 or more means that the grid shows the game under the cursor. The test
    // therefore only makes sense while the cursor is still on the game just stored.
    if (DataSource1->Table() == nullptr || !TarvelDbf1.Table.HasRow() || DataSource1->CurrentRow() >= 0)
        return;
    Prompt().MessageBox(this, tr("棋谱已存入棋谱库，但当前的过滤条件或查找使它不在列表中显示。"), tr(Caption),
                        TPromptIcon::Information, TPromptButtons::Ok);
}

void TForm2::N21Click()
{
    if (!RowGuard())
        return;
    TDbfTable& table = TarvelDbf1.Table;
    std::unique_ptr<TInputForm> own;
    TInputForm* form = InputForm;
    if (form == nullptr) {
        own = std::make_unique<TInputForm>(this);
        form = own.get();
    }
    form->SetText(table.Filter);
    // A filter text that is kept but switched off does not count as one to clear.
    form->OfferClear(table.Filtered && !table.Filter.empty());
    Prompt().ShowModal(*form);
    table.Filter = form->InputText;
    table.Filtered = true;
    FFollowing = true;
    // The model works out its rows anew under FFollowing, so the shifting grid does not move the
    // table's cursor, and only then is the table refreshed.
    DataSource1->NoteRowsChanged();
    FFollowing = false;
    table.Refresh();
}

void TForm2::StoreRecord(TGoInOut& record)
{
    StoreRecordInItsRow(record);
    // On the disk before the window says it is stored.
    TarvelDbf1.Flush();
}

void TForm2::StoreRecordInItsRow(TGoInOut& record)
{
    // The store finds the record's own row by its START, also when the filter hides it.
    if (record.LibraryStart == -1)
        TarvelDbf1.AddGame(record);
    else
        TarvelDbf1.StoreGame(record);
    TellIfHidden();
}

void TForm2::N6Click()
{
    // The store is not closed here, so the library is still open at the next visit.
    close();
}
