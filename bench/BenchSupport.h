#pragma once

// What the benchmarks share: a temporary folder that is removed at exit, and the generated games
// that stand for a real collection (every information text filled in, GBK names).

#include "record/GoInOut.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create the benchmark folder " + pattern);
        Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (Path / name).string(); }

    std::filesystem::path Path;
};

// Game number `number` of a generated collection: moves at random points, texts as a game
// collection holds them.
inline TGoInOut GeneratedGame(std::mt19937& random, int number, int moves)
{
    TGoInOut game;
    game.GameName = "\xb5\xda" + std::to_string(number) + "\xbe\xd6";  // 第 n 局
    game.BlackRank = "9d";
    game.WhiteRank = "\xbe\xc5\xb6\xce";    // 九段
    game.PlayerBlack = "\xd5\xc5\xe8\xf2";  // 张栩
    game.PlayerWhite = "Lee-Changho";
    game.Date = "2005-06-" + std::to_string(number % 28 + 1);
    game.Result = number % 2 ? "B+R" : "W+3.5";
    game.ParseResult(game.Result);
    game.Place = "\xb1\xb1\xbe\xa9";  // 北京
    game.Round = std::to_string(number % 7 + 1);
    game.Source = "Generated-corpus";
    game.Time = "3h";
    game.Handicap = "0";
    game.Event = "Meijin-title-match";
    game.User = "bench";
    game.Komi = "6.5";
    std::uniform_int_distribution<int> point(0, 18);
    for (int i = 0; i < moves; ++i)
        game.AddMove(static_cast<std::uint8_t>(point(random)), static_cast<std::uint8_t>(point(random)));
    game.Modified = false;
    return game;
}
