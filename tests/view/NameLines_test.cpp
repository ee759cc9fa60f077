/*
 * Checks how a player's name is broken into the lines of a narrow column.
 */
#include "view/NameLines.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The names' face and column as the board draws them at its first size.
QFont NameFont()
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Micro Hei")});
    // At 16 pixels a full-width character fills more than half of the 30 pixel column, so such a
    // name gets one character a line.
    font.setPixelSize(16);
    return font;
}
constexpr int Width = 30;
constexpr int Lines = 5;

}  // namespace

TEST(NameLines, WholeWhereTheyFitWrappedAtSpacesCutWithAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* Name;
        QStringList Expected;  // empty: cut, checked by its shape below
        int LineCount;
    } cases[] = {
        {"GNU Go 3.8", {"GNU", "Go", "3.8"}, 3},
        {"本因坊秀策", {"本", "因", "坊", "秀", "策"}, 5},
        {"  a   b ", {"a b"}, 1},
        {"", {}, 0},
        {"本因坊秀策丈和", {}, 5},
        {"Kobayashi Koichi", {}, 2},
    };
    const QFontMetrics metrics(NameFont());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList lines = NameLines(QString::fromUtf8(c.Name), NameFont(), Width, Lines);
        // Stops here on a wrong count, so that back() below is never called on an empty list.
        ASSERT_EQ(c.LineCount, lines.size()) << lines.join(QLatin1Char('|')).toStdString();
        // An empty Expected with a count above 0 marks a cut name. Where the cut falls depends on
        // the font, so only the width and the final ellipsis are checked. The empty name has count
        // 0 and is compared directly.
        if (!c.Expected.isEmpty() || c.LineCount == 0) {
            EXPECT_EQ(c.Expected, lines);
            continue;
        }
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), Width) << line.toStdString();
        EXPECT_TRUE(lines.back().endsWith(ellipsis)) << lines.back().toStdString();
    }
}
