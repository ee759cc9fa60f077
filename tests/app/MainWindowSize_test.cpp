#include "ScriptedPrompt.h"
#include "app/About.h"
#include "app/MainWindow.h"
#include "rules/GoManager.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window at its first size, as it was drawn before the board could grow and before the
// tree's column stood right of the others: the board and the columns beside it are compared.
const QString DefaultWindowPicture = QStringLiteral(TARVEL_FIXTURES "/view/window-547x460.png");
const QRect BoardAndColumns(0, 0, 547, 441);
// The tree's column adds this much to the window's width.
constexpr int TreeColumn = 205;

QImage BoardAndColumnsOf(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32).copy(BoardAndColumns);
}

class MainWindowSizeTest : public ::testing::Test {
protected:
    MainWindowSizeTest() : FSavedSink(SetToneSink(SilentTone))
    {
        Form.AboutForm = &About;
        // The side panel's boxes as at a first start; the board does not blink, for a still picture.
        Form.CheckBox1->setChecked(false);
        Form.CheckBox2->setChecked(true);
        Form.Go1->SetFlashDownChess(false);
        // A few stones, a capture and the last move's mark.
        for (const auto& [c, r] : {std::pair{3, 3}, {3, 4}, {15, 15}, {4, 3}, {16, 3}, {2, 3}, {9, 9}, {3, 2}})
            EXPECT_TRUE(Form.Go1->PlayAt(c, r));
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    ~MainWindowSizeTest() override { SetToneSink(FSavedSink); }

    // Answers the about box of the first activation, and every question, without a dialog.
    TScriptedPrompt Prompt;
    TForm1 Form;
    TAboutForm About;

private:
    TToneSink FSavedSink;
};

}  // namespace

TEST_F(MainWindowSizeTest, DefaultSizeLooksAsBefore)
{
    const QImage shown = Form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage before = QImage(DefaultWindowPicture).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull()) << DefaultWindowPicture.toStdString();
    EXPECT_EQ(shown.size(), QSize(547 + TreeColumn, 460));
    EXPECT_TRUE(BoardAndColumnsOf(shown) == BoardAndColumnsOf(before));
}

TEST_F(MainWindowSizeTest, TheBoardGrowsWithTheWindowAndTheColumnsStayBeside)
{
    const struct {
        QSize Window;
        int Cell;
    } cases[] = {{{900, 700}, 27}, {{1400, 1000}, 46}, {{752, 900}, 21}, {{752, 460}, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window.width());
        Form.resize(c.Window);
        QCoreApplication::processEvents();
        EXPECT_EQ(QSize(c.Window.width() - 85 - TreeColumn, c.Window.height() - 19), Form.Go1->size());
        EXPECT_EQ(c.Cell, Form.Go1->BoardCell());
        EXPECT_EQ(QSize(22 * c.Cell, 21 * c.Cell), Form.Go1->BoardBitmap.size());
        EXPECT_EQ(Form.Go1->width() + 7, Form.Panel2->x());
        EXPECT_EQ(QSize(71, 294), Form.Panel2->size());
        EXPECT_EQ(Form.Go1->width() + 8, Form.Panel8->x());
        EXPECT_EQ(QRect(0, c.Window.height() - 19, c.Window.width(), 19), Form.StatusBar1->geometry());
        EXPECT_EQ(c.Window.width() - TreeColumn + 2, Form.Panel10->x()) << "the tree's column at the right";
    }
    // Back at the first size, the window is drawn as it was.
    const QImage before = QImage(DefaultWindowPicture);
    EXPECT_TRUE(BoardAndColumnsOf(Form.grab().toImage()) == BoardAndColumnsOf(before));
}

TEST_F(MainWindowSizeTest, AClickOnTheGrownBoardPlaysThePointUnderTheMouse)
{
    Form.resize(1000, 800);
    QCoreApplication::processEvents();
    const QPointF origin = Form.Go1->GridOrigin();
    const qreal cell = Form.Go1->GridCell();
    const QPoint at = (origin + QPointF(10.5 * cell, 12.5 * cell)).toPoint();
    QTest::mouseMove(Form.Go1, at);
    QTest::mouseClick(Form.Go1, Qt::LeftButton, {}, at);
    EXPECT_EQ(TGoManager::Black, Form.Game1.Rules.Board[TGoManager::Index(10, 12)]);
}

TEST_F(MainWindowSizeTest, ASavedPictureKeepsItsSizeWhateverTheWindowsSize)
{
    Form.resize(1200, 900);
    QCoreApplication::processEvents();
    const QImage shown = Form.Go1->PictureAt(21);
    EXPECT_EQ(QSize(462, 441), shown.size());
    Form.resize(547 + TreeColumn, 460);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form.Go1->BoardBitmap == shown) << "drawn at 21 pixels, the big board is the first one";
}

TEST_F(MainWindowSizeTest, SavingAGrownBoardOffersItsSizeOrTheFirstOne)
{
    QTemporaryDir dir;
    Form.resize(1000, 800);
    QCoreApplication::processEvents();
    const QSize shown = Form.Go1->BoardBitmap.size();
    ASSERT_NE(QSize(462, 441), shown);
    const struct {
        int Answer;
        QSize Saved;
    } cases[] = {{IdYes, shown}, {IdNo, QSize(462, 441)}, {IdCancel, QSize(0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        const QString name = dir.filePath(QStringLiteral("board%1.png").arg(c.Answer));
        Prompt.FileNames = {name};
        Prompt.ChosenFilters = {1};
        Prompt.Answers = {c.Answer};
        Form.Button8Click();
        EXPECT_EQ(c.Saved, QImage(name).size());
    }
}
