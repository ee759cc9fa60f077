// Real game files, read and replayed as the board loads them, against GNU Go as the reference:
// GNU Go loads each file (loadsgf) and lists its stones (list_stones), all in one process, and
// the final position must be the same. The corpus and where its files come from are described in
// tests/fixtures/real/SOURCES.md. Skipped when GNU Go is not installed.

#include "record/Errors.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "rules/GoManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Corpus = fs::path(TARVEL_FIXTURES) / "real";

std::string FindGnuGo()
{
    for (const char* candidate : {"/usr/games/gnugo", "/usr/bin/gnugo", "/usr/local/bin/gnugo"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// GNU Go reads no UTF-16 (and stops at such a file); those files are held to their UTF-8 twin
// in the charset test instead.
bool IsUtf16(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char mark[2] = {};
    in.read(mark, 2);
    return (mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF');
}

std::vector<fs::path> CorpusFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".sgf" || extension == ".mgt") && !IsUtf16(entry.path()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A board point as GTP names it: columns A..T without I, rows counted from the bottom of a board
// of size points a side.
std::string Vertex(int column, int row, int size)
{
    return std::string(1, "ABCDEFGHJKLMNOPQRST"[column]) + std::to_string(size - row);
}

// The stones of a position as "B:D4 W:Q16 ..." in a fixed order.
using Stones = std::set<std::string>;

// The final position of a file as the board shows it after loading.
bool OurPosition(const fs::path& file, Stones& stones, std::string& why, int& size)
{
    TGoInOut read;
    try {
        read.LoadSgfFile(file.string());
    } catch (const EInOutError& e) {
        why = e.what();
        return false;
    }
    TGoManager manager;
    manager.Rebuild(read, read.MoveCount);
    size = manager.Size;
    for (int c = 0; c < manager.Size; ++c)
        for (int r = 0; r < manager.Size; ++r)
            if (const std::uint8_t v = manager.Board[TGoManager::Index(c, r)]; v != TGoManager::Empty)
                stones.insert((v == TGoManager::Black ? "B:" : "W:") + Vertex(c, r, manager.Size));
    if (!manager.RejectedCols.empty())
        why = std::to_string(manager.RejectedCols.size()) + " moves refused";
    return true;
}

// GNU Go's answers to loadsgf and list_stones for every file, in one run; an empty answer where
// GNU Go refused the file.
std::vector<std::string> GnuGoPositions(const std::string& gnugo, const std::vector<fs::path>& files)
{
    const fs::path folder = fs::temp_directory_path() / ("tarvel-real-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        std::ofstream commands(folder / "commands.gtp");
        for (const fs::path& file : files)
            commands << "loadsgf " << file.string() << "\nlist_stones black\nlist_stones white\n";
        commands << "quit\n";
    }
    const std::string command = "timeout 120 " + gnugo + " --mode gtp < " + (folder / "commands.gtp").string() + " > "
                                + (folder / "answers.gtp").string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    std::vector<std::string> answers;
    std::ifstream in(folder / "answers.gtp");
    std::string line, answer;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (open)
                answers.push_back(answer);
            open = false;
            answer.clear();
            continue;
        }
        answer += (open ? " " : "") + line;
        open = true;
    }
    fs::remove_all(folder);
    EXPECT_EQ(0, status) << "GNU Go did not finish";
    std::vector<std::string> positions;
    for (std::size_t i = 0; i + 2 < answers.size() + 1 && positions.size() < files.size(); i += 3) {
        if (i + 2 >= answers.size() || answers[i][0] != '=') {
            positions.emplace_back();
            continue;
        }
        std::string stones;
        for (int colour = 0; colour < 2; ++colour) {
            std::istringstream words(answers[i + 1 + colour].substr(1));
            for (std::string vertex; words >> vertex;)
                stones += (colour == 0 ? "B:" : "W:") + vertex + " ";
        }
        positions.push_back(stones.empty() ? std::string(" ") : stones);
    }
    return positions;
}

Stones ParseStones(const std::string& text)
{
    Stones stones;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        stones.insert(word);
    return stones;
}

}  // namespace

TEST(RealGames, FinalPositionsAgreeWithGnuGo)
{
    const std::string gnugo = FindGnuGo();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go (gnugo) is not installed";
    const std::vector<fs::path> files = CorpusFiles();
    ASSERT_GE(files.size(), 100u);
    const std::vector<std::string> theirs = GnuGoPositions(gnugo, files);
    ASSERT_EQ(files.size(), theirs.size());

    int compared = 0, agreed = 0;
    // Compared and agreed by board size.
    std::map<int, std::pair<int, int>> bySize;
    std::ostringstream report;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::relative(files[i], Corpus).string();
        Stones ours;
        std::string why;
        if (theirs[i].empty()) {
            report << name << ": GNU Go cannot load it\n";
            continue;
        }
        ++compared;
        int size = 0;
        if (!OurPosition(files[i], ours, why, size)) {
            report << name << ": refused: " << why << "\n";
            continue;
        }
        const Stones reference = ParseStones(theirs[i]);
        ++bySize[size].first;
        if (ours == reference) {
            ++agreed;
            ++bySize[size].second;
            continue;
        }
        std::vector<std::string> onlyOurs, onlyTheirs;
        std::set_difference(ours.begin(), ours.end(), reference.begin(), reference.end(), std::back_inserter(onlyOurs));
        std::set_difference(reference.begin(), reference.end(), ours.begin(), ours.end(),
                            std::back_inserter(onlyTheirs));
        report << name << ": differs (" << why << "): " << onlyOurs.size() << " stones only here, " << onlyTheirs.size()
               << " only in GNU Go's\n";
    }
    std::cout << "real files: " << agreed << " of " << compared << " agree with GNU Go\n" << report.str();
    EXPECT_GE(agreed * 100, compared * 98) << report.str();
    // The smaller boards' games, as many as the corpus has of each.
    for (const int size : {9, 13}) {
        const auto [sizeCompared, sizeAgreed] = bySize[size];
        std::cout << size << "x" << size << ": " << sizeAgreed << " of " << sizeCompared << " agree\n";
        EXPECT_GE(sizeCompared, 40) << size;
        EXPECT_GE(sizeAgreed * 100, sizeCompared * 99) << size << "x" << size << "\n" << report.str();
    }
}

TEST(RealGames, EditorFilesInEveryCharsetShowTheirNames)
{
    // The same game as editors write it today, in the charsets they use; the names come out in
    // GB18030, Hangul included.
    const struct {
        const char* File;
        const char* Black;  // UTF-8
        const char* White;
        const char* Charset;
        bool Lost;
    } cases[] = {
        {"utf8-ca.sgf", "古力", "李世石", "UTF-8", false},
        {"utf8-bom.sgf", "古力", "李世石", "UTF-8", false},
        {"utf8-plain.sgf", "常昊", "曹薰铉", "UTF-8", false},
        {"gb2312.sgf", "古力", "李世石", "GB18030", false},
        {"utf16le.sgf", "古力", "李世石", "UTF-16LE", false},
        {"shift_jis.sgf", "趙治勲", "小林光一", "SHIFT_JIS", false},
        {"euc-kr.sgf", "이창호", "조훈현", "EUC-KR", false},
        {"big5.sgf", "周俊勳", "林海峰", "BIG5", false},
    };
    TGoInOut reference;
    reference.LoadSgfFile((Corpus / "editors" / "utf8-ca.sgf").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TGoInOut record;
        EXPECT_EQ(reference.MoveCount, record.LoadSgfFile((Corpus / "editors" / c.File).string()));
        EXPECT_EQ(Gb18030::FromUtf8(c.Black), record.PlayerBlack);
        EXPECT_EQ(Gb18030::FromUtf8(c.White), record.PlayerWhite);
        EXPECT_EQ(c.Charset, record.Charset);
        EXPECT_EQ(c.Lost, record.TextsLost);
        EXPECT_EQ(1, record.VariationsDropped);
        EXPECT_TRUE(record.LosesOnSave());
    }
}
