/*
 * Keeps two positions in step during a game against a GTP engine: the one in FGame and the one
 * inside the engine. A user's move is tried in FGame first and then sent as a GTP command, while
 * the engine's answers come back through the callbacks set in the constructor. EngineColour tells
 * whether a game is on, and Thinking shuts out the user's moves between a request and its answer.
 * Every way to stop goes through End, which clears this state before the window is told.
 * MarkDeadStones works outside a game, during a count, and drops answers that come too late.
 */
#include "play/EngineGame.h"

#include "gtp/GtpEngine.h"
#include "gtp/GtpPosition.h"
#include "play/GameEngine.h"
#include "record/Gb18030.h"

#include <QtGlobal>

#include <iterator>
#include <sstream>
#include <vector>

TEngineGame::TEngineGame(TGame& game, TGameEngine& engine, TGameEngine& judge)
    : FGame(game), FEngine(engine), FJudge(judge)
{
    FEngine.OnReady = [this] { EngineReady(); };
    FEngine.OnMove = [this](int colour, int column, int row) { EngineMoved(colour, column, row); };
    FEngine.OnPass = [this](int) { EnginePassed(); };
    FEngine.OnResign = [this](int colour) {
        Thinking = false;
        FEngine.Close();
        // The colour given is the side that resigned, so a resignation by Black is stored as W+R.
        // The result goes in before End and OnResigned, whose listeners may read it.
        FGame.Record.Result = colour == TGoManager::Black ? "W+R" : "B+R";
        FGame.Record.ParseResult(FGame.Record.Result);
        FGame.MarkModified();
        End();
        if (OnResigned)
            OnResigned(true);
    };
    FEngine.OnError = [this](const std::string& message) { Fail(message); };
    // A judge that fails leaves the marking to the user, as one that cannot tell does.
    FJudge.OnError = [](const std::string&) {};
}

void TEngineGame::Status(const std::string& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TEngineGame::Start(const TEngineGameSetup& setup)
{
    TGoInOut& record = FGame.Record;
    record.Komi = setup.Komi;
    record.Date = setup.Date;
    record.Handicap = setup.Handicap > 0 ? std::to_string(setup.Handicap) : std::string();
    FGame.SetPlayer(setup.UserColour, setup.UserName);
    // Colours are 1 and 2, so taking one from 3 gives the other: a user with 2 leaves 1 for the
    // engine. From here on Playing() is true.
    EngineColour = 3 - setup.UserColour;
    FGame.Mode = gmEngine;
    FHandicap = setup.Handicap;
    FGnuGo = setup.GnuGo;
    FCommandLine = setup.CommandLine;
    LastWasPass = false;
    FUndoWanted = false;
    // Until the engine is ready the board takes no move.
    Thinking = true;
    Status(QT_TRANSLATE_NOOP("TEngineGame", "正在启动电脑引擎…"));
    FEngine.Start(setup.CommandLine, FGame.Rules.Size);
}

void TEngineGame::EngineReady()
{
    std::string name = FEngine.Name().empty() ? "GTP" : FEngine.Name();
    if (!FEngine.Version().empty())
        name += " " + FEngine.Version();
    FGame.SetPlayer(EngineColour, Gb18030::FromUtf8(name));
    FEngine.Send("clear_board");
    // An engine without the command still plays; the komi then stands in the record alone.
    if (FEngine.Has("komi"))
        FEngine.Send("komi " + FGame.Record.Komi);
    if (FHandicap == 0) {
        FirstTurn();
        return;
    }
    // The handicap stones are the game's setup stones; the engine places them at its fixed points
    // or, when it only takes free placement, at the same points chosen here.
    const std::vector<std::string> fixed = FixedHandicapVertices(FHandicap, FGame.Rules.Size);
    std::string command;
    const bool engineChooses = FEngine.Has("fixed_handicap");
    if (engineChooses) {
        command = "fixed_handicap " + std::to_string(FHandicap);
    } else if (FEngine.Has("set_free_handicap")) {
        command = "set_free_handicap";
        for (const std::string& vertex : fixed)
            command += " " + vertex;
    } else {
        FEngine.Close();
        Fail(tr("电脑引擎不会让子（没有 fixed_handicap 和 set_free_handicap 命令）").toStdString());
        return;
    }
    // The answer comes after this method has returned, so the locals are captured by copy.
    // Thinking stays true until then, which keeps moves off the board before the handicap stones
    // are on it.
    FEngine.Send(command, [this, command, fixed, engineChooses](const TGtpAnswer& answer) {
        if (!answer.Ok) {
            FEngine.Close();
            Fail(tr("电脑引擎拒绝了命令“%1”：%2")
                     .arg(QString::fromStdString(command), QString::fromStdString(answer.Text))
                     .toStdString());
            return;
        }
        std::vector<std::string> vertices = fixed;
        if (engineChooses) {
            std::istringstream words(answer.Text);
            // The engine's own points replace the fixed list: an answer of "D4 Q16" becomes two
            // vertices.
            vertices.assign(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        }
        FGame.Record.SetupBlack.clear();
        for (const std::string& vertex : vertices) {
            int column = 0;
            int row = 0;
            if (ParseGtpVertex(vertex, column, row, FGame.Rules.Size))
                FGame.Record.SetupBlack.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
        }
        // Puts the new setup stones on the board before FirstTurn looks at whose turn it is.
        FGame.Rebuild(FGame.Record, FGame.Record.MoveCount);
        FirstTurn();
    });
}

void TEngineGame::FirstTurn()
{
    // Opens the board to the user; Think closes it again at once when the engine is to move.
    Thinking = false;
    if (OnFirstTurn)
        OnFirstTurn();
    if (FGame.Rules.SideToMove == EngineColour)
        Think();
}

void TEngineGame::Think()
{
    Thinking = true;
    Status(QT_TRANSLATE_NOOP("TEngineGame", "电脑思考中…"));
    // The answer arrives later as a move, a pass, a resignation or an error, and the handler of
    // each one clears Thinking.
    FEngine.GenMove(EngineColour);
}

void TEngineGame::UserClicked(int column, int row)
{
    if (!Playing() || Thinking || FGame.Status != psPlaying)
        return;
    // Read before Play, because the command must name the colour that made the move and not the
    // side to move after it.
    const int colour = FGame.Rules.SideToMove;
    // The game judges the point first, so a move it refuses is not sent and the two positions stay
    // equal.
    if (FGame.Play(column, row) != MoveLegal)
        return;
    LastWasPass = false;
    FEngine.Send("play " + GtpColour(colour) + " " + GtpVertex(column, row, FGame.Rules.Size));
    Think();
}

void TEngineGame::EngineMoved(int colour, int column, int row)
{
    Thinking = false;
    // A take-back was asked for during the thinking. The move stays off the board, and
    // TakeBackPair removes it from the engine.
    if (FUndoWanted) {
        TakeBackPair();
        return;
    }
    // The turn is tested first, so a move of the wrong colour is not even tried on the board.
    if (colour != FGame.Rules.SideToMove || FGame.Play(column, row) != MoveLegal) {
        FEngine.Close();
        Fail(tr("电脑引擎的落子 %1 棋盘不接受（该点已有棋子、禁着或不是它下）")
                 .arg(QString::fromStdString(GtpVertex(column, row, FGame.Rules.Size)))
                 .toStdString());
        return;
    }
    LastWasPass = false;
    if (OnEngineMoved)
        OnEngineMoved();
}

void TEngineGame::EnginePassed()
{
    Thinking = false;
    if (FUndoWanted) {
        TakeBackPair();
        return;
    }
    // Read before PlayPass, which sets LastWasPass. If the user has just passed it is true here,
    // and this pass ends the game; after a stone it is false and play goes on.
    const bool second = LastWasPass;
    PlayPass();
    if (OnEngineMoved)
        OnEngineMoved();
    if (second) {
        CountByPasses();
        return;
    }
    Status(QT_TRANSLATE_NOOP("TEngineGame", "电脑停一手"));
}

void TEngineGame::UserPassed()
{
    if (!Playing() || Thinking)
        return;
    const int colour = FGame.Rules.SideToMove;
    const bool second = LastWasPass;
    PlayPass();
    // The closing pass is sent too, so the engine holds the complete game when it is asked for the
    // dead stones.
    FEngine.Send("play " + GtpColour(colour) + " pass");
    if (second) {
        CountByPasses();
        return;
    }
    Think();
}

void TEngineGame::UserTookBack()
{
    if (!Playing() || !FEngine.Ready())
        return;
    if (Thinking) {
        // The engine's answer cannot be called back: its move is taken back when it comes.
        if (FGame.Record.MoveCount >= 1) {
            FUndoWanted = true;
            Status(QT_TRANSLATE_NOOP("TEngineGame", "电脑思考中…（落子后悔棋）"));
        }
        return;
    }
    if (FGame.Record.MoveCount < 2)
        return;
    TakeBackPair();
}

void TEngineGame::TakeBackPair()
{
    // While the engine thought only the user's move is on the board; the engine's, played in the
    // engine alone, goes with it.
    const int onBoard = FUndoWanted ? 1 : 2;
    FUndoWanted = false;
    // A reference, so MoveCount below is the count after the take-back and the commands describe
    // the shortened game.
    const TGoInOut& record = FGame.Record;
    FGame.TakeBack(std::min(onBoard, static_cast<int>(record.MoveCount)));
    if (FEngine.Has("undo")) {
        FEngine.Send("undo");
        FEngine.Send("undo");
    } else {
        for (const std::string& command : GtpPositionCommands(record, record.MoveCount))
            FEngine.Send(command);
    }
    // Worked out again from what is left: a pass may have become the last move, or have ceased to
    // be it.
    LastWasPass = record.MoveCount > 0 && record.IsPass(record.MoveCount - 1);
    if (FGame.Rules.SideToMove == EngineColour)
        Think();
}

void TEngineGame::UserResigned()
{
    if (!Playing())
        return;
    FEngine.Close();
    // The user loses, so the win goes to the engine's colour. It has to be read before End, which
    // sets EngineColour to 0.
    FGame.Record.Result = EngineColour == TGoManager::Black ? "B+R" : "W+R";
    FGame.Record.ParseResult(FGame.Record.Result);
    FGame.MarkModified();
    End();
    if (OnResigned)
        OnResigned(false);
}

void TEngineGame::Leave()
{
    if (!Playing())
        return;
    FEngine.Close();
    End();
}

void TEngineGame::PlayPass()
{
    FGame.Pass();
    LastWasPass = true;
}

void TEngineGame::CountByPasses()
{
    CountsItsGame = true;
    // The engine stays for the dead stones; the count runs as after "计算结果".
    End();
    if (OnCountWanted)
        OnCountWanted();
}

void TEngineGame::End()
{
    // The state is cleared before OnEnded is called, so a listener already finds Playing() false.
    EngineColour = 0;
    FGame.Mode = gmLocal;
    Thinking = false;
    FUndoWanted = false;
    if (OnEnded)
        OnEnded();
}

void TEngineGame::Fail(const std::string& message)
{
    // An error reported when no game is on, for instance while the engine only helps with a count,
    // ends here without a message.
    const bool playing = Playing();
    Thinking = false;
    if (!playing)
        return;
    End();
    // The game stays on the board as it stands and can be saved.
    std::string text = tr("电脑引擎出错，对局停止：\n%1").arg(QString::fromStdString(message)).toStdString();
    // Asked of the program itself, as the message may be in any language.
    if (FGnuGo && !FEngine.Ready() && EngineProgram(FCommandLine).empty())
        text +=
            "\n"
            + tr("请先安装 GNU Go（Debian 的 gnugo 软件包），或在“人机对战”中给出另一个引擎的命令行。").toStdString();
    if (OnFailed)
        OnFailed(text);
}

void TEngineGame::MarkDeadStones(const std::string& judgeCommandLine)
{
    // Each request gets a new number, and MarkDeadFrom compares it with the latest one when the
    // answer comes.
    const std::uint32_t serial = ++FCountSerial;
    // The game's own engine holds the position when the game against it has just ended.
    TGameEngine* engine = FEngine.Ready() && !Playing() ? &FEngine : nullptr;
    if (engine == nullptr) {
        if (judgeCommandLine.empty())
            return;
        engine = &FJudge;
        engine->Start(judgeCommandLine, FGame.Rules.Size);
        for (const std::string& command : GtpPositionCommands(FGame.Record, FGame.Record.MoveCount))
            engine->Send(command);
    }
    // An engine that does not know the command answers "?": the user marks the stones alone.
    engine->Send("final_status_list dead", [this, engine, serial](const TGtpAnswer& answer) {
        // The engine is closed whether it answered or refused, since the dead stones are the last
        // thing asked of it.
        engine->Close();
        MarkDeadFrom(answer.Ok ? answer.Text : std::string(), serial);
    });
}

void TEngineGame::MarkDeadFrom(const std::string& vertices, std::uint32_t serial)
{
    // A count that was ended, or one started after this question, is not touched.
    if (serial != FCountSerial || FGame.Status != psCounting)
        return;
    std::istringstream words(vertices);
    std::string vertex;
    bool marked = false;
    while (words >> vertex) {
        int column = 0;
        int row = 0;
        if (!ParseGtpVertex(vertex, column, row, FGame.Rules.Size))
            continue;
        // TGame::MarkDead is a toggle, so a point already cleared must be skipped. If marking D4
        // has also cleared D5 of the same chain, a call for D5 would bring the chain back.
        if (FGame.Rules.WorkBoard[TGoManager::Index(column, row)] == TGoManager::Empty)
            continue;
        FGame.MarkDead(column, row);
        marked = true;
    }
    if (marked && OnDeadMarked)
        OnDeadMarked();
    Status(marked ? QT_TRANSLATE_NOOP("TEngineGame", "电脑已标出死棋，点击棋盘可以再清除。")
                  : QT_TRANSLATE_NOOP("TEngineGame", "点击棋盘上的死棋，可以清除。"));
}
