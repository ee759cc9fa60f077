// The SGF/MGT reader: a flat scanner that picks name-value pairs out of the byte stream and hands
// every non-empty value to SetProperty. It knows nothing of escapes, nodes or variations.

#include "record/GoInOut.h"

#include "record/Errors.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum class ByteClass : std::uint8_t { Kept, Dropped, Open, Close };

// Bytes up to 36 ("$") are dropped wherever they stand, values included; ";" and "(" are dropped
// too. ")" is kept like any other byte, so the name after a variation's end matches nothing.
constexpr std::array<ByteClass, 256> ByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (int byte = 0; byte < 256; ++byte) {
        ByteClass c = ByteClass::Kept;
        if (byte <= 36 || byte == ';' || byte == '(')
            c = ByteClass::Dropped;
        else if (byte == '[')
            c = ByteClass::Open;
        else if (byte == ']')
            c = ByteClass::Close;
        classes[static_cast<std::size_t>(byte)] = c;
    }
    return classes;
}();

// The scanner's state lives across the buffers a file is read in.
class SgfScanner {
public:
    explicit SgfScanner(TGoInOut& record)
        : FRecord(record)
    {
    }

    void Feed(const char* data, std::size_t size)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(data);
        const auto* const end = at + size;
        while (at < end) {
            switch (ByteClasses[*at]) {
            case ByteClass::Dropped:
                ++at;
                break;
            case ByteClass::Open:
                FName.swap(FAccumulator);
                FAccumulator.clear();
                ++at;
                break;
            case ByteClass::Close:
                if (!FAccumulator.empty())
                    FRecord.SetProperty(FName, FAccumulator);
                FAccumulator.clear();
                ++at;
                break;
            case ByteClass::Kept: {
                const auto* run = at + 1;
                while (run < end && ByteClasses[*run] == ByteClass::Kept)
                    ++run;
                FAccumulator.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(run - at));
                at = run;
                break;
            }
            }
        }
    }

private:
    TGoInOut& FRecord;
    std::string FAccumulator;
    std::string FName;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : FFd(fd)
    {
    }
    ~FileDescriptor() { ::close(FFd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, int error)
{
    throw EInOutError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

ssize_t ReadSome(int fd, std::vector<char>& buffer)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

constexpr std::size_t ReadBufferBytes = 64 * 1024;

}  // namespace

std::int32_t TGoInOut::LoadSgfFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowFileError("Cannot open file", fileName, errno);
    FileDescriptor file(fd);

    // The first buffer is read before the record is cleared, so a file that opens but cannot be
    // read at all (a folder, for one) leaves the record as it was.
    std::vector<char> buffer(ReadBufferBytes);
    ssize_t got = ReadSome(file.Get(), buffer);
    if (got < 0)
        ThrowFileError("Cannot read file", fileName, errno);

    Clear();
    SgfScanner scanner(*this);
    while (got > 0) {
        scanner.Feed(buffer.data(), static_cast<std::size_t>(got));
        got = ReadSome(file.Get(), buffer);
    }
    Modified = false;
    if (got < 0)
        ThrowFileError("Cannot read file", fileName, errno);
    return MoveCount;
}

std::int32_t TGoInOut::LoadSgfText(std::string_view bytes)
{
    Clear();
    SgfScanner scanner(*this);
    scanner.Feed(bytes.data(), bytes.size());
    Modified = false;
    return MoveCount;
}
