/*
 * Checks that file names from a drop and from the command line come back byte for byte, even when
 * they aren't valid UTF-8. The names travel as QString and are turned back into bytes for the
 * comparison.
 */
#include "ui/FileDrops.h"

#include "ui/WidgetText.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The names' bytes, as the record and the library open them.
std::vector<std::string> Bytes(const QStringList& names)
{
    std::vector<std::string> bytes;
    for (const QString& name : names)
        bytes.push_back(LocalName(name));
    return bytes;
}

}  // namespace

TEST(FileDrops, DroppedNamesKeepTheirBytesAndOnlyLocalFilesCount)
{
    QMimeData data;
    // The https address is left out, while a file URL with the host localhost counts as local.
    data.setUrls({QUrl::fromEncoded("file:///tmp/%C6%E5%C6%D7.sgf"), QUrl::fromEncoded("file:///tmp/%E6%A3%8B%20a.sgf"),
                  QUrl(QStringLiteral("https://example.org/a.sgf")), QUrl::fromEncoded("file://localhost/tmp/b.dbf")});
    EXPECT_EQ((std::vector<std::string>{"/tmp/\xC6\xE5\xC6\xD7.sgf", "/tmp/\xE6\xA3\x8B a.sgf", "/tmp/b.dbf"}),
              Bytes(DroppedFiles(&data)));
    EXPECT_TRUE(DroppedFiles(nullptr).isEmpty());
}

TEST(FileDrops, CommandLineNamesKeepTheirBytes)
{
    const char* const argv[] = {"tarvel-go", "/tmp/\xC6\xE5\xC6\xD7.sgf", "\xE6\xA3\x8B.mgt", nullptr};
    EXPECT_EQ((std::vector<std::string>{"/tmp/\xC6\xE5\xC6\xD7.sgf", "\xE6\xA3\x8B.mgt"}),
              Bytes(CommandLineFiles(3, argv)));
    // Bytes that are valid UTF-8 also read as the character itself.
    EXPECT_EQ(QStringLiteral("棋.mgt"), CommandLineFiles(3, argv).value(1));
    // The count decides, not the array: with 1 there is just the program's name.
    EXPECT_TRUE(CommandLineFiles(1, argv).isEmpty());
}
