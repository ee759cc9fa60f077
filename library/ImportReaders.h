#pragma once

#include "library/PreparedGame.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A game of an import as a worker read it: the record and what adding it works out beforehand,
// or only that it is for a board or a game the library does not hold (not 19x19, not Go), which
// the import counts instead of adding.
struct TImportedGame {
    TGoInOut Record;
    TPreparedGame Prepared;
    bool OtherBoard = false;
};

// The game a reader read, as an import takes it; the reader's record is moved from.
TImportedGame ImportedGame(TSgfGame& game);

// The files of an import read on a pool of workers and handed to one taker, a file after the
// other in the given order and the games of each in the file's order, as reading them one by one
// would give them. Memory stays bounded however many files or games there are: workers run at
// most a few files ahead of the taker, hold a few dozen games of each ready, and start on a file
// ahead only while the files they hold come to less than a budget of bytes (the taker's own file
// is read whatever its size, as reading alone would).
class TImportReaders {
public:
    // Starts reading files on threads workers (0: one for each core the process may use, at most
    // four).
    explicit TImportReaders(std::vector<std::string> files, unsigned threads = 0);
    TImportReaders(const TImportReaders&) = delete;
    TImportReaders& operator=(const TImportReaders&) = delete;
    // Stops the workers, wherever they are, and waits for them.
    ~TImportReaders();

    std::size_t Count() const { return FFiles.size(); }
    const std::string& File(std::size_t file) const { return FFiles[file]; }
    // The next game of file number file, which must be the first file not yet finished: true with
    // game set, false at the file's end. A file that cannot be read throws that failure, as
    // reading it alone would, and counts as finished.
    bool Next(std::size_t file, TImportedGame& game);
    // Done with file number file before its end (one of its games could not be added): its worker
    // reads no further game of it, and the taker moves on to the next file. Nothing once Next has
    // given the file's end or failure.
    void Finish(std::size_t file);

private:
    struct TFileGames {
        std::deque<TImportedGame> Games;
        bool Ended = false;  // the worker read its last game or failed
        std::exception_ptr Failure;
        bool Finished = false;  // the taker is done with it
        // The worker waits here while the file holds its share of games.
        std::condition_variable Room;
        bool WorkerWaits = false;
        bool Reading = false;  // its worker has not yet left it
    };

    void Work();
    void Read(std::size_t file);
    // Waits until file may be read beside the bytes the other workers hold, and counts its bytes.
    bool Reserve(std::size_t file, std::int64_t bytes);
    // Hands a game of file to the taker, waiting while the file already holds its share; false
    // when the taker wants no more of it.
    bool Hand(std::size_t file, TImportedGame&& game);
    bool MayTakeFile() const;
    // The taker has moved on to file: a slot and perhaps bytes are free (the lock held).
    void MovedTo(std::size_t file);
    void Stop();
    TFileGames& Slot(std::size_t file) { return FSlots[file % FSlotCount]; }
    const TFileGames& Slot(std::size_t file) const { return FSlots[file % FSlotCount]; }

    std::vector<std::string> FFiles;
    // Each wait and wake-up costs a system call, so each party is woken only when it waits and
    // for what it waits for.
    std::mutex FLock;
    std::condition_variable FForSlot;   // a worker waits for a file to read
    std::condition_variable FForBytes;  // a worker waits for room under the bytes budget
    std::condition_variable FForTaker;
    bool FTakerWaits = false;
    int FWaitingForBytes = 0;
    // The files being read or waiting for the taker, by file number modulo their count.
    std::size_t FSlotCount = 0;
    std::unique_ptr<TFileGames[]> FSlots;
    std::size_t FNextToRead = 0;
    std::size_t FTaking = 0;      // the file the taker is on
    std::int64_t FHeldBytes = 0;  // of the files the workers hold in memory
    bool FStopping = false;
    std::vector<std::thread> FWorkers;
};
