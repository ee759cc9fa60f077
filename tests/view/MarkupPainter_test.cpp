/*
 * Checks the marks and arrows drawn over the board by comparing pictures. The fixture plays two
 * stones and keeps a copy of the unmarked board; the tests then set markup on the game, which
 * shows in the board's bitmap without a further call, and look at which cells differ from that
 * copy. Redrawn points, saved files, another picture size and the counting mode are covered as
 * well.
 */
#include "view/BoardView.h"
#include "view/GameTreePanel.h"
#include "view/Tones.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Cell = TGoPlay::CellSize;

QImage CellOf(const QImage& picture, int c, int r, int cell = Cell)
{
    // The picture has a margin one cell wide before the first point, so point 3 starts at 4 *
    // cell.
    return picture.copy(cell * (c + 1), cell * (r + 1), cell, cell);
}

// Pixels of a cell that differ from the same cell of another picture.
int Changed(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, since the loops follow the first one.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

bool HasPixelNear(const QImage& cell, QRgb colour)
{
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb p = cell.pixel(x, y);
            // Each channel may be off by up to 39, so a colour softened by blending still counts.
            if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40
                && std::abs(qBlue(p) - qBlue(colour)) < 40)
                return true;
        }
    return false;
}

class Markup : public ::testing::Test {
protected:
    // SetToneSink returns the sink it replaces, which the destructor puts back so that later tests
    // are not left silent.
    Markup() : FSavedSink(SetToneSink(SilentTone))
    {
        // Flashing and the last-move sign are off, so the stones and the markup alone make the
        // difference between pictures.
        Go.SetFlashDownChess(false);
        Go.SetShowLastMove(false);
        EXPECT_TRUE(Go.PlayAt(3, 3));    // black
        EXPECT_TRUE(Go.PlayAt(15, 15));  // white
        Plain = Go.BoardBitmap.copy();
    }
    ~Markup() override { SetToneSink(FSavedSink); }

    TGame Game;
    // Go is built on Game, so Game has to stay declared before it: members are constructed in this
    // order and destroyed in reverse.
    TGoPlay Go{Game};
    QImage Plain;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(Markup, EachMarkChangesOnlyItsPointAndTakesAColourThatShowsOnIt)
{
    const struct {
        const char* Name;
        TMarkShape Shape;
        int Col, Row;
        QRgb Shows;
    } cases[] = {
        {"triangle on a black stone", TMarkShape::Triangle, 3, 3, qRgb(255, 255, 255)},
        {"square on a white stone", TMarkShape::Square, 15, 15, qRgb(0, 0, 0)},
        {"circle on the board", TMarkShape::Circle, 9, 9, qRgb(0, 0, 0)},
        {"cross on the board", TMarkShape::Cross, 0, 0, qRgb(0, 0, 0)},
        {"label on a black stone", TMarkShape::Label, 3, 3, qRgb(255, 255, 255)},
        {"selected point, tinted blue", TMarkShape::Selected, 10, 4, qRgb(153, 139, 110)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new markup replaces the one before. If the previous case's mark stayed, its cell would
        // add to the count for the whole board and break the equality below.
        Game.SetMarkup({{{std::uint8_t(c.Col), std::uint8_t(c.Row), c.Shape, "A"}}, {}});
        EXPECT_GT(Changed(CellOf(Go.BoardBitmap, c.Col, c.Row), CellOf(Plain, c.Col, c.Row)), 8);
        EXPECT_TRUE(HasPixelNear(CellOf(Go.BoardBitmap, c.Col, c.Row), c.Shows));
        // Everything else is as before.
        EXPECT_EQ(Changed(Go.BoardBitmap, Plain),
                  Changed(CellOf(Go.BoardBitmap, c.Col, c.Row), CellOf(Plain, c.Col, c.Row)));
    }
    Game.SetMarkup({});
    EXPECT_EQ(Plain, Go.BoardBitmap) << "taking the marks away gives the plain board back";
}

TEST_F(Markup, DimmedPointsFadeTowardsTheBoard)
{
    Game.SetMarkup({{{3, 3, TMarkShape::Dimmed, {}}}, {}});
    // The centre of point 3, 3: four cells in, margin included, plus half a cell.
    const QRgb middle = Go.BoardBitmap.pixel(Cell * 4 + Cell / 2, Cell * 4 + Cell / 2);
    EXPECT_GT(qRed(middle), 60) << "the black stone is no longer black";
}

TEST_F(Markup, MarksOutlastARedrawOfTheirPointAndGoIntoSavedPictures)
{
    Game.SetMarkup({{{9, 9, TMarkShape::Triangle, {}},
                     {3, 3, TMarkShape::Square, {}},
                     {15, 15, TMarkShape::Circle, {}},
                     {5, 5, TMarkShape::Cross, {}},
                     {7, 7, TMarkShape::Label, "\xbc\xd7"},  // 甲
                     {11, 11, TMarkShape::Selected, {}},
                     {13, 13, TMarkShape::Dimmed, {}},
                     {12, 3, TMarkShape::Variation, "B"}},
                    {{2, 10, 8, 10, true}, {2, 14, 8, 17, false}}});
    const QImage marked = Go.BoardBitmap.copy();
    // Every cell the arrow crosses changed, the ones beyond it did not.
    for (int c = 2; c <= 8; ++c)
        EXPECT_GT(Changed(CellOf(marked, c, 10), CellOf(Plain, c, 10)), 0) << c;
    EXPECT_EQ(0, Changed(CellOf(marked, 10, 10), CellOf(Plain, 10, 10)));
    // The hover frame redraws single points: their marks and the arrow's piece come back.
    Go.DrawPoint(9, 9, Go.PointImageIndex(9, 9));
    Go.DrawPoint(5, 10, Go.PointImageIndex(5, 10));
    // The whole picture is compared, so the redraw must restore the triangle at 9, 9 and the arrow
    // at 5, 10 and also leave the neighbouring cells untouched.
    EXPECT_EQ(marked, Go.BoardBitmap);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("marked.png"));
    Go.SaveImage(name.toStdString());
    QImage saved;
    ASSERT_TRUE(saved.load(name));
    // Images of different formats do not compare equal, so the loaded picture is brought to RGB32
    // first.
    EXPECT_EQ(marked, saved.convertToFormat(QImage::Format_RGB32));
    // At another size, too.
    const QImage large = Go.PictureAt(42);
    EXPECT_TRUE(HasPixelNear(CellOf(large, 5, 10, 42), qRgb(180, 0, 0)));
    // Writes the large picture to the path in the variable, for looking at by eye; the checks do
    // not depend on it.
    if (qEnvironmentVariableIsSet("TARVEL_MARKUP_PICTURE"))
        large.save(qEnvironmentVariable("TARVEL_MARKUP_PICTURE"));
}

TEST_F(Markup, CountingShowsOwnersWithoutTheMarks)
{
    Game.SetMarkup({{{9, 9, TMarkShape::Circle, {}}}, {}});
    Go.StartCount();
    Go.FullRedraw();
    EXPECT_EQ(CellOf(Plain, 9, 9), CellOf(Go.BoardBitmap, 9, 9));
    Go.EndCount();
    // The circle stayed in the game's markup during the count, and EndCount brings it back without
    // another FullRedraw.
    EXPECT_NE(CellOf(Plain, 9, 9), CellOf(Go.BoardBitmap, 9, 9));
}
