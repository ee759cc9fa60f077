// The game trees of the real files that hold comments, variations or markup, written back by the
// tree's writer as tarvel-tool sgf writes them, read by an independent reader (@sabaki/sgf) as
// the same trees as the files themselves: the same nodes in the same places, the same properties
// with the same values. The root's GM, FF and CA are the writer's own, and so is SZ where the file
// gave none. The files and their sources are listed in tests/fixtures/real/SOURCES.md.

#include "Sabaki.h"
#include "record/SgfReader.h"
#include "record/SgfTreeWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Corpus = fs::path(TARVEL_FIXTURES) / "real";

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool HoldsMoreThanALine(const TSgfGame& game)
{
    const TSgfTree& tree = game.Tree;
    for (std::uint32_t n = 0; n < tree.NodeCount(); ++n) {
        if (tree.ChildCount(n) > 1)
            return true;
        for (const TSgfProperty& property : tree.Properties(n))
            for (const char* name : {"C", "N", "LB", "TR", "SQ", "CR", "MA", "SL", "DD", "AR", "LN"})
                if (property.Name == name)
                    return true;
    }
    return false;
}

// One run of undecodable bytes, as either side gives it: "?" here, U+FFFD (in JSON or not) there.
std::string Normalized(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t bad = 0;
        if (line[i] == '?')
            bad = 1;
        else if (line.compare(i, 3, "\xEF\xBF\xBD") == 0)
            bad = 3;
        else if (line.compare(i, 6, "\\ufffd") == 0)
            bad = 6;
        if (bad == 0) {
            out += line[i++];
            continue;
        }
        if (out.empty() || out.back() != '?')
            out += '?';
        i += bad;
    }
    return out;
}

// The other reader's lines for each file: "PATH<TAB>NAME<TAB>VALUES", or "!" alone for a file it
// refuses.
std::map<std::string, std::vector<std::string>> SabakiTrees(const fs::path& folder, const std::vector<fs::path>& files)
{
    std::string command = "cd '" + folder.string() + "' && NODE_PATH='" + (folder / "node_modules").string()
                          + "' timeout 60 node '" + TARVEL_SABAKI_TREES_SCRIPT + "'";
    for (const fs::path& file : files)
        command += " '" + file.string() + "'";
    std::map<std::string, std::vector<std::string>> trees;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return trees;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(0, ::pclose(pipe)) << "node did not finish";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string rest = line.substr(tab + 1);
        trees[line.substr(0, tab)].push_back(rest.starts_with("!\t") ? "!" : Normalized(rest));
    }
    return trees;
}

// The lines without the root properties the writer decides: GM, FF, CA, and SZ unless the file's
// own root gave it.
std::vector<std::string> Compared(const std::vector<std::string>& lines, const std::vector<std::string>& original)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const std::string path = line.substr(0, line.find('\t'));
        const bool root = path.find('.') == std::string::npos;
        const std::string name = line.substr(path.size() + 1, line.find('\t', path.size() + 1) - path.size() - 1);
        if (root && (name == "GM" || name == "FF" || name == "CA"))
            continue;
        if (root && name == "SZ" && std::none_of(original.begin(), original.end(), [&](const std::string& o) {
                return o.starts_with(path + "\tSZ\t");
            }))
            continue;
        kept.push_back(line);
    }
    return kept;
}

TEST(RealTrees, WrittenBackTheyAreReadAsTheSameTreesByAnotherReader)
{
    std::string why;
    const fs::path sabaki = SabakiFolder(why);
    if (sabaki.empty())
        GTEST_SKIP() << why;
    const fs::path out = fs::temp_directory_path() / ("tarvel-real-trees-" + std::to_string(::getpid()));
    fs::create_directories(out);
    std::vector<fs::path> originals, written;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".sgf" && extension != ".mgt"))
            continue;
        const std::vector<TSgfGame> games = ReadSgfGames(FileBytes(entry.path()));
        if (std::none_of(games.begin(), games.end(), HoldsMoreThanALine))
            continue;
        std::string text;
        for (const TSgfGame& game : games)
            text += SgfTreeText(game);
        const fs::path copy = out / fs::relative(entry.path(), Corpus).string();
        fs::create_directories(copy.parent_path());
        std::ofstream(copy, std::ios::binary) << text;
        originals.push_back(entry.path());
        written.push_back(copy);
    }
    const auto theirs = SabakiTrees(sabaki, originals);
    const auto ours = SabakiTrees(sabaki, written);
    fs::remove_all(out);
    int same = 0, refused = 0;
    std::ostringstream report;
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const auto original = theirs.find(originals[i].string());
        const auto back = ours.find(written[i].string());
        ASSERT_NE(original, theirs.end()) << originals[i];
        if (original->second == std::vector<std::string>{"!"}) {
            ++refused;
            std::cout << originals[i].string() << ": @sabaki/sgf cannot read it\n";
            continue;
        }
        ASSERT_NE(back, ours.end()) << written[i];
        const std::vector<std::string> a = Compared(original->second, original->second);
        const std::vector<std::string> b = Compared(back->second, original->second);
        if (a == b) {
            ++same;
            continue;
        }
        report << originals[i].string() << ":\n";
        const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        report << "  file:    " << (x == a.end() ? std::string("(end)") : x->substr(0, 200)) << "\n";
        report << "  written: " << (y == b.end() ? std::string("(end)") : y->substr(0, 200)) << "\n";
    }
    std::cout << "real trees: " << same << " of " << originals.size() - refused
              << " files with comments, variations or markup read back as the same trees\n";
    EXPECT_GE(originals.size(), 10u) << "the corpus has too few such files to tell";
    EXPECT_EQ(same + refused, static_cast<int>(originals.size())) << report.str();
}

}  // namespace
