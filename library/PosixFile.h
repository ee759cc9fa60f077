#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

    // The file's current size in bytes.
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
    void Flush();

    // The journal every TPosixFile reports its writes and flushes to; none outside tests.
    static TFileJournal* Journal;

private:
    [[noreturn]] void Fail(const char* what, int error) const;

    int FFd = -1;
    std::string FFileName;
};

// Whether a file (or anything else) of that name exists.
bool FileExists(const std::string& fileName);
