#include "record/SafeSave.h"

#include "record/Errors.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file the save really replaces: a symbolic link is followed, so that the link stays a link.
std::string ResolveTarget(const std::string& fileName)
{
    struct stat link {};
    if (::lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return fileName;
    char resolved[PATH_MAX];
    if (::realpath(fileName.c_str(), resolved) == nullptr)
        return fileName;
    return resolved;
}

// A new file next to target, named so that it is hidden and unlikely to meet another; created
// with 0666 so that the umask gives a new file its usual permissions.
int CreateTemporaryNextTo(const std::string& target, std::string& temporaryName)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        temporaryName = folder + "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)
                        + "-" + std::to_string(stamp % 1000000);
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

void SafeSave(const std::string& fileName, std::string_view bytes)
{
    const std::string target = ResolveTarget(fileName);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw FileError("Cannot create file", fileName, EISDIR);
    // A FIFO or a device node (/dev/null) is never replaced by a regular file.
    if (exists && !S_ISREG(existing.st_mode))
        throw FileError("Cannot create file", fileName, "it is not a regular file");
    // Renaming over a file would replace it even when it is write-protected; such a file is
    // refused as writing into it directly would be.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileError("Cannot create file", fileName, errno);

    std::string temporaryName;
    const int fd = CreateTemporaryNextTo(target, temporaryName);
    if (fd < 0)
        throw FileError("Cannot create file", fileName, errno);

    const auto fail = [&](const char* what, int error) {
        ::unlink(temporaryName.c_str());
        throw FileError(what, fileName, error);
    };
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        fail("Cannot create file", error);
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("Cannot write file", error);
    }
    if (::close(fd) != 0)
        fail("Cannot write file", errno);
    if (::rename(temporaryName.c_str(), target.c_str()) != 0)
        fail("Cannot replace file", errno);

    // Make the new name durable too.
    FlushFolderOf(target);
}

void FlushFolderOf(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : fileName.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
