// Files imported on the pool of workers give the library that importing them one by one gives:
// the same rows in the same order, the same duplicates, failures and counts.

#include "LibraryTestSupport.h"
#include "library/LibraryStore.h"
#include "library/PosixFile.h"
#include "record/Errors.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

struct TImported {
    std::vector<std::uint8_t> Table;
    std::vector<std::uint8_t> Moves;
    // For each file imported, what made it fail (empty when nothing did).
    std::vector<std::string> Failures;
    TTarvelDbf::TImportCounts Counts;
};

// A new library at name with files imported either one by one through ImportFile, each failure
// noted and the import going on, or on threads workers through ImportFiles, stopped after file
// number lastFile.
TImported Import(const std::string& name, const std::vector<std::string>& files, bool skipDuplicates, unsigned threads,
                 std::size_t lastFile = std::numeric_limits<std::size_t>::max())
{
    TImported imported;
    {
        TTarvelDbf store;
        store.Table.OnConfirmOverwrite = [](const std::string&) { return true; };
        EXPECT_NE(nullptr, store.CreateLibrary(name));
        store.SkipDuplicates = skipDuplicates;
        if (threads == 0) {
            for (std::size_t k = 0; k < files.size() && k <= lastFile; ++k) {
                try {
                    store.ImportFile(files[k]);
                    imported.Failures.emplace_back();
                } catch (const std::exception& e) {
                    imported.Failures.emplace_back(e.what());
                }
            }
        } else {
            store.ImportFiles(
                files,
                [&](std::size_t file, const std::exception_ptr& failure) {
                    EXPECT_EQ(imported.Failures.size(), file);
                    imported.Failures.emplace_back();
                    if (failure) {
                        try {
                            std::rethrow_exception(failure);
                        } catch (const std::exception& e) {
                            imported.Failures.back() = e.what();
                        }
                    }
                    store.FlushWhenDue();
                    return file < lastFile;
                },
                threads);
        }
        imported.Counts = store.ImportCounts;
        store.CloseLibrary();
    }
    imported.Table = FileBytes(name);
    imported.Moves = FileBytes(TTarvelDbf::MoveFileName(name));
    return imported;
}

void ExpectSame(const TImported& expected, const TImported& got)
{
    ASSERT_EQ(expected.Failures.size(), got.Failures.size());
    for (std::size_t k = 0; k < expected.Failures.size(); ++k)
        EXPECT_EQ(expected.Failures[k], got.Failures[k]) << "file " << k;
    EXPECT_EQ(expected.Counts.Imported, got.Counts.Imported);
    EXPECT_EQ(expected.Counts.Duplicates, got.Counts.Duplicates);
    EXPECT_EQ(expected.Counts.OtherBoards, got.Counts.OtherBoards);
    EXPECT_EQ(expected.Counts.TextsLost, got.Counts.TextsLost);
    EXPECT_TRUE(expected.Table == got.Table) << "the table differs";
    EXPECT_TRUE(expected.Moves == got.Moves) << "the move file differs";
}

class ImportFilesTest : public ::testing::Test {
protected:
    TempFolder Folder;

    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Folder / name, std::ios::binary) << text;
        return Folder / name;
    }

    // Files of every kind an import meets, several of each, so that the workers run ahead.
    std::vector<std::string> MixedFiles()
    {
        std::string tooLong = "(;GN[long]";  // more moves than a row's COUNT can say
        for (int i = 0; i < 10000; ++i)
            tooLong += i % 2 == 0 ? ";B[aa]" : ";W[bb]";
        tooLong += ")";
        const std::vector<std::string> kinds = {
            Write("collection.sgf",
                  "(;GN[one]PB[a];B[dd];W[pp])\n(;GN[nine]SZ[9];B[cc])\n"
                  "(;GN[two]PB[b];B[qd](;W[dc])(;W[cd]))(;GN[one again]PB[a];B[dd];W[pp])"),
            Write("game.sgf", SgfOfMoves(40)),
            Folder / "missing.sgf",
            Write("notes.sgf", "no game in here"),
            Write("refused.sgf", "(;GN[before];B[dd])" + tooLong + "(;GN[after];B[ee])"),
            Write("shogi.sgf", "(;GM[4];B[aa])"),
            Write("lost.sgf", "(;CA[Shift_JIS]PB[\x81\xff\x82];B[dd])"),
            Write("setup.sgf", "(;PB[A]PW[B]AB[dd][pp]PL[W];W[qd];B[];W[dq])"),
        };
        std::vector<std::string> files;
        for (int round = 0; round < 6; ++round) {
            for (const std::string& kind : kinds)
                files.push_back(kind);
            files.push_back(Write("own" + std::to_string(round) + ".sgf", SgfOfMoves(10 + round)));
        }
        return files;
    }
};

}  // namespace

TEST_F(ImportFilesTest, ThePoolGivesWhatImportingOneByOneGives)
{
    std::vector<std::string> small;
    for (int i = 0; i < 300; ++i)  // many more files than the workers hold at once
        small.push_back(Write("small" + std::to_string(i) + ".sgf", SgfOfMoves(5 + i % 40)));
    const struct {
        const char* Name;
        std::vector<std::string> Files;
    } cases[] = {
        {"every kind of file", MixedFiles()},
        {"300 small files, every 40th the same game", small},
    };
    for (const auto& c : cases) {
        for (const bool skipDuplicates : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (skipDuplicates ? ", duplicates skipped" : ", duplicates kept"));
            const TImported expected = Import(Folder / "alone.dbf", c.Files, skipDuplicates, 0);
            EXPECT_GT(expected.Counts.Imported, 0);
            // Several times over: the workers' timing differs from run to run, the result must not.
            for (int run = 0; run < 3; ++run) {
                for (const unsigned threads : {1u, 3u, 8u}) {
                    SCOPED_TRACE(std::to_string(threads) + " workers");
                    ExpectSame(expected, Import(Folder / "pool.dbf", c.Files, skipDuplicates, threads));
                }
            }
        }
    }
}

TEST_F(ImportFilesTest, AnImportStoppedAfterAFileKeepsTheFilesBeforeItAndNoMore)
{
    const std::vector<std::string> files = MixedFiles();
    for (const std::size_t last : {std::size_t{0}, std::size_t{4}, files.size() / 2}) {
        SCOPED_TRACE("stopped after file " + std::to_string(last));
        ExpectSame(Import(Folder / "alone.dbf", files, true, 0, last),
                   Import(Folder / "pool.dbf", files, true, 4, last));
    }
}

namespace {

// Every write to the tracked files, in order, so that a test can see the files as a process
// killed after any of them leaves them.
class TWriteJournal : public TFileJournal {
public:
    struct TWrite {
        std::string File;
        std::int64_t Offset;
        std::vector<std::uint8_t> Bytes;
    };

    explicit TWriteJournal(const std::vector<std::string>& files)
    {
        for (const std::string& f : files)
            Before[f] = FileBytes(f);
        TPosixFile::Journal = this;
    }
    ~TWriteJournal() override { TPosixFile::Journal = nullptr; }

    void Wrote(const std::string& file, std::int64_t offset, const void* bytes, std::size_t count) override
    {
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        Writes.push_back({file, offset, std::vector<std::uint8_t>(b, b + count)});
    }
    void Truncated(const std::string&, std::int64_t) override { ADD_FAILURE() << "an import truncates nothing"; }
    void Flushed(const std::string&) override {}

    // Writes the files as they stood after the first count writes.
    void Replay(std::size_t count) const
    {
        std::map<std::string, std::vector<std::uint8_t>> files = Before;
        for (std::size_t k = 0; k < count; ++k) {
            std::vector<std::uint8_t>& b = files.at(Writes[k].File);
            const auto at = static_cast<std::size_t>(Writes[k].Offset);
            if (b.size() < at + Writes[k].Bytes.size())
                b.resize(at + Writes[k].Bytes.size(), 0);
            std::copy(Writes[k].Bytes.begin(), Writes[k].Bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (const auto& [file, bytes] : files)
            WriteBytes(file, bytes);
    }

    std::map<std::string, std::vector<std::uint8_t>> Before;
    std::vector<TWrite> Writes;
};

}  // namespace

// The rows of an import reach the file some hundred at a time, each run of moves before the rows
// that point at it and the header's count after them: a process killed after any write leaves
// the library as it stood after some game, every row it counts whole.
TEST_F(ImportFilesTest, AKilledImportLeavesWholeGames)
{
    std::string collection;
    for (int k = 0; k < 40; ++k)
        collection += SgfOfMoves(30 + k);
    collection += SgfOfMoves(400);  // more moves than one block holds
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i)
        files.push_back(Write("c" + std::to_string(i) + ".sgf", collection));
    const std::string name = Folder / "games.dbf";
    const std::string moves = Folder / "games.Dat";
    {
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.CreateLibrary(name));
    }
    TWriteJournal journal({name, moves});
    {
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.OpenLibrary(name));
        store.ImportFiles(
            files, [](std::size_t, const std::exception_ptr&) { return true; }, 4);
        TPosixFile::Journal = nullptr;
        store.CloseLibrary();
    }
    ASSERT_LT(journal.Writes.size(), 100u) << "the rows are written together";
    std::int32_t lastRows = 0;
    for (std::size_t cut = 0; cut <= journal.Writes.size(); ++cut) {
        SCOPED_TRACE("killed after write " + std::to_string(cut));
        journal.Replay(cut);
        TTarvelDbf store;
        ASSERT_NE(nullptr, store.OpenLibrary(name));
        const std::int32_t rows = store.Table.RecordCount();
        EXPECT_GE(rows, lastRows);
        lastRows = rows;
        TGoInOut back;
        for (std::int32_t recNo = 1; recNo <= rows; ++recNo) {
            back.Clear();
            ASSERT_NO_THROW(store.ReadGameAt(recNo, back)) << recNo;
            const int k = (recNo - 1) % 41;
            ASSERT_EQ(k == 40 ? 400 : 30 + k, back.MoveCount) << recNo;
        }
    }
    EXPECT_EQ(20 * 41, lastRows);
}
