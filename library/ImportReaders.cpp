#include "library/ImportReaders.h"

#include "record/SgfReader.h"

#include <algorithm>
#include <sched.h>
#include <sys/stat.h>

namespace {

// Games a file may hold ready for the taker: enough to keep it busy between two wake-ups.
constexpr std::size_t GamesAhead = 32;
// The one taker takes about as long to add a game as a worker takes to read and prepare it: more
// workers than a few only take cores from the taker, on a busy machine above all.
constexpr unsigned MostWorkers = 4;
// Files a worker may run ahead of the taker, at most.
constexpr std::size_t SlotsPerWorker = 8;
// What the files read ahead of the taker's may hold in memory together.
constexpr std::int64_t BytesAhead = std::int64_t{256} << 20;

unsigned Cores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The size the file's bytes will take, as far as it can be known before reading them; reading
// says what is wrong with a file whose size cannot be known.
std::int64_t SizeOf(const std::string& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return info.st_size;
}

}  // namespace

TImportedGame ImportedGame(TSgfGame& game)
{
    TImportedGame read;
    read.OtherBoard = game.BoardSize() == 0 || !game.IsGo();
    if (!read.OtherBoard) {
        read.Prepared = PrepareGame(game.Record);
        read.Record = std::move(game.Record);
    }
    return read;
}

TImportReaders::TImportReaders(std::vector<std::string> files, unsigned threads) : FFiles(std::move(files))
{
    if (threads == 0)
        threads = std::min(Cores(), MostWorkers);
    threads = static_cast<unsigned>(std::clamp<std::size_t>(FFiles.size(), 1, threads));
    // Room for the workers to run some files ahead, so that a worker done with a small file finds
    // another at once while the taker is still on an earlier one.
    FSlotCount = SlotsPerWorker * std::size_t{threads};
    FSlots = std::make_unique<TFileGames[]>(FSlotCount);
    try {
        for (unsigned k = 0; k < threads; ++k)
            FWorkers.emplace_back([this] { Work(); });
    } catch (...) {
        Stop();
        throw;
    }
}

TImportReaders::~TImportReaders()
{
    Stop();
}

void TImportReaders::Stop()
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
        for (std::size_t k = 0; k < FSlotCount; ++k)
            FSlots[k].Room.notify_all();
    }
    FForSlot.notify_all();
    FForBytes.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
    FWorkers.clear();
}

void TImportReaders::Work()
{
    std::unique_lock<std::mutex> hold(FLock);
    for (;;) {
        FForSlot.wait(hold, [this] { return FStopping || MayTakeFile(); });
        if (FStopping)
            return;
        const std::size_t file = FNextToRead++;
        TFileGames& slot = Slot(file);
        slot.Games.clear();
        slot.Ended = slot.Finished = slot.WorkerWaits = false;
        slot.Failure = nullptr;
        slot.Reading = true;
        hold.unlock();
        Read(file);
        hold.lock();
    }
}

bool TImportReaders::MayTakeFile() const
{
    // A slot is free again once the taker has moved past the file that used it last and that
    // file's worker has left it (the taker may give a file up while its worker still reads it).
    return FNextToRead < FFiles.size() && FNextToRead < FTaking + FSlotCount && !Slot(FNextToRead).Reading;
}

bool TImportReaders::Reserve(std::size_t file, std::int64_t bytes)
{
    std::unique_lock<std::mutex> hold(FLock);
    ++FWaitingForBytes;
    FForBytes.wait(
        hold, [&] { return FStopping || Slot(file).Finished || file <= FTaking || FHeldBytes + bytes <= BytesAhead; });
    --FWaitingForBytes;
    if (FStopping || Slot(file).Finished)
        return false;
    FHeldBytes += bytes;
    return true;
}

void TImportReaders::Read(std::size_t file)
{
    const std::int64_t size = SizeOf(FFiles[file]);
    const bool reserved = Reserve(file, size);
    std::exception_ptr failure;
    if (reserved) {
        try {
            const std::string bytes = ReadRecordFile(FFiles[file]);
            TSgfReader reader(bytes, TSgfKeep::MainLine);
            TSgfGame game;
            while (reader.Next(game)) {
                if (!Hand(file, ImportedGame(game)))
                    break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    const std::lock_guard<std::mutex> hold(FLock);
    TFileGames& slot = Slot(file);
    slot.Ended = true;
    slot.Failure = failure;
    slot.Reading = false;
    if (reserved)
        FHeldBytes -= size;
    if (FWaitingForBytes > 0)
        FForBytes.notify_all();
    if (FTakerWaits && file == FTaking)
        FForTaker.notify_one();
    // A file the taker gave up early frees its slot only now.
    if (slot.Finished)
        FForSlot.notify_all();
}

bool TImportReaders::Hand(std::size_t file, TImportedGame&& game)
{
    std::unique_lock<std::mutex> hold(FLock);
    TFileGames& slot = Slot(file);
    slot.WorkerWaits = true;
    slot.Room.wait(hold, [&] { return FStopping || slot.Finished || slot.Games.size() < GamesAhead; });
    slot.WorkerWaits = false;
    if (FStopping || slot.Finished)
        return false;
    slot.Games.push_back(std::move(game));
    // A taker that waits for a slower worker is woken for a few games at a time.
    if (FTakerWaits && file == FTaking && slot.Games.size() >= GamesAhead / 4)
        FForTaker.notify_one();
    return true;
}

bool TImportReaders::Next(std::size_t file, TImportedGame& game)
{
    std::unique_lock<std::mutex> hold(FLock);
    if (FTaking != file)
        MovedTo(file);
    TFileGames& slot = Slot(file);
    // Until a worker has taken the file, its slot may still describe the file that used it before.
    FTakerWaits = true;
    FForTaker.wait(hold, [&] { return file < FNextToRead && (!slot.Games.empty() || slot.Ended); });
    FTakerWaits = false;
    if (!slot.Games.empty()) {
        game = std::move(slot.Games.front());
        slot.Games.pop_front();
        // A worker that waits for a slower taker is woken when there is room for many games.
        if (slot.WorkerWaits && slot.Games.size() <= GamesAhead / 2)
            slot.Room.notify_one();
        return true;
    }
    slot.Finished = true;
    MovedTo(file + 1);
    const std::exception_ptr failure = slot.Failure;
    hold.unlock();
    if (failure)
        std::rethrow_exception(failure);
    return false;
}

void TImportReaders::Finish(std::size_t file)
{
    const std::lock_guard<std::mutex> hold(FLock);
    // A file whose end Next has given is done with already, and its slot may be another's now.
    if (file != FTaking)
        return;
    TFileGames& slot = Slot(file);
    slot.Finished = true;
    slot.Games.clear();
    slot.Room.notify_all();
    MovedTo(file + 1);
}

void TImportReaders::MovedTo(std::size_t file)
{
    FTaking = file;
    // Workers that wait for a slot are woken together once half the slots are free, rather than
    // one at every file.
    if (FNextToRead < FFiles.size() && FTaking + FSlotCount - FNextToRead == FSlotCount / 2)
        FForSlot.notify_all();
    if (FWaitingForBytes > 0)
        FForBytes.notify_all();
}
