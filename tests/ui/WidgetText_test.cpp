#include "ui/WidgetText.h"

#include <gtest/gtest.h>

TEST(WidgetText, ExtensionsAreAppendedOnlyWhenMissing)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"/t/game", ".sgf", "/t/game.sgf"},       {"/t/game.SGF", ".sgf", "/t/game.SGF"},
        {"/t/game.sgf", ".sgf", "/t/game.sgf"},   {"/t/game.txt", ".sgf", "/t/game.txt.sgf"},
        {"/t/board", ".bmp", "/t/board.bmp"},     {"/t/board.bmp", ".bmp", "/t/board.bmp"},
        {"/t/board.BMP", ".bmp", "/t/board.BMP"}, {"/t/board.dbf", ".bmp", "/t/board.dbf.bmp"},
        {"/t.d/board", ".bmp", "/t.d/board.bmp"}, {"/t/.sgf", ".sgf", "/t/.sgf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString::fromUtf8(c.expected), WithExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)));
    }
}

TEST(WidgetText, StoredBytesShowAsTheirCharactersAndComeBack)
{
    const std::string gbk = "\xC0\xEE\xB2\xFD Go";  // 李昌 Go
    EXPECT_EQ(QStringLiteral("李昌 Go"), Shown(gbk));
    EXPECT_EQ(gbk, ToGb18030(Shown(gbk)));
    // A Korean name, which GBK lacks, is kept as typed.
    EXPECT_EQ(QStringLiteral("이세돌"), Shown(ToGb18030(QStringLiteral("이세돌"))));
    EXPECT_EQ(std::string("/tmp/\xE6\xA3\x8B.sgf"), LocalName(QStringLiteral("/tmp/棋.sgf")))
        << "file names are the user's UTF-8 names";
}
