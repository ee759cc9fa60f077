#include "app/EngineMatch.h"

#include "app/MainWindow.h"
#include "gtp/GtpEngine.h"
#include "gtp/GtpPosition.h"
#include "play/Game.h"
#include "record/Gbk.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QDate>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <iterator>
#include <sstream>

// Playing the computer: the user plays one colour by clicking as in a local game, the engine the
// other through GTP. Nothing waits for the engine: its answers arrive as events, and while it
// thinks the board ignores clicks.

namespace {

constexpr int ButtonWidth = 66;
constexpr int ButtonHeight = 21;
const QString MatchCaption = QStringLiteral("人机对战");

std::string KomiText(double komi)
{
    std::ostringstream text;
    text << komi;
    return text.str();
}

QPushButton* PlacedButton(QObject* owner, QWidget* panel, const QString& caption, int top,
                          std::function<void()> handler)
{
    auto* button = new QPushButton(caption, panel);
    button->setGeometry(0, top, ButtonWidth, ButtonHeight);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, owner, [handler = std::move(handler)] { RunReported(handler); });
    return button;
}

}  // namespace

TEngineMatch::TEngineMatch(TForm1& form) : QObject(&form), Form(form)
{
    // The column grows by one button; the side panel below keeps its place.
    Form.Panel2->resize(Form.Panel2->width(), 270);
    Button21 = PlacedButton(this, Form.Panel2, MatchCaption, 243, [this] { Button21Click(); });

    Panel9 = new QWidget(&Form);
    Panel9->setGeometry(Form.Panel2->geometry());
    Button25 = PlacedButton(this, Panel9, QStringLiteral("停一手"), 1, [this] { Button25Click(); });
    Button26 = PlacedButton(this, Panel9, QStringLiteral("悔棋"), 22, [this] { Button26Click(); });
    Button27 = PlacedButton(this, Panel9, QStringLiteral("认输"), 43, [this] { Button27Click(); });
    Button28 = PlacedButton(this, Panel9, QStringLiteral("保存"), 77, [this] { Form.Button1Click(); });
    Button29 = PlacedButton(this, Panel9, QStringLiteral("离开"), 111, [this] { Button29Click(); });
    Panel9->hide();

    Engine1 = new TGtpEngine(this);
    Engine1->OnReady = [this](TGtpEngine*) { RunReported([this] { EngineReady(); }); };
    Engine1->OnMove = [this](TGtpEngine*, int colour, int c, int r) {
        RunReported([&] { EngineMoved(colour, c, r); });
    };
    Engine1->OnPass = [this](TGtpEngine*, int colour) { RunReported([&] { EnginePassed(colour); }); };
    Engine1->OnResign = [this](TGtpEngine*, int colour) { RunReported([&] { EngineResigned(colour); }); };
    Engine1->OnError = [this](TGtpEngine*, const std::string& m) { RunReported([&] { EngineFailed(m); }); };
    Judge1 = new TGtpEngine(this);
    // A judge that fails leaves the marking to the user, as one that cannot tell does.
    Judge1->OnError = [](TGtpEngine*, const std::string&) {};
}

TEngineMatch::~TEngineMatch() = default;

bool TEngineMatch::EngineAvailable(const TEngineSettings& settings)
{
    const std::string program = EngineProgram(settings.EngineCommandLine().toStdString());
    return !program.empty() && QFileInfo(QString::fromStdString(program)).isExecutable();
}

void TEngineMatch::Button21Click()
{
    if (Playing() || Form.CheckSave() != IdNo)
        return;
    TEngineForm dialog(&Form);
    dialog.SetSettings(TEngineSettings::Load());
    if (Prompt().ShowModal(dialog) != QDialog::Accepted)
        return;
    Settings = dialog.Settings();
    Settings.Save();

    TGoPlay& board = *Form.Go1;
    board.NewGame();
    Form.CurrentFileName.clear();
    Form.setWindowTitle(QString::fromUtf8(TForm1::Caption));
    TGoInOut& record = board.Game.Record;
    record.Komi = KomiText(Settings.Komi);
    record.Date = ToGbk(QDate::currentDate().toString(Qt::ISODate));
    record.Handicap = Settings.Handicap > 0 ? std::to_string(Settings.Handicap) : std::string();
    const std::string user = ToGbk(Settings.PlayerName);
    (Settings.UserColour == 1 ? record.PlayerBlack : record.PlayerWhite) = user;
    board.DrawPlayerNames();
    EngineColour = 3 - Settings.UserColour;
    LastWasPass = false;
    FUndoWanted = false;
    // Until the engine is ready the board takes no move.
    Thinking = true;
    Form.Panel2->hide();
    Panel9->move(Form.Panel2->pos());
    Panel9->show();
    Form.SetStatusText(1, QStringLiteral("正在启动电脑引擎…"));
    Engine1->MoveTimeoutMs = Settings.MoveSeconds * 1000;
    Engine1->Start(Settings.EngineCommandLine().toStdString());
}

void TEngineMatch::EngineReady()
{
    TGoPlay& board = *Form.Go1;
    TGoInOut& record = board.Game.Record;
    std::string name = Engine1->Name.empty() ? "GTP" : Engine1->Name;
    if (!Engine1->Version.empty())
        name += " " + Engine1->Version;
    (EngineColour == 1 ? record.PlayerBlack : record.PlayerWhite) = Gbk::FromUtf8(name);
    board.DrawPlayerNames();
    Engine1->Send("clear_board");
    if (Engine1->Has("komi"))
        Engine1->Send("komi " + record.Komi);
    if (Settings.Handicap == 0) {
        FirstTurn();
        return;
    }
    // The handicap stones are the game's setup stones; the engine places them at its fixed points
    // or, when it only takes free placement, at the same points chosen here.
    const std::vector<std::string> fixed = FixedHandicapVertices(Settings.Handicap);
    std::string command;
    if (Engine1->Has("fixed_handicap")) {
        command = "fixed_handicap " + std::to_string(Settings.Handicap);
    } else if (Engine1->Has("set_free_handicap")) {
        command = "set_free_handicap";
        for (const std::string& vertex : fixed)
            command += " " + vertex;
    } else {
        Engine1->Close();
        EngineFailed("电脑引擎不会让子（没有 fixed_handicap 和 set_free_handicap 命令）");
        return;
    }
    const bool engineChooses = Engine1->Has("fixed_handicap");
    Engine1->Send(command, [this, command, fixed, engineChooses](const TGtpAnswer& answer) {
        if (!answer.Ok) {
            Engine1->Close();
            EngineFailed("电脑引擎拒绝了命令“" + command + "”：" + answer.Text);
            return;
        }
        std::vector<std::string> vertices = fixed;
        if (engineChooses) {
            std::istringstream words(answer.Text);
            vertices.assign(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        }
        TGoPlay& go = *Form.Go1;
        go.Game.Record.SetupBlack.clear();
        for (const std::string& vertex : vertices) {
            int column = 0;
            int row = 0;
            if (ParseGtpVertex(vertex, column, row))
                go.Game.Record.SetupBlack.push_back(
                    {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
        }
        go.Game.Rules.Reset();
        go.Game.Rules.PlaceSetup(go.Game.Record);
        go.RedrawAfterJump();
        FirstTurn();
    });
}

void TEngineMatch::FirstTurn()
{
    Thinking = false;
    Form.Go1ImageChange();
    if (Form.Go1->Game.Rules.SideToMove == EngineColour)
        Think();
}

void TEngineMatch::Think()
{
    Thinking = true;
    Form.SetStatusText(1, QStringLiteral("电脑思考中…"));
    Engine1->GenMove(EngineColour);
}

void TEngineMatch::Go1Click()
{
    TGoPlay& board = *Form.Go1;
    if (Thinking || board.PlayStatus != psPlaying)
        return;
    UserMoved(board.HoverCol, board.HoverRow);
}

void TEngineMatch::UserMoved(int column, int row)
{
    TGoPlay& board = *Form.Go1;
    const int colour = board.Game.Rules.SideToMove;
    if (!board.PlayAt(column, row))
        return;
    LastWasPass = false;
    Engine1->Send("play " + GtpColour(colour) + " " + GtpVertex(column, row));
    Think();
}

void TEngineMatch::EngineMoved(int colour, int column, int row)
{
    Thinking = false;
    if (FUndoWanted) {
        TakeBackPair();
        return;
    }
    TGoPlay& board = *Form.Go1;
    if (colour != board.Game.Rules.SideToMove || !board.PlayAt(column, row)) {
        Engine1->Close();
        EngineFailed("电脑引擎的落子 " + GtpVertex(column, row) + " 棋盘不接受（该点已有棋子、禁着或不是它下）");
        return;
    }
    LastWasPass = false;
    PlayCue(cueOpponentMove);
}

void TEngineMatch::EnginePassed(int)
{
    Thinking = false;
    if (FUndoWanted) {
        TakeBackPair();
        return;
    }
    const bool second = LastWasPass;
    PlayPass();
    PlayCue(cueOpponentMove);
    if (second) {
        CountByPasses();
        return;
    }
    Form.SetStatusText(1, QStringLiteral("电脑停一手"));
}

void TEngineMatch::EngineResigned(int colour)
{
    Thinking = false;
    const std::string result = colour == 1 ? "W+R" : "B+R";
    GameOver(result, QStringLiteral("电脑认输，你赢了。"));
}

void TEngineMatch::Button25Click()
{
    if (!Playing() || Thinking)
        return;
    const int colour = Form.Go1->Game.Rules.SideToMove;
    const bool second = LastWasPass;
    PlayPass();
    Engine1->Send("play " + GtpColour(colour) + " pass");
    if (second) {
        CountByPasses();
        return;
    }
    Think();
}

void TEngineMatch::Button26Click()
{
    if (!Playing() || !Engine1->Ready())
        return;
    if (Thinking) {
        // The engine's answer cannot be called back: its move is taken back when it comes.
        if (Form.Go1->Game.Record.MoveCount >= 1) {
            FUndoWanted = true;
            Form.SetStatusText(1, QStringLiteral("电脑思考中…（落子后悔棋）"));
        }
        return;
    }
    if (Form.Go1->Game.Record.MoveCount < 2)
        return;
    TakeBackPair();
}

void TEngineMatch::TakeBackPair()
{
    TGoPlay& board = *Form.Go1;
    // While the engine thought only the user's move is on the board; the engine's, played in the
    // engine alone, goes with it.
    const int onBoard = FUndoWanted ? 1 : 2;
    FUndoWanted = false;
    board.TakeBack(std::min(onBoard, static_cast<int>(board.Game.Record.MoveCount)));
    if (Engine1->Has("undo")) {
        Engine1->Send("undo");
        Engine1->Send("undo");
    } else {
        for (const std::string& command : GtpPositionCommands(board.Game.Record, board.Game.Record.MoveCount))
            Engine1->Send(command);
    }
    const TGoInOut& record = board.Game.Record;
    LastWasPass = record.MoveCount > 0 && record.IsPass(record.MoveCount - 1);
    if (board.Game.Rules.SideToMove == EngineColour)
        Think();
}

void TEngineMatch::Button27Click()
{
    if (!Playing())
        return;
    const int answer = Prompt().MessageBox(&Form, QStringLiteral("确定认输吗？"), MatchCaption, TPromptIcon::Question,
                                           TPromptButtons::YesNo);
    if (answer != IdYes)
        return;
    GameOver(EngineColour == 1 ? "B+R" : "W+R", QString());
}

void TEngineMatch::Button29Click()
{
    if (!Playing())
        return;
    Engine1->Close();
    LeavePanel();
}

void TEngineMatch::PlayPass()
{
    TGoPlay& board = *Form.Go1;
    // The stone that was the last move loses its mark once the pass is the last move.
    int lastCol = -1, lastRow = -1;
    const bool hadLast = board.LastMovePoint(lastCol, lastRow);
    board.Game.Pass();
    if (hadLast)
        board.DrawPoint(lastCol, lastRow, board.PointImageIndex(lastCol, lastRow));
    board.UpdateTurnImage();
    LastWasPass = true;
}

void TEngineMatch::GameOver(const std::string& result, const QString& message)
{
    Engine1->Close();
    TGoInOut& record = Form.Go1->Game.Record;
    record.Result = result;
    record.ParseResult(result);
    Form.Go1->MarkModified();
    Form.DisplayTitle();
    LeavePanel();
    if (!message.isEmpty())
        Prompt().MessageBox(&Form, message, MatchCaption, TPromptIcon::Information, TPromptButtons::Ok);
}

void TEngineMatch::CountByPasses()
{
    CountsItsGame = true;
    // The engine stays for the dead stones; the count runs as after "计算结果".
    LeavePanel();
    Form.Button5Click();
}

void TEngineMatch::LeavePanel()
{
    EngineColour = 0;
    Thinking = false;
    FUndoWanted = false;
    Panel9->hide();
    Form.Panel2->show();
    Form.Go1ImageChange();
}

void TEngineMatch::EngineFailed(const std::string& message)
{
    const bool playing = Playing();
    Thinking = false;
    LeavePanel();
    if (!playing)
        return;
    // The game stays on the board as it stands and can be saved.
    QString text = QStringLiteral("电脑引擎出错，对局停止：\n") + QString::fromStdString(message);
    if (Settings.GnuGo && !Engine1->Ready() && message.rfind("找不到电脑引擎程序", 0) == 0)
        text += QStringLiteral("\n请先安装 GNU Go（Debian 的 gnugo 软件包），或在“人机对战”中给出另一个引擎的命令行。");
    Prompt().MessageBox(&Form, text, MatchCaption, TPromptIcon::Error, TPromptButtons::Ok);
}

void TEngineMatch::MarkDeadStones()
{
    const std::uint32_t serial = ++FCountSerial;
    TGoPlay& board = *Form.Go1;
    // The game's own engine holds the position when the game against it has just ended.
    TGtpEngine* engine = Engine1->Ready() && !Playing() ? Engine1 : nullptr;
    if (engine == nullptr) {
        const TEngineSettings settings = TEngineSettings::Load();
        if (!EngineAvailable(settings))
            return;
        engine = Judge1;
        engine->Start(settings.EngineCommandLine().toStdString());
        for (const std::string& command : GtpPositionCommands(board.Game.Record, board.Game.Record.MoveCount))
            engine->Send(command);
    }
    // An engine that does not know the command answers "?": the user marks the stones alone.
    engine->Send("final_status_list dead", [this, engine, serial](const TGtpAnswer& answer) {
        engine->Close();
        MarkDeadFrom(answer.Ok ? answer.Text : std::string(), serial);
    });
}

void TEngineMatch::MarkDeadFrom(const std::string& vertices, std::uint32_t serial)
{
    TGoPlay& board = *Form.Go1;
    // A count that was ended, or one started after this question, is not touched.
    if (serial != FCountSerial || board.PlayStatus != psCounting)
        return;
    std::istringstream words(vertices);
    std::string vertex;
    bool marked = false;
    while (words >> vertex) {
        int column = 0;
        int row = 0;
        if (!ParseGtpVertex(vertex, column, row))
            continue;
        if (board.Game.Rules.WorkBoard[TGoManager::Index(column, row)] == TGoManager::Empty)
            continue;
        board.MarkDeadGroup(column, row);
        marked = true;
    }
    if (marked)
        Form.DeadMarked = true;
    Form.SetStatusText(1, marked ? QStringLiteral("电脑已标出死棋，点击棋盘可以再清除。")
                                 : QStringLiteral("点击棋盘上的死棋，可以清除。"));
}
