/*
 * Gives tests a scratch folder that cleans up after itself, whole-file reads and writes of bytes,
 * little-endian number reads from such bytes, and generated SGF games of a chosen length.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds
        // the real name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvel-library-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        FPath = pattern;
    }
    ~TempFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The lowest byte comes first. The caller must make sure that at + 3 is inside b, as nothing is
// checked here. The top byte is widened before the shift so that it does not land in the sign bit
// of an int.
inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

inline std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The SGF text of a game with the given number of moves, every move on the board.
inline std::string SgfOfMoves(int moves, const std::string& info = "GN[Game]PB[Black]PW[White]RE[B+R]")
{
    std::string text = "(;" + info;
    // The first 361 moves fall on different points: 19 moves use each column once, and i / 19 then
    // shifts the rows by one. Move 0 is aa, move 19 is ab, and move 361 would be aa again.
    for (int i = 0; i < moves; ++i) {
        const char column = static_cast<char>('a' + (i * 7) % 19);
        const char row = static_cast<char>('a' + (i * 11 + i / 19) % 19);
        text += std::string(";") + (i % 2 == 0 ? "B[" : "W[") + column + row + "]";
    }
    return text + ")";
}
