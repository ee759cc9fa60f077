// The texts of real game files, as the reader decodes them, held to an independent reader:
// @sabaki/sgf, installed with npm into the build tree the first time (skipped with a message when
// node or npm is missing or the registry cannot be reached). The same is asked of what the writer
// makes of each file: it must name its charset so that the other reader decodes it the same.
// The files and their sources are listed in tests/fixtures/real/SOURCES.md; their positions are
// held to GNU Go's by tests/rules/RealGames_test.cpp.

#include "Sabaki.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Texts by file, then by property name.
using Texts = std::map<std::string, std::map<std::string, std::string>>;

// One replacement for a run of undecodable bytes, whichever form each reader gives it.
std::string Normalized(const std::string& utf8)
{
    std::string out;
    const std::string replacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < utf8.size();) {
        const bool bad = utf8[i] == '?' || utf8.compare(i, replacement.size(), replacement) == 0;
        if (!bad) {
            out += utf8[i++];
            continue;
        }
        if (out.empty() || out.back() != '?')
            out += '?';
        i += utf8[i] == '?' ? 1 : replacement.size();
    }
    return out;
}

Texts SabakiTexts(const fs::path& folder, const std::vector<fs::path>& files)
{
    std::string command = "cd '" + folder.string() + "' && NODE_PATH='" + (folder / "node_modules").string()
                          + "' timeout 30 node '" + TARVEL_SABAKI_SCRIPT + "'";
    for (const fs::path& file : files)
        command += " '" + file.string() + "'";
    Texts texts;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return texts;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(0, ::pclose(pipe)) << "node did not finish";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        texts[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = Normalized(line.substr(b + 1));
    }
    return texts;
}

struct OurGame {
    std::map<std::string, std::string> Texts;
    TGoInOut Record;
};

std::map<std::string, std::string> TextsOf(const TGoInOut& r, bool resultAsWritten)
{
    const std::pair<const char*, const std::string*> fields[] = {
        {"GN", &r.GameName},    {"EV", &r.Event},     {"RO", &r.Round},       {"DT", &r.Date},      {"PC", &r.Place},
        {"PB", &r.PlayerBlack}, {"BR", &r.BlackRank}, {"PW", &r.PlayerWhite}, {"WR", &r.WhiteRank}, {"KM", &r.Komi},
        {"HA", &r.Handicap},    {"TM", &r.Time},      {"SO", &r.Source},      {"US", &r.User},
    };
    std::map<std::string, std::string> texts;
    for (const auto& [name, text] : fields)
        if (!text->empty())
            texts[name] = Normalized(Gb18030::ToUtf8(*text));
    const std::string result = resultAsWritten ? r.SgfResult() : r.Result;
    if (!result.empty())
        texts["RE"] = Normalized(Gb18030::ToUtf8(result));
    return texts;
}

std::vector<fs::path> CorpusFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".sgf" || extension == ".mgt"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The files whose texts differ, each with the texts that do, and the files the other reader
// refuses (its "!" line), which are not compared.
std::string Differences(const std::map<std::string, std::map<std::string, std::string>>& ours, const Texts& theirs,
                        int& compared, int& agreed)
{
    std::ostringstream report;
    compared = agreed = 0;
    for (const auto& [file, texts] : ours) {
        const auto found = theirs.find(file);
        const std::map<std::string, std::string> none;
        const auto& reference = found == theirs.end() ? none : found->second;
        if (reference.contains("!")) {
            report << file << ": @sabaki/sgf cannot read it: " << reference.at("!") << "\n";
            continue;
        }
        ++compared;
        if (texts == reference) {
            ++agreed;
            continue;
        }
        report << file << ":";
        for (const auto& [name, text] : texts)
            if (!reference.contains(name) || reference.at(name) != text)
                report << " " << name << " here [" << text << "] there ["
                       << (reference.contains(name) ? reference.at(name) : "-") << "]";
        for (const auto& [name, text] : reference)
            if (!texts.contains(name))
                report << " " << name << " only there [" << text << "]";
        report << "\n";
    }
    return report.str();
}

}  // namespace

TEST(RealTexts, AgreeWithAnIndependentReaderAndSurviveOurWriter)
{
    std::string why;
    const fs::path sabaki = SabakiFolder(why);
    if (sabaki.empty())
        GTEST_SKIP() << why;
    const std::vector<fs::path> files = CorpusFiles();
    ASSERT_GE(files.size(), 150u);

    const fs::path written = fs::temp_directory_path() / ("tarvel-real-texts-" + std::to_string(::getpid()));
    fs::create_directories(written);
    std::map<std::string, std::map<std::string, std::string>> ours, oursWritten;
    std::vector<fs::path> writtenFiles;
    for (const fs::path& file : files) {
        const std::vector<TSgfGame> games = ReadSgfGames(ReadRecordFile(file.string()), 1);
        ASSERT_EQ(1u, games.size()) << file;
        const TGoInOut& record = games.front().Record;
        ours[file.string()] = TextsOf(record, false);
        const fs::path copy = written / (std::to_string(writtenFiles.size()) + ".sgf");
        std::ofstream(copy, std::ios::binary) << record.SgfText();
        writtenFiles.push_back(copy);
        oursWritten[copy.string()] = TextsOf(record, true);
    }
    const Texts theirs = SabakiTexts(sabaki, files);
    const Texts theirsWritten = SabakiTexts(sabaki, writtenFiles);
    fs::remove_all(written);

    int compared = 0, agreed = 0, comparedWritten = 0, agreedWritten = 0;
    const std::string report = Differences(ours, theirs, compared, agreed);
    const std::string reportWritten = Differences(oursWritten, theirsWritten, comparedWritten, agreedWritten);
    std::cout << "real files: texts of " << agreed << " of " << compared << " files agree with @sabaki/sgf, and of "
              << agreedWritten << " of " << comparedWritten << " as written here\n"
              << report << reportWritten;
    EXPECT_GE(compared * 100, static_cast<int>(files.size()) * 98) << report;
    EXPECT_EQ(compared, agreed) << report;
    // What the writer makes must read right everywhere: none refused, all alike.
    EXPECT_EQ(static_cast<int>(files.size()), comparedWritten) << reportWritten;
    EXPECT_EQ(comparedWritten, agreedWritten) << reportWritten;
}
