/*
 * Wraps one POSIX file descriptor with positioned reads and writes, and can keep writes in memory
 * until they are asked for. While holding is on, writes gather in FHeld as runs, reads lay those
 * runs over what the file gives, and Truncate, Flush and Close write them out first. A file opened
 * with the lock tracks its length in FSize, while one opened for reading leaves it at -1 and asks
 * the system. The journal, when set, hears of a change only after the system call for it
 * succeeded.
 */
#include "library/PosixFile.h"

#include "record/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Shared by every TPosixFile; while it is null nothing is reported.
TFileJournal* TPosixFile::Journal = nullptr;

// The source is left with descriptor -1, so its destructor closes nothing.
TPosixFile::TPosixFile(TPosixFile&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)),
      FFileName(std::move(other.FFileName)),
      FSize(std::exchange(other.FSize, -1)),
      FHolding(std::exchange(other.FHolding, false)),
      FHeld(std::move(other.FHeld))
{
}

TPosixFile& TPosixFile::operator=(TPosixFile&& other) noexcept
{
    if (this != &other) {
        // Runs held for the old file are written to it here, before its descriptor and name are
        // replaced.
        Close();
        FFd = std::exchange(other.FFd, -1);
        FFileName = std::move(other.FFileName);
        FSize = std::exchange(other.FSize, -1);
        FHolding = std::exchange(other.FHolding, false);
        FHeld = std::move(other.FHeld);
    }
    return *this;
}

TPosixFile::~TPosixFile()
{
    Close();
}

void TPosixFile::Fail(const char* what, int error) const
{
    throw FileError(what, FFileName, error);
}

// The members are set only once the lock is taken, so a failure at any step leaves the object
// closed. CreateOrOpen keeps the content of an existing file, as O_TRUNC is not passed.
void TPosixFile::OpenLocked(const std::string& fileName, TMode mode)
{
    Close();
    const bool create = mode == TMode::CreateOrOpen;
    const char* what = create ? "Cannot create file" : "Cannot open file";
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0)
        throw FileError(what, fileName, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw FileError(what, fileName, error);
    }
    // LOCK_NB fails at once instead of waiting for the other holder. The lock lasts until the
    // descriptor is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw FileError(what, fileName, "the file is in use by another program");
        throw FileError(what, fileName, error);
    }
    FFd = fd;
    FFileName = fileName;
    FSize = info.st_size;
}

// Takes no lock, so another process may change the length; FSize therefore stays -1 and Size asks
// each time.
void TPosixFile::OpenForReading(const std::string& fileName)
{
    Close();
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError("Cannot open file", fileName, errno);
    FFd = fd;
    FFileName = fileName;
}

void TPosixFile::Close()
{
    if (FFd < 0)
        return;
    // What is held is written as a close writes it; a failure to write it is lost with the
    // descriptor, as the system's own write-back failures are.
    try {
        WriteHeld();
    } catch (const std::exception&) {
    }
    FHeld.clear();
    FHolding = false;
    FSize = -1;
    ::close(std::exchange(FFd, -1));
}

std::int64_t TPosixFile::Size() const
{
    // Held runs may reach past the file's end: with 100 bytes on disk and a run covering 120 to
    // 130, the size is 130.
    if (FSize >= 0) {
        std::int64_t size = FSize;
        for (const THeldRun& run : FHeld)
            size = std::max(size, run.End());
        return size;
    }
    struct stat info {};
    if (::fstat(FFd, &info) != 0)
        Fail("Cannot read file", errno);
    return info.st_size;
}

std::size_t TPosixFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(FFd, bytes + done, count - done, offset + static_cast<std::int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read file", errno);
        }
        // Zero bytes means the end of the file; the count returned is then short, which is not an
        // error here.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return FHeld.empty() ? done : Overlay(offset, bytes, count, done);
}

// Lays the held runs over the bytes read and returns how many are valid. With 10 bytes got from
// offset 0 and a run covering 20 to 25, bytes 10 to 19 are zeroed, five are copied and 25 is
// returned. Runs do not overlap, so their order does not matter.
std::size_t TPosixFile::Overlay(std::int64_t offset, char* buffer, std::size_t count, std::size_t got) const
{
    const std::int64_t end = offset + static_cast<std::int64_t>(count);
    std::size_t gives = got;
    for (const THeldRun& run : FHeld) {
        const std::int64_t from = std::max(offset, run.Offset);
        const std::int64_t to = std::min(end, run.End());
        if (from >= to)
            continue;
        const auto at = static_cast<std::size_t>(from - offset);
        // Between the file's end and a held run the file will read as zero bytes.
        if (at > gives)
            std::memset(buffer + gives, 0, at - gives);
        std::memcpy(buffer + at, run.Bytes.data() + (from - run.Offset), static_cast<std::size_t>(to - from));
        gives = std::max(gives, static_cast<std::size_t>(to - offset));
    }
    return gives;
}

void TPosixFile::ReadExactAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    // A negative offset is tested first, so it ends in EReadError and never reaches pread.
    if (offset < 0 || ReadAt(offset, buffer, count) != count)
        throw EReadError("Stream read error");
}

void TPosixFile::WriteAt(std::int64_t offset, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    if (FHolding)
        Hold(offset, bytes, count);
    else
        WriteNow(offset, bytes, count);
}

void TPosixFile::Hold(std::int64_t offset, const char* bytes, std::size_t count)
{
    const std::int64_t end = offset + static_cast<std::int64_t>(count);
    THeldRun* joined = nullptr;
    bool overlapsOther = false;
    for (THeldRun& run : FHeld) {
        // Touching the end counts as joining, so appends grow one run: a run covering 100 to 110
        // and a write of 5 bytes at 110 give one covering 100 to 115.
        if (joined == nullptr && offset >= run.Offset && offset <= run.End())
            joined = &run;
        else if (offset < run.End() && end > run.Offset)
            overlapsOther = true;
    }
    if (overlapsOther) {
        // Two runs that would hold the same bytes could reach the file in the wrong order.
        WriteHeld();
        // WriteHeld turned holding off, and this write is still to be held; joined pointed into
        // the list it emptied.
        FHolding = true;
        joined = nullptr;
    }
    if (joined == nullptr) {
        FHeld.push_back({offset, std::vector<char>(bytes, bytes + count)});
        return;
    }
    const auto at = static_cast<std::size_t>(offset - joined->Offset);
    if (joined->Bytes.size() < at + count)
        joined->Bytes.resize(at + count);
    std::memcpy(joined->Bytes.data() + at, bytes, count);
}

void TPosixFile::HoldWrites()
{
    FHolding = true;
}

// Writes the runs in the order they were started and ends holding. On failure the failing run and
// those after it stay held and holding is on again, so a later call can retry.
void TPosixFile::WriteHeld()
{
    FHolding = false;
    while (!FHeld.empty()) {
        const THeldRun& run = FHeld.front();
        try {
            WriteNow(run.Offset, run.Bytes.data(), run.Bytes.size());
        } catch (...) {
            FHolding = true;
            throw;
        }
        FHeld.erase(FHeld.begin());
    }
}

void TPosixFile::WriteNow(std::int64_t offset, const char* bytes, std::size_t count)
{
    // pwrite may take only part of the bytes; the journal and FSize follow each part, so they
    // match the file even if a later part fails.
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(FFd, bytes + done, count - done, offset + static_cast<std::int64_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write file", errno);
        }
        if (Journal)
            Journal->Wrote(FFileName, offset + static_cast<std::int64_t>(done), bytes + done,
                           static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
        if (FSize >= 0)
            FSize = std::max(FSize, offset + static_cast<std::int64_t>(done));
    }
}

void TPosixFile::Truncate(std::int64_t length)
{
    const bool holding = FHolding;
    // Held runs go out before the cut; written later, one past the new length would make the file
    // grow again.
    WriteHeld();
    FHolding = holding;
    if (::ftruncate(FFd, length) != 0)
        Fail("Cannot write file", errno);
    if (FSize >= 0)
        FSize = length;
    if (Journal)
        Journal->Truncated(FFileName, length);
}

void TPosixFile::Flush()
{
    // WriteHeld ends holding, so the caller's state is put back afterwards.
    const bool holding = FHolding;
    WriteHeld();
    FHolding = holding;
    while (::fdatasync(FFd) != 0) {
        if (errno != EINTR)
            Fail("Cannot write file", errno);
    }
    if (Journal)
        Journal->Flushed(FFileName);
}

// True for a directory too, and false whenever stat fails, whatever the reason.
bool FileExists(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}
