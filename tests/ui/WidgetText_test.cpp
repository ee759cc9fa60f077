/*
 * Checks the conversions between text on screen and stored bytes. Record text goes through
 * GB18030, while file names keep whatever bytes they came with. Such a name has two forms: one
 * that turns back into its bytes and one fit to show.
 */
#include "ui/WidgetText.h"

#include <gtest/gtest.h>

TEST(WidgetText, ExtensionsAreAppendedOnlyWhenMissing)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    // The comparison ignores case and looks at the end of the name: game.SGF stays, game.txt
    // becomes game.txt.sgf, and the dot in the folder t.d doesn't count.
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

TEST(WidgetText, FileNamesKeepTheirBytesWhateverTheCharsetAndShowReplacementsForTheOthers)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        QString Shown;
    };
    const QString r(QChar::ReplacementCharacter);
    // Each byte outside a well-formed character shows as one replacement: four GBK bytes give
    // four, a three-byte character cut after two gives two. The literal with the lone byte is
    // split because the b after it would be read as another hex digit.
    const Case cases[] = {
        {"UTF-8", "/tmp/\xE6\xA3\x8B\xE8\xB0\xB1.sgf", QStringLiteral("/tmp/棋谱.sgf")},
        {"GBK", "/tmp/\xC6\xE5\xC6\xD7.sgf", "/tmp/" + r + r + r + r + ".sgf"},
        {"GBK then UTF-8", "\xC6\xE5-\xE6\xA3\x8B", r + r + QStringLiteral("-棋")},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a" + r + "b"},
        {"an overlong slash", "\xC0\xAF", r + r},
        {"a surrogate in UTF-8 form", "\xED\xA0\x80", r + r + r},
        {"a character cut at the end", "x\xE6\xA3", "x" + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"four bytes, well formed", "\xF0\x9F\x80\x84", QString::fromUcs4(U"\U0001F004", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = FromLocalName(c.Bytes);
        // The name itself still yields the original bytes; the replacements appear in what
        // ShownName returns.
        EXPECT_EQ(c.Bytes, LocalName(name));
        EXPECT_EQ(c.Shown, ShownName(name));
    }
}
