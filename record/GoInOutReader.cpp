// The SGF/MGT reader: a flat scanner that picks name-value pairs out of the byte stream and hands
// every non-empty value to SetProperty. It knows nothing of escapes, nodes or variations.

#include "record/AsciiCase.h"
#include "record/Errors.h"
#include "record/GoInOut.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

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

struct TextProperty {
    std::string_view Name;
    std::string TGoInOut::*Field;
};

// Both spellings of every information text the reader keeps; RE also derives ResultText.
constexpr TextProperty TextProperties[] = {
    {"KM", &TGoInOut::Komi},        {"KOMI", &TGoInOut::Komi},
    {"RO", &TGoInOut::Round},       {"ROUND", &TGoInOut::Round},
    {"TM", &TGoInOut::Time},        {"TIME", &TGoInOut::Time},
    {"SO", &TGoInOut::Source},      {"SOURCE", &TGoInOut::Source},
    {"EV", &TGoInOut::Event},       {"EVENT", &TGoInOut::Event},
    {"HA", &TGoInOut::Handicap},    {"HANDICAP", &TGoInOut::Handicap},
    {"US", &TGoInOut::User},        {"USER", &TGoInOut::User},
    {"GN", &TGoInOut::GameName},    {"GAMENAME", &TGoInOut::GameName},
    {"PB", &TGoInOut::PlayerBlack}, {"PLAYERBLACK", &TGoInOut::PlayerBlack},
    {"PW", &TGoInOut::PlayerWhite}, {"PLAYERWHITE", &TGoInOut::PlayerWhite},
    {"RE", &TGoInOut::Result},      {"RESULT", &TGoInOut::Result},
    {"DT", &TGoInOut::Date},        {"DATE", &TGoInOut::Date},
    {"PC", &TGoInOut::Place},       {"PLACE", &TGoInOut::Place},
    {"BR", &TGoInOut::BlackRank},   {"BLACKRANK", &TGoInOut::BlackRank},
    {"WR", &TGoInOut::WhiteRank},   {"WHITERANK", &TGoInOut::WhiteRank},
};

// No property the record keeps has a longer name, so longer names are known to match nothing.
constexpr std::size_t LongestPropertyName = 11;  // PLAYERBLACK, PLAYERWHITE

constexpr bool IsMoveLetter(char c)
{
    return c == 'B' || c == 'W' || c == 'b' || c == 'w';
}

// Appends a move read from a file. A one-byte value has no row byte; 0 stands in for it, which
// gives row 159, off the board like every other value outside a..s. The engine refuses such moves
// when it replays. Moves read from a file are not a change, so Modified keeps its value.
inline void AppendFileMove(TGoInOut& record, std::string_view value)
{
    const auto column = static_cast<std::uint8_t>(static_cast<std::uint8_t>(value[0]) - 97);
    const auto rowByte = value.size() >= 2 ? static_cast<std::uint8_t>(value[1]) : std::uint8_t{0};
    const auto row = static_cast<std::uint8_t>(rowByte - 97);
    const std::size_t at = 2 * static_cast<std::size_t>(record.MoveCount);
    if (at + 2 <= record.Moves.size()) {
        record.Moves[at] = column;
        record.Moves[at + 1] = row;
        ++record.MoveCount;
        return;
    }
    const bool modified = record.Modified;
    record.AddMove(column, row);
    record.Modified = modified;
}

// SetProperty on views, so that the scanner need not build a name for every value.
void StoreProperty(TGoInOut& record, std::string_view name, std::string_view value)
{
    if (name.size() == 1) {
        if (IsMoveLetter(name[0]) && !value.empty())
            AppendFileMove(record, value);
        return;
    }
    if (name.empty() || name.size() > LongestPropertyName)
        return;
    char buffer[LongestPropertyName];
    std::transform(name.begin(), name.end(), buffer, AsciiUpper);
    const std::string_view upper(buffer, name.size());
    if (upper == "BLACK" || upper == "WHITE") {
        if (!value.empty())
            AppendFileMove(record, value);
        return;
    }
    for (const TextProperty& property : TextProperties) {
        if (property.Name == upper) {
            (record.*property.Field).assign(value);
            if (property.Field == &TGoInOut::Result)
                record.ParseResult(record.Result);
            return;
        }
    }
}

// The scanner's state lives across the buffers a file is read in. The current name is held only
// as far as a property name can reach; a longer one is remembered as matching nothing. The
// accumulator is a plain byte buffer whose length and address stay in locals while a buffer is
// scanned: with a std::string, every byte stored would make the compiler reload its size.
class SgfScanner {
public:
    explicit SgfScanner(TGoInOut& record) : FRecord(record), FAccumulator(256) {}

    void Feed(const char* data, std::size_t size)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(data);
        const auto* const end = at + size;
        char* accumulator = FAccumulator.data();
        std::size_t length = FLength;
        for (; at < end; ++at) {
            switch (ByteClasses[*at]) {
            case ByteClass::Dropped:
                break;
            case ByteClass::Open:
                // A fixed-size copy is cheaper than one of the exact length; the accumulator is
                // never smaller than the name buffer.
                FNameLength = length <= LongestPropertyName ? length : NameTooLong;
                std::memcpy(FName, accumulator, sizeof FName);
                length = 0;
                break;
            case ByteClass::Close:
                // Moves are nearly every value of a record: they take the short way.
                if (length != 0 && FNameLength == 1 && IsMoveLetter(FName[0]))
                    AppendFileMove(FRecord, std::string_view(accumulator, length));
                else if (length != 0 && FNameLength != NameTooLong)
                    StoreProperty(FRecord, std::string_view(FName, FNameLength), std::string_view(accumulator, length));
                length = 0;
                break;
            case ByteClass::Kept:
                if (length == 0 && end - at > 4 && at[1] == '[' && at[4] == ']' && IsMoveLetter(static_cast<char>(*at))
                    && ByteClasses[at[2]] == ByteClass::Kept && ByteClasses[at[3]] == ByteClass::Kept) {
                    // A move such as "B[dd]" after an empty accumulator: the same steps as byte by
                    // byte (the name "B", then the move), taken in one go.
                    FName[0] = static_cast<char>(*at);
                    FNameLength = 1;
                    AppendFileMove(FRecord, std::string_view(reinterpret_cast<const char*>(at + 2), 2));
                    at += 4;
                    break;
                }
                if (length == FAccumulator.size()) {
                    FAccumulator.resize(2 * length);
                    accumulator = FAccumulator.data();
                }
                accumulator[length++] = static_cast<char>(*at);
                break;
            }
        }
        FLength = length;
    }

private:
    TGoInOut& FRecord;
    std::vector<char> FAccumulator;
    std::size_t FLength = 0;
    static constexpr std::size_t NameTooLong = LongestPropertyName + 1;
    char FName[16] = {};
    std::size_t FNameLength = 0;
};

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

constexpr std::size_t ReadBufferBytes = 64 * 1024;

}  // namespace

void TGoInOut::SetProperty(const std::string& name, const std::string& value)
{
    StoreProperty(*this, name, value);
}

std::int32_t TGoInOut::LoadSgfFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError("Cannot open file", fileName, errno);
    FileDescriptor file(fd);

    // The first buffer is read before the record is cleared, so a file that opens but cannot be
    // read at all (a folder, for one) leaves the record as it was.
    const auto buffer = std::make_unique_for_overwrite<char[]>(ReadBufferBytes);
    ssize_t got = ReadSome(file.Get(), buffer.get(), ReadBufferBytes);
    if (got < 0)
        throw FileError("Cannot read file", fileName, errno);

    Clear();
    SgfScanner scanner(*this);
    while (got > 0) {
        scanner.Feed(buffer.get(), static_cast<std::size_t>(got));
        got = ReadSome(file.Get(), buffer.get(), ReadBufferBytes);
    }
    Modified = false;
    if (got < 0)
        throw FileError("Cannot read file", fileName, errno);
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
