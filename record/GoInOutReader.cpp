// Reading a record file: the whole file is read first, so that a file that cannot be read or holds
// no game leaves the record as it was; the games themselves come from ReadSgfGames.

#include "record/Errors.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No game record comes near this; a file beyond it is refused before it is read.
constexpr std::int64_t MaxRecordFileBytes = std::int64_t(1) << 30;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : FFd(fd) {}
    ~FileDescriptor() { ::close(FFd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// The first game of bytes, or the refusal of a text that holds none or one the program cannot
// show. fileName is empty for bytes held in memory.
TSgfGame FirstGame(std::string_view bytes, const std::string& fileName, TSgfKeep keep)
{
    std::vector<TSgfGame> games = ReadSgfGames(bytes, 1, keep);
    const std::string where = fileName.empty() ? std::string() : "：\"" + fileName + "\"";
    const auto refused = [&](const std::string& message, const std::string& english) {
        return ERecordRefused(message + where,
                              fileName.empty() ? english : FileError("Cannot open file", fileName, english).what());
    };
    if (games.empty())
        throw refused("不是棋谱文件，其中没有SGF棋局", "no SGF game in the file");
    if (const std::string refusal = games.front().Refusal(); !refusal.empty())
        throw refused(refusal, games.front().EnglishRefusal());
    return std::move(games.front());
}

}  // namespace

std::string ReadRecordFile(const std::string& fileName)
{
    // Without blocking, so that a FIFO nobody writes to is refused below instead of waited for.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileError("Cannot open file", fileName, errno);
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        throw FileError("Cannot read file", fileName, errno);
    // A FIFO, a device (/dev/zero) or a socket may never end; a folder is no game either.
    if (S_ISDIR(info.st_mode))
        throw FileError("Cannot read file", fileName, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw FileError("Cannot open file", fileName, "it is not a regular file");
    const auto tooLarge = [&] {
        return FileError("Cannot open file", fileName, "it is larger than 1 GB, too large for a game record");
    };
    if (info.st_size > MaxRecordFileBytes)
        throw tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ReadSome(file.Get(), buffer, sizeof buffer);
        if (got < 0)
            throw FileError("Cannot read file", fileName, errno);
        if (got == 0)
            return bytes;
        // A file that grows while it is read (a log being written) is bounded too.
        if (bytes.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(MaxRecordFileBytes))
            throw tooLarge();
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::int32_t TGoInOut::LoadSgfFile(const std::string& fileName)
{
    TSgfGame game = FirstGame(ReadRecordFile(fileName), fileName, TSgfKeep::MainLine);
    *this = std::move(game.Record);
    return MoveCount;
}

std::int32_t TGoInOut::LoadSgfText(std::string_view bytes)
{
    TSgfGame game = FirstGame(bytes, {}, TSgfKeep::MainLine);
    *this = std::move(game.Record);
    return MoveCount;
}

TSgfGame LoadSgfGame(const std::string& fileName)
{
    return FirstGame(ReadRecordFile(fileName), fileName, TSgfKeep::Tree);
}
