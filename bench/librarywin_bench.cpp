// The library window on large libraries: opening one and drawing its grid, jumping to the last
// row, importing a folder of files through the window (on its worker, the window waiting for the
// end) against the store's own import loop, and how the window answers while 100,000 files are
// imported. On the offscreen platform, with real files.

#include "bench/BenchSupport.h"
#include "librarywin/LibraryModel.h"
#include "librarywin/LibraryWindow.h"
#include "record/GoInOut.h"
#include "tests/support/PrivateSettings.h"
#include "ui/LongRun.h"
#include "ui/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ImportFiles = 1000;

// Game number of the window's collection: 200 moves.
TGoInOut MakeGame(int number)
{
    std::mt19937 random(static_cast<unsigned>(number));
    return GeneratedGame(random, number, 200);
}

TempFolder& Folder()
{
    static TempFolder folder{"tarvel-librarywin-bench"};
    return folder;
}

// A closed library of rows games, made once per size.
const std::string& LibraryOf(int rows)
{
    static std::map<int, std::string> made;
    auto found = made.find(rows);
    if (found != made.end())
        return found->second;
    const std::string name = Folder() / ("rows" + std::to_string(rows) + ".dbf");
    TTarvelDbf store;
    if (store.CreateLibrary(name) == nullptr)
        throw std::runtime_error("cannot create the benchmark library");
    const TGoInOut plain = MakeGame(1);
    TGoInOut game;
    for (int i = 0; i < rows; ++i) {
        game.Assign(plain);
        game.GameName = "\xb5\xda" + std::to_string(i) + "\xbe\xd6";
        game.LibraryStart = -1;
        game.LibraryFile.clear();
        store.AddGame(game);
    }
    store.CloseLibrary();
    return made.emplace(rows, name).first->second;
}

// Answers the window's file dialogs with prepared names and every question with Yes.
class TBenchPrompt final : public TPrompt {
public:
    QStringList Names;

    int MessageBox(QWidget*, const QString&, const QString&, TPromptIcon, TPromptButtons) override { return IdYes; }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return Names.value(0); }
    QStringList OpenFileNames(QWidget*, const QString&, const QString&) override { return Names; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return Names.value(0); }
    int ShowModal(QDialog&) override { return 0; }
};

// Opening a library in the window and drawing the grid's first screen, on 1,000 and on 100,000
// rows: the rows are fetched as they are drawn, so the larger library costs only its one pass
// over the file for the list of shown rows.
void BM_OpenAndDrawGrid(benchmark::State& state)
{
    const std::string& library = LibraryOf(static_cast<int>(state.range(0)));
    TBenchPrompt prompt;
    TPrompt* saved = SetPrompt(&prompt);
    prompt.Names = {QString::fromStdString(library)};
    TForm2 form;
    form.resize(570, 368);
    for (auto _ : state) {
        form.N9Click();
        benchmark::DoNotOptimize(form.DBGrid1->grab());
        form.N10Click();
    }
    SetPrompt(saved);
    state.SetLabel(std::to_string(state.range(0)) + " rows");
}
BENCHMARK(BM_OpenAndDrawGrid)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cursor between the first and the last of 100,000 rows, the grid following and redrawn.
void BM_JumpFirstToLast(benchmark::State& state)
{
    const std::string& library = LibraryOf(100000);
    TBenchPrompt prompt;
    TPrompt* saved = SetPrompt(&prompt);
    prompt.Names = {QString::fromStdString(library)};
    TForm2 form;
    form.resize(570, 368);
    form.N9Click();
    TDbfTable& table = form.TarvelDbf1.Table;
    bool last = false;
    for (auto _ : state) {
        table.SetRecNo(last ? 1 : table.RecordCount());
        last = !last;
        benchmark::DoNotOptimize(form.DBGrid1->grab());
    }
    form.N10Click();
    SetPrompt(saved);
}
BENCHMARK(BM_JumpFirstToLast)->Unit(benchmark::kMillisecond)->UseRealTime();

struct FileCorpus {
    FileCorpus()
    {
        for (int i = 0; i < ImportFiles; ++i) {
            const std::string name = Folder() / ("game" + std::to_string(i) + ".sgf");
            std::ofstream(name, std::ios::binary) << MakeGame(i).SgfText();
            Names << QString::fromStdString(name);
        }
    }
    QStringList Names;
};

FileCorpus& Corpus()
{
    static FileCorpus corpus;
    return corpus;
}

// 1,000 files through the window's import (on the worker, progress dialog, the grid brought up to
// date at the end) and through the store alone: the window's share of the time is the difference.
void BM_ImportFiles(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    FileCorpus& corpus = Corpus();
    const std::string library = Folder() / "import.dbf";
    TBenchPrompt prompt;
    TPrompt* saved = SetPrompt(&prompt);
    prompt.Names = corpus.Names;
    TForm2 form;
    form.resize(570, 368);
    form.show();
    TTarvelDbf alone;
    TTarvelDbf& store = window ? form.TarvelDbf1 : alone;
    store.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
    for (auto _ : state) {
        store.CreateLibrary(library);
        if (window) {
            form.DataSource1->SetTable(&store.Table);
            QEventLoop ended;
            QObject::connect(form.LongRun1, &TLongRun::Finished, &ended, &QEventLoop::quit);
            form.SGFMGT1Click();
            if (form.Working())
                ended.exec();
            form.DataSource1->SetTable(nullptr);
        } else {
            for (const QString& name : corpus.Names)
                store.ImportFile(name.toStdString());
        }
        store.CloseLibrary();
    }
    SetPrompt(saved);
    state.SetLabel(window ? "window" : "store alone");
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ImportFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 small files imported through the window: while the worker imports, a timer every 10 ms
// repaints the grid, and the longest gap between two ticks is what a user would feel; after
// half a second "取消" is pressed (the button answers at once), and the time until the run has
// ended is the file in hand, the flush of what was imported to the disk and the grid brought up
// to date.
void BM_WindowAnswersDuringALargeImport(benchmark::State& state)
{
    constexpr int Files = 100000;
    static const QStringList names = [] {
        QStringList made;
        const fs::path folder = Folder() / "many";
        fs::create_directories(folder);
        for (int i = 0; i < Files; ++i) {
            const std::string name = (folder / ("g" + std::to_string(i) + ".sgf")).string();
            std::ofstream(name, std::ios::binary)
                << "(;PB[B" << i << "]PW[W];B[" << char('a' + i % 19) << char('a' + i / 19 % 19) << "];W["
                << char('a' + i / 361 % 19) << char('a' + i / 6859 % 19) << "])";
            made << QString::fromStdString(name);
        }
        return made;
    }();
    TBenchPrompt prompt;
    TPrompt* saved = SetPrompt(&prompt);
    prompt.Names = names;
    TForm2 form;
    form.resize(570, 368);
    form.show();
    form.TarvelDbf1.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
    double longestGap = 0;
    double cancelAnswer = 0;
    qint64 imported = 0;
    for (auto _ : state) {
        form.TarvelDbf1.CreateLibrary(Folder() / "answers.dbf");
        form.DataSource1->SetTable(&form.TarvelDbf1.Table);
        QEventLoop ended;
        QObject::connect(form.LongRun1, &TLongRun::Finished, &ended, &QEventLoop::quit);
        QObject::connect(form.LongRun1, &TLongRun::Progress, &ended, [&](qint64 done, qint64) { imported = done; });
        QElapsedTimer sinceTick;
        QElapsedTimer sinceCancel;
        QTimer ticks;
        ticks.setInterval(10);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            form.DBGrid1->viewport()->repaint();
            sinceTick.restart();
        });
        QTimer::singleShot(500, [&] {
            sinceCancel.start();
            form.LongRun1->CancelButton()->click();
        });
        form.SGFMGT1Click();
        sinceTick.start();
        ticks.start();
        ended.exec();
        cancelAnswer = static_cast<double>(sinceCancel.nsecsElapsed()) / 1e6;
        ticks.stop();
        form.DataSource1->SetTable(nullptr);
        form.TarvelDbf1.CloseLibrary();
    }
    SetPrompt(saved);
    state.counters["longest_tick_gap_ms"] = longestGap;
    state.counters["cancel_to_end_ms"] = cancelAnswer;
    state.counters["files_imported_before_cancel"] = static_cast<double>(imported);
}
BENCHMARK(BM_WindowAnswersDuringALargeImport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its place and recent files in the settings: a benchmark's go to a folder
    // of its own, never the user's.
    UsePrivateSettings();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
