#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Told of every change a TPosixFile makes to a file and of every flush, in order. It is the seam
// through which tests see what a power cut would keep: a file's bytes as they stood at its last
// flush.
class TFileJournal {
public:
    virtual ~TFileJournal() = default;
    virtual void Wrote(const std::string& fileName, std::int64_t offset, const void* bytes, std::size_t count) = 0;
    virtual void Truncated(const std::string& fileName, std::int64_t length) = 0;
    virtual void Flushed(const std::string& fileName) = 0;
};

// An open file descriptor with positioned, complete reads and writes. It owns the descriptor
// and closes it when it goes; every failure is thrown with the file's name and the system's
// reason, so callers never check return codes.
class TPosixFile {
public:
    enum class TMode { OpenExisting, CreateOrOpen };

    TPosixFile() = default;
    TPosixFile(const TPosixFile&) = delete;
    TPosixFile& operator=(const TPosixFile&) = delete;
    TPosixFile(TPosixFile&& other) noexcept;
    TPosixFile& operator=(TPosixFile&& other) noexcept;
    ~TPosixFile();

    // Opens fileName for reading and writing and takes an exclusive advisory lock on it, so that
    // a second opener (in this or another process) is refused while this one holds it. Throws
    // EInOutError "Cannot open file "NAME": reason" (or "Cannot create file ..." in CreateOrOpen
    // mode) and leaves this object closed.
    void OpenLocked(const std::string& fileName, TMode mode);

    // Opens fileName for reading only, without a lock, so that a reader can work beside the one who
    // holds the file (the position search reads a library's move file while the store has it).
    // Throws EInOutError "Cannot open file "NAME": reason" and leaves this object closed.
    void OpenForReading(const std::string& fileName);

    // Closes the descriptor (and so releases the lock); a closed file stays closed.
    void Close();

    bool IsOpen() const { return FFd >= 0; }
    const std::string& FileName() const { return FFileName; }

    // The file's current size in bytes, held writes included. A file opened locked keeps the
    // size it found and follows its own writes, since nobody else may change it; one opened for
    // reading asks the system each time.
    std::int64_t Size() const;

    // Reads up to count bytes at offset and returns how many were read (fewer only at the end of
    // the file).
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

    // Reads exactly count bytes at offset; a file that ends before gives EReadError
    // "Stream read error".
    void ReadExactAt(std::int64_t offset, void* buffer, std::size_t count) const;

    // Writes all count bytes at offset, extending the file when needed.
    void WriteAt(std::int64_t offset, const void* buffer, std::size_t count);

    // Cuts the file to length bytes.
    void Truncate(std::int64_t length);

    // Returns once every byte written so far is on the disk (and the file's size with them).
    // Held writes are written first.
    void Flush();

    // From now on keeps the writes in memory, to be written together by WriteHeld (or Flush,
    // Truncate, Close), so that many small writes at the same places cost a few system calls. Reads
    // and Size see them. They reach the file in the order each run of bytes was begun: a write
    // that continues or lies within a held run joins it, so that a run of rows written one after
    // another, each followed by the header that counts it, reaches the file as all the rows and
    // then the last header. The caller decides when, and so in what order between two files, the
    // held writes are written.
    void HoldWrites();
    // Writes what is held and writes at once again from now on. When a write fails, what it
    // did not write stays held (and is written again by the next WriteHeld) and the failure is
    // thrown.
    void WriteHeld();
    bool HoldsWrites() const { return FHolding; }

    // The journal every TPosixFile reports its writes and flushes to; none outside tests.
    static TFileJournal* Journal;

private:
    // A run of bytes held for the file from Offset on.
    struct THeldRun {
        std::int64_t Offset = 0;
        std::vector<char> Bytes;
        std::int64_t End() const { return Offset + static_cast<std::int64_t>(Bytes.size()); }
    };

    [[noreturn]] void Fail(const char* what, int error) const;
    void WriteNow(std::int64_t offset, const char* bytes, std::size_t count);
    void Hold(std::int64_t offset, const char* bytes, std::size_t count);
    // Lays the held bytes over what a read from offset of count bytes found in the file (got of
    // them), and returns how many the read gives.
    std::size_t Overlay(std::int64_t offset, char* buffer, std::size_t count, std::size_t got) const;

    int FFd = -1;
    std::string FFileName;
    // The file's size as this object knows it (-1: ask the system).
    std::int64_t FSize = -1;
    bool FHolding = false;
    std::vector<THeldRun> FHeld;
};

// Whether a file (or anything else) of that name exists.
bool FileExists(const std::string& fileName);
