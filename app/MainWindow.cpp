#include "app/MainWindow.h"

#include "app/About.h"
#include "app/EngineMatch.h"
#include "app/MarkupTools.h"
#include "app/NewGameDialog.h"
#include "app/SgfEdit.h"
#include "gtp/GtpPosition.h"
#include "librarywin/LibraryWindow.h"
#include "ui/FormStyle.h"
#include "ui/Prompt.h"
#include "ui/RecentFiles.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"
#include "view/Coordinates.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int ClientWidth = 547;
// The tree's column right of the others, with its gap.
constexpr int TreeColumnWidth = 205;
constexpr int ClientHeight = 460;
constexpr int StatusHeight = 19;
constexpr int ButtonWidth = 66;
constexpr int ButtonHeight = 21;
constexpr int CheckBoxHeight = 16;
// Between the board's right edge and the button column.
constexpr int ColumnGap = 7;

// The file dialogs' filters, translated where they are shown.
const char* const RecordOpenFilter = QT_TRANSLATE_NOOP("TForm1", "棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*");
const char* const RecordSaveFilter = QT_TRANSLATE_NOOP("TForm1", "棋谱文件(*.sgf)|*.sgf|所有文件(*.*)|*.*");
const char* const PictureSaveFilter =
    QT_TRANSLATE_NOOP("TForm1", "BMP图像文件(*.bmp)|*.bmp|PNG图像文件(*.png)|*.png|所有文件(*.*)|*.*");
// The position of the PNG entry in PictureSaveFilter.
constexpr int PngFilter = 1;

// The count's result in the interface's language, the winner and the margin apart, as the rules
// word it in Chinese ("黑胜" "3又3/4子", "和棋" alone).
std::pair<QString, QString> StonesWords(const TStonesResult& result)
{
    if (result.QuarterStones == 0)
        return {QCoreApplication::translate("TForm1", "和棋"), QString()};
    const int margin = std::abs(result.QuarterStones);
    const int whole = margin / 4;
    const QString quarters[] = {QString(), QCoreApplication::translate("TForm1", "1/4", "of a stone"),
                                QCoreApplication::translate("TForm1", "1/2", "of a stone"),
                                QCoreApplication::translate("TForm1", "3/4", "of a stone")};
    const QString& fraction = quarters[margin % 4];
    const QString winner = result.QuarterStones > 0 ? QCoreApplication::translate("TForm1", "黑胜")
                                                    : QCoreApplication::translate("TForm1", "白胜");
    if (whole == 0)
        return {winner, QCoreApplication::translate("TForm1", "%1子").arg(fraction)};
    if (fraction.isEmpty())
        return {winner, QCoreApplication::translate("TForm1", "%1子").arg(whole)};
    return {winner, QCoreApplication::translate("TForm1", "%1又%2子").arg(QString::number(whole), fraction)};
}

QWidget* PlacedPanel(QWidget* parent, int x, int y, int width, int height)
{
    auto* panel = new QWidget(parent);
    panel->setGeometry(x, y, width, height);
    return panel;
}

QCheckBox* PlacedCheckBox(QWidget* panel, const QString& caption, int left, int top, bool checked)
{
    auto* box = new QCheckBox(caption, panel);
    box->setChecked(checked);
    // 16 pixels a row, as the side panel's two boxes are stacked.
    box->setGeometry(left, top, panel->width() - left, CheckBoxHeight);
    return box;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr(Caption));
    setFont(FormStyle::FormFont());
    FormStyle::SetSilverBackground(this);
    // The first size is the least: the board grows with the window, never shrinks below it.
    setMinimumSize(ClientWidth + TreeColumnWidth, ClientHeight);
    resize(ClientWidth + TreeColumnWidth, ClientHeight);

    Go1 = new TGoPlay(Game1, this);
    Go1->move(0, 0);
    Go1->SetAutoReviewTimes(2000);

    BuildButtonColumn();
    BuildReviewPanel();
    BuildCountingPanel();
    BuildSidePanel();
    BuildStatusBar();
    BuildTreeColumn();

    BuildNetworkPanel();
    EngineMatch1 = new TEngineMatch(*this);
    EngineMatch1->Panel9->setGeometry(Panel2->geometry());

    SgfEdit1 = new TSgfEdit(this);
    PlaceBesideBoard();
    ConnectBoard();
    // The side panel shows black to move from the start; the move count appears with the first
    // status change or stone.
    Go1->UpdateTurnImage();
    SetStatusText(1, QString());
    FormStyle::CenterOnScreen(this);
    BuildDesktopSide();
}

TForm1::~TForm1()
{
    if (FHookedLibrary != nullptr) {
        FHookedLibrary->SgfEdit1 = nullptr;
        FHookedLibrary->BoardPosition = nullptr;
        FHookedLibrary->OnContinuations = nullptr;
        FHookedLibrary->OnLibraryChanged = nullptr;
    }
    // The board shows Game1, which goes with the window's fields, before the child widgets.
    delete Go1;
}

QPushButton* TForm1::PlacedButton(QWidget* panel, const QString& caption, int left, int top,
                                  std::function<void()> handler)
{
    auto* button = new QPushButton(caption, panel);
    button->setGeometry(left, top, ButtonWidth, ButtonHeight);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { RunReported(handler); });
    return button;
}

void TForm1::BuildButtonColumn()
{
    // Four groups: files; the game's moves, passes and end; the library; the other ways to play.
    Panel2 = PlacedPanel(this, 469, 8, 71, 294);
    Button3 = PlacedButton(Panel2, tr("新游戏"), 0, 1, [this] { Button3Click(); });
    Button2 = PlacedButton(Panel2, tr("读文件"), 0, 22, [this] { Button2Click(); });
    Button1 = PlacedButton(Panel2, tr("保存"), 0, 43, [this] { Button1Click(); });
    Button10 = PlacedButton(Panel2, tr("另存为"), 0, 64, [this] { Button10Click(); });
    Button9 = PlacedButton(Panel2, tr("悔棋"), 0, 93, [this] { Button9Click(); });
    PassButton = PlacedButton(Panel2, tr("停一手"), 0, 114, [this] { PassButtonClick(); });
    ResignButton = PlacedButton(Panel2, tr("认输"), 0, 135, [this] { ResignButtonClick(); });
    Button4 = PlacedButton(Panel2, tr("复盘"), 0, 156, [this] { Button4Click(); });
    Button5 = PlacedButton(Panel2, tr("计算结果"), 0, 177, [this] { Button5Click(); });
    Button18 = PlacedButton(Panel2, tr("存入棋谱库"), 0, 203, [this] { Button18Click(); });
    Button18->setEnabled(false);
    Button13 = PlacedButton(Panel2, tr("棋谱库"), 0, 224, [this] { Button13Click(); });
    Button19 = PlacedButton(Panel2, tr("网络对战"), 0, 250, [this] { Button19Click(); });
    Button21 = PlacedButton(Panel2, tr("人机对战"), 0, 271, [this] { EngineMatch1->Button21Click(); });
}

void TForm1::PassButtonClick()
{
    if (Game1.Mode != gmLocal || Game1.Status != psPlaying || ReviewLingers)
        return;
    Game1.Pass();
    // Both players passed: the game is over but for the count, which the players are offered.
    const TGoInOut& record = Game1.Record;
    if (record.MoveCount >= 2 && record.IsPass(record.MoveCount - 2)
        && Prompt().MessageBox(this, tr("双方连续停一手，现在计算结果吗？"), QString::fromUtf8(Caption),
                               TPromptIcon::Question, TPromptButtons::YesNo)
               == IdYes)
        Button5Click();
}

void TForm1::ResignButtonClick()
{
    TGoInOut& record = Game1.Record;
    if (Game1.Mode != gmLocal || Game1.Status != psPlaying || ReviewLingers || !record.Result.empty())
        return;
    const bool blackResigns = Game1.Rules.SideToMove == TGoManager::Black;
    if (Prompt().MessageBox(this, blackResigns ? tr("黑方认输吗？") : tr("白方认输吗？"), QString::fromUtf8(Caption),
                            TPromptIcon::Question, TPromptButtons::YesNo)
        != IdYes)
        return;
    record.Result = blackResigns ? "W+R" : "B+R";
    record.ParseResult(record.Result);
    Game1.MarkModified();
    DisplayTitle();
    ResignButton->setEnabled(false);
    ShowGameOver();
}

void TForm1::ShowGameOver()
{
    SetStatusText(1, tr("对局结束 %1").arg(Shown(Game1.Record.ResultText)));
}

void TForm1::BuildReviewPanel()
{
    Panel3 = PlacedPanel(this, 469, 8, 70, 111);
    Button11 = PlacedButton(Panel3, tr("上一手"), 0, 2, [this] { Button11Click(); });
    Button6 = PlacedButton(Panel3, tr("下一手"), 0, 23, [this] { Button6Click(); });
    Button7 = PlacedButton(Panel3, tr("结束"), 0, 44, [this] { Button7Click(); });
    Edit1 = new QLineEdit(Panel3);
    Edit1->setGeometry(3, 65, 42, 20);
    Edit1->setTextMargins(1, 0, 1, 0);
    FormStyle::SetSilverBackground(Edit1);
    Button12 = PlacedButton(Panel3, tr("到"), 48, 65, [this] { Button12Click(); });
    Button12->resize(19, 20);
    CheckBox3 = PlacedCheckBox(Panel3, tr("自动复盘"), 0, 92, true);
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this](bool checked) { RunReported([&] { Go1->SetAutoReview(checked); }); });
    // The automatic review's pace, under its box.
    SpinEdit1 = new QDoubleSpinBox(Panel3);
    SpinEdit1->setGeometry(0, 111, ButtonWidth, 20);
    SpinEdit1->setRange(MinReviewSeconds, MaxReviewSeconds);
    SpinEdit1->setSingleStep(0.1);
    SpinEdit1->setDecimals(1);
    SpinEdit1->setSuffix(tr(" 秒"));
    SpinEdit1->setToolTip(tr("自动复盘每一手的间隔（0.2～10秒）"));
    SpinEdit1->setValue(Go1->AutoReviewTimes() / 1000.0);
    connect(SpinEdit1, &QDoubleSpinBox::valueChanged, this, [this](double seconds) { SetReviewInterval(seconds); });
    Panel3->resize(Panel3->width(), 133);
    Panel3->hide();
}

void TForm1::SetReviewInterval(double seconds)
{
    const int ms = static_cast<int>(std::lround(std::clamp(seconds, MinReviewSeconds, MaxReviewSeconds) * 1000));
    Go1->SetAutoReviewTimes(ms);
    TSettings().SetNumber(TSettings::ReviewInterval, ms);
}

void TForm1::BuildCountingPanel()
{
    Panel7 = PlacedPanel(this, 469, 8, 70, 100);
    Button16 = PlacedButton(Panel7, tr("计算"), 0, 1, [this] { Button16Click(); });
    Button17 = PlacedButton(Panel7, tr("取消清除"), 0, 22, [this] { Button17Click(); });
    Button20 = PlacedButton(Panel7, tr("结束", "leaves counting"), 0, 43, [this] { Button20Click(); });
    // The result with komi in stones, under the buttons: the status line has no room for it.
    Label8 = new QLabel(Panel7);
    Label8->setTextFormat(Qt::PlainText);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label8->setGeometry(0, 70, 66, 30);
    Panel7->hide();
}

void TForm1::BuildSidePanel()
{
    Panel8 = PlacedPanel(this, 470, 304, 73, 137);
    Image1 = new QLabel(Panel8);
    Image1->setGeometry(25, 3, 21, 21);
    Button15 = PlacedButton(Panel8, tr("棋谱信息"), 0, 35, [this] { Button15Click(); });
    Button8 = PlacedButton(Panel8, tr("存图像"), 0, 56, [this] { Button8Click(); });
    Button14 = PlacedButton(Panel8, tr("关于"), 0, 77, [this] { Button14Click(); });
    CheckBox2 = PlacedCheckBox(Panel8, tr("落子闪烁"), 0, 103, true);
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool checked) { RunReported([&] { Go1->SetFlashDownChess(checked); }); });
    CheckBox1 = PlacedCheckBox(Panel8, tr("显示序号"), 0, 119, false);
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { RunReported([&] { Go1->SetDisplayNo(checked); }); });
}

void TForm1::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, ClientHeight - StatusHeight, ClientWidth + TreeColumnWidth, StatusHeight);
    const std::array<int, 3> widths{60, 260, 0};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        if (widths[i] > 0)
            panel->setFixedWidth(widths[i]);
        StatusBar1->addWidget(panel, widths[i] > 0 ? 0 : 1);
        StatusPanels[i] = panel;
    }
    StatusPanels[2]->setAlignment(Qt::AlignCenter);
    StatusPanels[2]->setText(tr("Tarvel 0.99 测试版"));
}

void TForm1::ConnectBoard()
{
    Go1->OnClick = [this](TGoPlay*) { RunReported([this] { Go1Click(); }); };
    Go1->OnImageChange = [this](TGoPlay*) { RunReported([this] { Go1ImageChange(); }); };
    Go1->OnPlayStatusChange = [this](TGoPlay*) { RunReported([this] { Go1PlayStatusChange(); }); };
    Go1->OnDontDownChess = [this](TGoPlay*, int x, int y) { RunReported([&] { Go1DontDownChess(x, y); }); };
    Go1->OnTreeChange = [this](TGoPlay*) { RunReported([this] { Go1TreeChange(); }); };
    Go1->OnNodeChange = [this](TGoPlay*) { RunReported([this] { Go1NodeChange(); }); };
    Go1TreeChange();
    Go1NodeChange();
}

QString TForm1::StatusText(int panel) const
{
    return StatusPanels.at(static_cast<std::size_t>(panel))->text();
}

void TForm1::SetStatusText(int panel, const QString& text)
{
    StatusPanels.at(static_cast<std::size_t>(panel))->setText(text);
}

int TForm1::CheckSave()
{
    TGoInOut& record = Game1.Record;
    const bool reviewing = Game1.Status == psReviewing;
    if (!Game1.Modified())
        return IdNo;
    const QString question = CurrentFileName.isEmpty()
                                 ? tr("当前棋谱已改动，是否保存？")
                                 : tr("棋谱文件 %1 已改动，是否保存？").arg(ShownName(CurrentFileName));
    const int answer =
        Prompt().MessageBox(this, question, tr("保存文件"), TPromptIcon::Warning, TPromptButtons::YesNoCancel);
    if (answer != IdYes)
        return answer;
    // A game from a library goes back into it; with no library open it is saved as a file, and a
    // cancelled save dialog keeps the game. The library keeps the line of play: the review goes to
    // its end first, so that the whole line is stored; a file keeps the whole tree wherever the
    // review stands.
    if (record.LibraryStart != -1 && LibraryOpen()) {
        if (reviewing)
            Go1->EndReview();
        Button18Click();
        return IdNo;
    }
    return Button10Click() ? IdNo : IdCancel;
}

void TForm1::DisplayTitle()
{
    const TGoInOut& record = Game1.Record;
    const std::string& name = record.GameName.empty() ? record.Event : record.GameName;
    // "于" joins the place on, so it goes with it.
    const QString game = Shown(name);
    const QString result = Shown(record.ResultText);
    const QString date = Shown(record.Date);
    setWindowTitle(record.Place.empty() ? QStringLiteral("%1 [%2]  %3").arg(game, result, date)
                                        : tr("%1 [%2]  %3于%4").arg(game, result, date, Shown(record.Place)));
}

void TForm1::Button3Click()
{
    TNewGameForm dialog(TSettings().Number(TSettings::NewGameBoardSize, TGoManager::BoardSize, TGoManager::MinSize,
                                           TGoManager::BoardSize),
                        this);
    if (Prompt().ShowModal(dialog) != QDialog::Accepted || CheckSave() != IdNo)
        return;
    TSettings().SetNumber(TSettings::NewGameBoardSize, dialog.BoardSize());
    Go1->NewGame(dialog.BoardSize());
    // Counted with the usual komi unless the game information gives another.
    Game1.Record.Komi = "7.5";
    ForgetFile();
}

void TForm1::ForgetFile()
{
    CurrentFileName.clear();
    setWindowTitle(tr(Caption));
}

void TForm1::Button2Click()
{
    if (CheckSave() != IdNo)
        return;
    const QString name = Prompt().OpenFileName(this, tr("读文件"), tr(RecordOpenFilter));
    if (name.isEmpty())
        return;
    LoadGameFile(name);
}

void TForm1::LoadGameFile(const QString& name)
{
    RefusedMoves.clear();
    // A file that cannot be read throws here, and the game on the board stays as it was.
    const TSgfGame game = LoadSgfGame(LocalName(name));
    Game1.LoadGame(game);
    CurrentFileName = name;
    DisplayTitle();
    TRecentFiles::Add(name);
    ReportRefusedMoves(name);
}

void TForm1::Button1Click()
{
    if (CurrentFileName.isEmpty()) {
        Button10Click();
        return;
    }
    // The whole tree is saved, variations, comments and markup with it; only bytes that could not
    // be read are lost by saving over the file, and that is asked first.
    if (Game1.Record.TextsLost) {
        const int answer = Prompt().MessageBox(
            this, tr("该棋谱文件含有无法识别的文字（已显示为“?”），保存会丢失这些文字。是否另存为新文件？"),
            tr("保存文件"), TPromptIcon::Warning, TPromptButtons::YesNoCancel);
        if (answer == IdYes)
            Button10Click();
        if (answer != IdNo)
            return;
    }
    Game1.SaveSgfFile(LocalName(CurrentFileName));
}

bool TForm1::Button10Click()
{
    const QString name = Prompt().SaveFileName(this, tr("另存为"), tr(RecordSaveFilter));
    if (name.isEmpty())
        return false;
    CurrentFileName = WithExtension(name, QStringLiteral(".sgf"));
    Game1.SaveSgfFile(LocalName(CurrentFileName));
    return true;
}

void TForm1::Button9Click()
{
    Go1->TakeBack(1);
}

void TForm1::Button4Click()
{
    if (Game1.Record.MoveCount >= 2 && Game1.Status == psPlaying)
        Go1->StartReview();
}

void TForm1::Button5Click()
{
    if (Game1.Record.MoveCount < 1)
        return;
    Go1->StartCount();
    DeadMarked = false;
    SetStatusText(1, tr("点击棋盘上的死棋，可以清除。"));
    StonesCounted = false;
    Label8->clear();
    EngineMatch1->MarkDeadStones();
}

void TForm1::Button11Click()
{
    if (ReviewLingers)
        ReviewTo(Game1.Record.MoveCount - 1);
    else
        Go1->ReviewStep(-1);
}

void TForm1::Button6Click()
{
    Go1->ReviewStep(1);
}

void TForm1::Button7Click()
{
    if (ReviewLingers)
        LeaveLingeringReview();
    else
        Go1->EndReview();
}

void TForm1::Button12Click()
{
    if (Edit1->text().isEmpty())
        return;
    // Beyond either end the review shows the first or the last move anyway; clamping first keeps
    // the difference inside the integer range.
    ReviewTo(WholeNumber(Edit1->text()));
}

void TForm1::Button16Click()
{
    if (Game1.Status != psCounting)
        return;
    int white = 0;
    int black = 0;
    int undecided = 0;
    Go1->ComputeResult(white, black, undecided);
    const TGoInOut& record = Game1.Record;
    StonesCount = StonesResult(black, undecided, RecordKomi(record), RecordHandicap(record), record.BoardSize);
    StonesCounted = true;
    // The count decides the game: the status says so and who won, the points after.
    const auto [winner, margin] = StonesWords(StonesCount);
    const QString stones = margin.isEmpty() ? winner : tr("%1%2", "count: winner, margin").arg(winner, margin);
    SetStatusText(1, tr("对局结束 %1（黑%2 白%3 未定%4）").arg(stones).arg(black).arg(white).arg(undecided));
    // Who wins on the first line, by how much on the second: the column is narrow.
    Label8->setText(margin.isEmpty() ? winner : winner + QLatin1Char('\n') + margin);
}

void TForm1::Button17Click()
{
    if (!DeadMarked)
        return;
    DeadMarked = false;
    Go1->RestoreDeadStones();
}

void TForm1::Button20Click()
{
    if (Game1.Status != psCounted)
        return;
    Go1->EndCount();
    SetStatusText(1, QString());
    // The count decides a game that has no result yet, or the game just played against the
    // engine; the result of a game read from a file is not replaced by a count of its position.
    TGoInOut& record = Game1.Record;
    if (StonesCounted && (record.Result.empty() || EngineMatch1->Game.CountsItsGame)) {
        record.Result = StonesCount.Points;
        record.ResultText = StonesCount.Text;
        Game1.MarkModified();
        DisplayTitle();
    }
    StonesCounted = false;
    Label8->clear();
    EngineMatch1->Game.CountsItsGame = false;
}

void TForm1::Button15Click()
{
    TGoInOut copy;
    copy.Assign(Game1.Record);
    if (!SgfEdit1->Execute(copy))
        return;
    // The dialog runs its own loop while the board goes on (an automatic review, the rival's
    // moves): the moves are the board's as they are now.
    copy.Moves = Game1.Record.Moves;
    copy.MoveCount = Game1.Record.MoveCount;
    NetInfoAfter(copy);
    Game1.Record.Assign(copy);
    Game1.MarkModified();
    Go1->DrawPlayerNames();
    DisplayTitle();
}

void TForm1::Button8Click()
{
    int chosenFilter = 0;
    const QString name = Prompt().SaveFileNameFiltered(this, tr("存图像"), tr(PictureSaveFilter), chosenFilter);
    if (name.isEmpty())
        return;
    // A grown board may be saved as it is shown; the first size stays the default.
    int longerSide = 0;
    if (Go1->BoardCell() != TGoPlay::CellSize) {
        const QSize shown = Go1->BoardBitmap.size();
        const int answer = Prompt().MessageBox(this,
                                               tr("按棋盘现在的大小（%1×%2）保存图像吗？\n选“否”按%3×%4保存。")
                                                   .arg(shown.width())
                                                   .arg(shown.height())
                                                   .arg(TGoPlay::PictureWidth)
                                                   .arg(TGoPlay::PictureHeight),
                                               tr("存图像"), TPromptIcon::Question, TPromptButtons::YesNoCancel);
        if (answer == IdCancel)
            return;
        if (answer == IdYes)
            longerSide = shown.width();
    }
    Go1->SaveImage(LocalName(PictureName(name, chosenFilter)), longerSide);
}

void TForm1::Button14Click()
{
    if (AboutForm == nullptr)
        return;
    // Still open from the start: brought to the front rather than run a second time.
    if (AboutForm->isVisible()) {
        AboutForm->raise();
        AboutForm->activateWindow();
        return;
    }
    Prompt().ShowModal(*AboutForm);
}

void TForm1::Go1Click()
{
    if (Game1.Mode == gmEngine) {
        EngineMatch1->Game.UserClicked(Go1->HoverCol, Go1->HoverRow);
        return;
    }
    if (Game1.Mode == gmNetwork) {
        NetGo1Click();
        return;
    }
    // A markup tool puts its mark on the point, or takes it away, in place of a move.
    if (const auto tool = MarkupTools1->Tool(); tool && (Game1.Status == psPlaying || Game1.Status == psReviewing)) {
        Game1.ToggleMark(Go1->HoverCol, Go1->HoverRow, *tool);
        return;
    }
    // The review's click stepped forward; after the review ended by itself it does nothing
    // rather than play a stone.
    if (ReviewLingers)
        return;
    switch (Game1.Status) {
    case psPlaying:
        Go1->PlayAt(Go1->HoverCol, Go1->HoverRow);
        break;
    case psReviewing:
        // A move on an empty point follows the variation that plays it, or starts a new one; a
        // click anywhere else steps forward.
        if (Game1.Rules.OnBoard(Go1->HoverCol, Go1->HoverRow)
            && Game1.Rules.Board[std::size_t(TGoManager::Index(Go1->HoverCol, Go1->HoverRow))] == TGoManager::Empty)
            ReviewPlayAt(Go1->HoverCol, Go1->HoverRow);
        else
            Go1->ReviewStep(1);
        break;
    case psCounting:
        DeadMarked = true;
        Go1->MarkDeadGroup(Go1->HoverCol, Go1->HoverRow);
        break;
    default:
        break;
    }
}

void TForm1::Go1ImageChange()
{
    // The continuations belong to the position they were searched from.
    if (Overlay1 != nullptr && !Overlay1->Labels().empty())
        Overlay1->SetLabels({});
    Image1->setPixmap(QPixmap::fromImage(Go1->TurnBitmap));
    // A game with a result (a resignation, a count, a file's) cannot be resigned again.
    ResignButton->setEnabled(Game1.Record.Result.empty());
    SetStatusText(1, MoveCountText());
    ReviewPositionShown();
}

QString TForm1::MoveCountText() const
{
    const int moves = Game1.Record.MoveCount;
    return (Game1.Status == psReviewing ? tr("已下%1手  共 %2 手。").arg(moves).arg(Game1.ReviewTotal)
                                        : tr("已下%1手", nullptr, moves).arg(moves))
           + LastMoveText();
}

QString TForm1::LastMoveText() const
{
    const TGoInOut& record = Game1.Record;
    const int last = record.MoveCount - 1;
    if (last < 0)
        return QString();
    const bool white = record.MoveColour(last) == TGoManager::White;
    if (record.IsPass(last))
        return white ? tr(" 白停一手") : tr(" 黑停一手");
    int column = 0;
    int row = 0;
    if (!Game1.MovePoint(last, column, row))
        return QString();
    const QString point = PointName(column, row, Coordinates, Game1.Rules.Size);
    return white ? tr(" 白%1").arg(point) : tr(" 黑%1").arg(point);
}

void TForm1::SetCoordinates(TCoordinates form)
{
    // The move count's line names the last move in the form chosen; any other text stays.
    const bool countShown = StatusText(1) == MoveCountText();
    Coordinates = form;
    if (countShown)
        SetStatusText(1, MoveCountText());
    const bool letters = form == TCoordinates::Letters;
    Go1->SetColTitleType(letters ? ctLetter : ctNumber);
    Go1->SetRowTitleType(letters ? ctNumberUp : ctChar);
    // The titles of the other form are wider or narrower: the whole picture is drawn again.
    Go1->FullRepaint();
}

void TForm1::Go1PlayStatusChange()
{
    // A network game counts with the rival in the network panel, which stands in the column: the
    // counting panel's buttons would end the count on this board alone.
    const bool network = Game1.Mode == gmNetwork;
    switch (Game1.Status) {
    case psPlaying:
        SetStatusText(0, tr("游戏中..."));
        Go1ImageChange();
        // The panel under the pointer stays when the automatic review ended by itself, so that
        // the next click does not land on a button of the column.
        ReviewLingers = Go1->StepFromTimer();
        if (ReviewLingers || network)
            break;
        Panel2->show();
        Panel3->hide();
        Panel7->hide();
        break;
    case psReviewing:
        ReviewLingers = false;
        SetStatusText(0, tr("复盘中..."));
        Panel2->hide();
        Panel3->move(Panel2->pos());
        Panel3->show();
        break;
    case psCounted:
    case psCounting:
        SetStatusText(0, tr("计算中..."));
        if (network)
            break;
        Panel7->show();
        Panel2->hide();
        Panel7->move(Panel2->pos());
        break;
    default:
        break;
    }
    UpdateReviewKeys();
}

void TForm1::Go1DontDownChess(int x, int y)
{
    if (Game1.Mode == gmNetwork)
        return;
    RefusedMoves.emplace_back(x, y);
}

void TForm1::ReportRefusedMoves(const QString& source)
{
    if (RefusedMoves.empty())
        return;
    // One message for the whole file: a damaged or foreign file must not bring up a box per move.
    constexpr std::size_t Listed = 10;
    QStringList points;
    for (std::size_t i = 0; i < RefusedMoves.size() && i < Listed; ++i)
        points << tr("坐标%1").arg(
            PointName(RefusedMoves[i].first, RefusedMoves[i].second, Coordinates, Game1.Rules.Size));
    const QString list = points.join(tr("、"));
    const QString text = RefusedMoves.size() > Listed
                             ? tr("%1 中有不能下的着手，已略去：%2 等 %3 处")
                                   .arg(ShownName(source), list, QString::number(RefusedMoves.size()))
                             : tr("%1 中有不能下的着手，已略去：%2").arg(ShownName(source), list);
    RefusedMoves.clear();
    Prompt().MessageBox(this, text, tr("棋谱有错"), TPromptIcon::Error, TPromptButtons::Ok);
}

void TForm1::PlaceBesideBoard()
{
    // The columns right of the board keep their size; the board takes the rest, above the status
    // bar. At the first size this is the board at (0, 0) and the column at 469.
    const int right = ClientWidth - TGoPlay::PictureWidth + FColumnExtra + TreeColumnWidth;
    Go1->setGeometry(0, 0, std::max(TGoPlay::PictureWidth, width() - right),
                     std::max(TGoPlay::PictureHeight, height() - StatusHeight));
    const int column = Go1->width() + ColumnGap;
    for (QWidget* panel : {Panel2, Panel3, Panel7, Panel4, EngineMatch1->Panel9})
        panel->move(column, panel->y());
    Panel8->move(column + 1 + FColumnExtra / 2, Panel8->y());
    StatusBar1->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
    Panel10->setGeometry(width() - TreeColumnWidth + 2, 8, TreeColumnWidth - 8, Go1->height() - 10);
    if (Overlay1 != nullptr)
        Overlay1->SetGrid(Go1->GridOrigin(), Go1->GridCell());
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBesideBoard();
}

void TForm1::ShowInColumn(QWidget* panel)
{
    Panel2->hide();
    panel->move(Panel2->pos());
    panel->show();
}

void TForm1::ShowButtonColumn()
{
    EngineMatch1->Panel9->hide();
    Panel2->show();
}

void TForm1::FormActivate()
{
    if (FActivated)
        return;
    FActivated = true;
    // The greeting does not hold the program up: the files of the command line open at once.
    if (AboutForm != nullptr && TAboutForm::ShownAtStart())
        ShowAboutBeside();
    OpenStartFiles();
}

void TForm1::ShowAboutBeside()
{
    AboutForm->setModal(false);
    AboutForm->winId();
    if (QWindow* window = AboutForm->windowHandle(); window != nullptr && windowHandle() != nullptr)
        window->setTransientParent(windowHandle());
    AboutForm->show();
    AboutForm->raise();
}

bool TForm1::FormClose()
{
    return CheckSave() == IdNo;
}

bool TForm1::event(QEvent* event)
{
    // The start-up work (the about dialog, the files of the command line) follows the activation.
    if (event->type() == QEvent::WindowActivate && !FActivated)
        QMetaObject::invokeMethod(
            this, [this] { RunReported([this] { FormActivate(); }); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    RunReported([&] {
        if (FormClose()) {
            event->accept();
            TSettings().SetBytes(TSettings::MainWindowPlace, saveGeometry());
            // The library window goes with the program's main window.
            if (Form2 != nullptr)
                Form2->hide();
        }
    });
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the window's default button while it can be seen: "到" of the review panel,
    // or the chat's send button in network mode.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : {Button12, Button24}) {
            if (button->isVisibleTo(this) && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

QString PictureName(const QString& name, int chosenFilter)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return name + (chosenFilter == PngFilter ? QStringLiteral(".png") : QStringLiteral(".bmp"));
    if (name.mid(dot).compare(QLatin1String(".png"), Qt::CaseInsensitive) == 0)
        return name;
    return WithExtension(name, QStringLiteral(".bmp"));
}
