#include "library/PosixFile.h"

#include "record/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

TFileJournal* TPosixFile::Journal = nullptr;

TPosixFile::TPosixFile(TPosixFile&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)), FFileName(std::move(other.FFileName))
{
}

TPosixFile& TPosixFile::operator=(TPosixFile&& other) noexcept
{
    if (this != &other) {
        Close();
        FFd = std::exchange(other.FFd, -1);
        FFileName = std::move(other.FFileName);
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
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw FileError(what, fileName, "the file is in use by another program");
        throw FileError(what, fileName, error);
    }
    FFd = fd;
    FFileName = fileName;
}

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
    if (FFd >= 0)
        ::close(std::exchange(FFd, -1));
}

std::int64_t TPosixFile::Size() const
{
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
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void TPosixFile::ReadExactAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    if (offset < 0 || ReadAt(offset, buffer, count) != count)
        throw EReadError("Stream read error");
}

void TPosixFile::WriteAt(std::int64_t offset, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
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
    }
}

void TPosixFile::Truncate(std::int64_t length)
{
    if (::ftruncate(FFd, length) != 0)
        Fail("Cannot write file", errno);
    if (Journal)
        Journal->Truncated(FFileName, length);
}

void TPosixFile::Flush()
{
    while (::fdatasync(FFd) != 0) {
        if (errno != EINTR)
            Fail("Cannot write file", errno);
    }
    if (Journal)
        Journal->Flushed(FFileName);
}

bool FileExists(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}
