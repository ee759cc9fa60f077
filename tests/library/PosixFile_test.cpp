/*
 * Puts the same list of writes through a file that holds them in memory and one that writes
 * directly. Both must agree on size and on what is read while the writes are held, and on the
 * bytes in the file once WriteHeld has run.
 */
#include "library/PosixFile.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Writes held in memory read back, size and land in the file as the same writes made at once
// would, however they overlap or leave gaps.
TEST(PosixFileTest, HeldWritesGiveWhatWritingAtOnceGives)
{
    TempFolder folder;
    struct TWrite {
        std::int64_t Offset;
        std::string Bytes;
    };
    // In the third case the ten Cs at 2 to 11 cover the end of one run and the start of the next,
    // so the file begins aaCCCCCCCCCCbb.
    const struct {
        const char* Name;
        std::vector<TWrite> Writes;
    } cases[] = {
        {"rows, each followed by the header",
         {{20, "row1"}, {0, "h1"}, {24, "row2"}, {0, "h2"}, {28, "row3"}, {0, "h3"}}},
        {"a write within a held run", {{10, "abcdefgh"}, {12, "XY"}}},
        {"a write across two held runs", {{0, "aaaa"}, {10, "bbbb"}, {2, "CCCCCCCCCC"}}},
        {"a gap before a held run past the end", {{40, "far"}}},
        {"a run that grows over a later one", {{0, "aa"}, {4, "bb"}, {2, "cccc"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string at = folder / "at.bin";
        const std::string held = folder / "held.bin";
        for (const std::string& name : {at, held})
            WriteBytes(name, std::vector<std::uint8_t>(16, '.'));
        TPosixFile direct;
        direct.OpenLocked(at, TPosixFile::TMode::OpenExisting);
        TPosixFile holding;
        holding.OpenLocked(held, TPosixFile::TMode::OpenExisting);
        holding.HoldWrites();
        for (const TWrite& w : c.Writes) {
            direct.WriteAt(w.Offset, w.Bytes.data(), w.Bytes.size());
            holding.WriteAt(w.Offset, w.Bytes.data(), w.Bytes.size());
        }
        ASSERT_EQ(direct.Size(), holding.Size());
        // Eight bytes more than the file has, so both reads run past the end and must return the
        // same count.
        std::vector<char> expected(static_cast<std::size_t>(direct.Size()) + 8);
        std::vector<char> got(expected.size());
        ASSERT_EQ(direct.ReadAt(0, expected.data(), expected.size()), holding.ReadAt(0, got.data(), got.size()));
        EXPECT_EQ(expected, got);
        EXPECT_EQ(16u, FileBytes(held).size()) << "nothing written before WriteHeld";
        holding.WriteHeld();
        EXPECT_EQ(FileBytes(at), FileBytes(held));
    }
}
