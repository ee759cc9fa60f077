/*
 * Plays a game between the user and a rival over a link, keeping the board, the turn, the clocks
 * and the marks of dead stones in step with the other end. The user's actions are checked, applied
 * here and sent; the rival's arrive through RivalPlayed, RivalNamed and RivalControl and go
 * through the same helpers. Take-back, counting and setup need a question and an answer: FAsked
 * holds the user's open question, FRivalAsked the rival's, and the user cannot move while either
 * is open. NetTurn is 1 when the user is to move, 2 when the rival is. LinkMade resets this state
 * for a new game, and End or Lost closes it.
 */
#include "play/NetGame.h"

#include "gtp/GtpPosition.h"
#include "play/GameLink.h"
#include "record/FixedHandicap.h"
#include "record/Gb18030.h"
#include "rules/StonesResult.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>

namespace {

// The handicap stones for 2 to 9, at the star points as players place them (row 0 at the top):
// on 19 in the order a game on 19 has always listed them, so that its record reads as a peer
// without board sizes writes it, elsewhere as a local game places them.
std::vector<TRecordPoint> HandicapPoints(int stones, int size)
{
    // Other sizes take the shared placement; the code below is for 19 alone.
    if (size != TGoManager::BoardSize)
        return FixedHandicapPoints(stones, size);
    const TRecordPoint tr{15, 3}, bl{3, 15}, br{15, 15}, tl{3, 3}, left{3, 9}, right{15, 9}, top{9, 3}, bottom{9, 15},
        centre{9, 9};
    std::vector<TRecordPoint> points;
    if (stones >= 2)
        points = {tr, bl};
    if (stones >= 3)
        points.push_back(br);
    if (stones >= 4)
        points.push_back(tl);
    // Side points come in pairs, and the centre is added last for the odd counts from 5 up: 5 is
    // the corners and the centre, 6 the corners, left and right, 7 those six and the centre. Fewer
    // than 2 stones give an empty list.
    if (stones >= 6) {
        points.push_back(left);
        points.push_back(right);
    }
    if (stones >= 8) {
        points.push_back(top);
        points.push_back(bottom);
    }
    if (stones % 2 != 0 && stones >= 5)
        points.push_back(centre);
    return points;
}

// Whether the stones at a and b are of one chain of board.
bool SameChain(const TGoManager& rules, int ac, int ar, int bc, int br)
{
    // The board is stored by columns with a fixed stride of BoardSize, on smaller boards too:
    // column 3, row 15 is index 3 * 19 + 15 = 72. OnBoard must therefore be asked before indexing
    // a neighbour.
    const auto at = [&](int c, int r) { return rules.Board[static_cast<std::size_t>(c * TGoManager::BoardSize + r)]; };
    const std::uint8_t colour = at(ac, ar);
    // An empty point belongs to no chain, and stones of different colours cannot share one, so
    // both cases end without a search.
    if (colour == TGoManager::Empty || at(bc, br) != colour)
        return false;
    // Flood fill from a through neighbours of the same colour until b turns up. A point is marked
    // as seen when it is put on the list, so none is visited twice.
    std::vector<bool> seen(TGoManager::PointCount, false);
    std::vector<std::pair<int, int>> todo{{ac, ar}};
    seen[static_cast<std::size_t>(ac * TGoManager::BoardSize + ar)] = true;
    while (!todo.empty()) {
        const auto [c, r] = todo.back();
        todo.pop_back();
        if (c == bc && r == br)
            return true;
        const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& n : next) {
            if (!rules.OnBoard(n[0], n[1]) || at(n[0], n[1]) != colour)
                continue;
            const auto index = static_cast<std::size_t>(n[0] * TGoManager::BoardSize + n[1]);
            if (!seen[index]) {
                seen[index] = true;
                todo.emplace_back(n[0], n[1]);
            }
        }
    }
    return false;
}

// How many moves a take-back asked by that side removes: its last move, and the rival's reply
// too when the asker is to move; 0 when there are not so many.
int UndoMoves(const TGame& game, bool askerToMove)
{
    // When the asker is to move, the rival has already replied, and both moves must go to give the
    // asker its turn back. With one move played and the asker to move this gives 0, and the
    // request is refused.
    const int n = askerToMove ? 2 : 1;
    return game.Record.MoveCount >= n ? n : 0;
}

// Seconds in words: "10分钟", "1分30秒", "45秒".
QString DurationWords(int seconds)
{
    // Whole minutes are told without seconds: 600 is "10分钟", 90 falls through to "1分30秒". Hours
    // are not split off, so 3600 is "60分钟".
    if (seconds >= 60 && seconds % 60 == 0)
        return QCoreApplication::translate("TNetGame", "%1分钟").arg(seconds / 60);
    if (seconds >= 60)
        return QCoreApplication::translate("TNetGame", "%1分%2秒").arg(seconds / 60).arg(seconds % 60);
    return QCoreApplication::translate("TNetGame", "%1秒").arg(seconds);
}

// The result as SGF writes it: Winner(Black, "R") is "B+R" for a resignation, "T" stands for a
// loss on time.
std::string Winner(int colour, const char* how)
{
    return std::string(colour == TGoManager::Black ? "B+" : "W+") + how;
}

}  // namespace

TNetGame::TNetGame(TGame& game, TGameLink& link) : FGame(game), FLink(link) {}

int TNetGame::OwnColour() const
{
    // The server has black unless a setup swapped the sides. The colours are 1 and 2, so 3 -
    // colour is the other one, here and throughout.
    const int colour = FLink.IsServer() ? TGoManager::Black : TGoManager::White;
    return FSwapped ? 3 - colour : colour;
}

bool TNetGame::Extended() const
{
    return FLink.Extended();
}

void TNetGame::Enter()
{
    FGame.Mode = gmNetwork;
}

void TNetGame::Wait()
{
    State = nsWaiting;
}

void TNetGame::Challenge()
{
    State = nsChallenging;
}

// Puts the game back to local play; the link is not closed here.
void TNetGame::Leave()
{
    State = nsOff;
    FGame.Mode = gmLocal;
    // The count of the game stays shown while in network mode; outside it the board plays again,
    // and the game may be reviewed and counted anew.
    EndCountShown();
}

void TNetGame::EndCountShown()
{
    if (FGame.Status == psCounting || FGame.Status == psCounted)
        FGame.EndCount();
}

void TNetGame::LinkMade(const std::string& ownName)
{
    // A new game is played, not counted: the count of the game before is put away.
    EndCountShown();
    // Starts from an empty game, so names and setups of the last one are gone. The flags are
    // cleared before OwnColour is asked below, as a swap left from the last game would put the
    // name on the wrong side.
    FGame.NewGame();
    FSwapped = FOver = FLinkLost = FCounting = FAgreed = FRivalAgreed = false;
    FAsked = FRivalAsked = TNetAsk::None;
    FSetup = TGameSetup{};
    FDead.clear();
    FBlackClock.Start({});
    FWhiteClock.Start({});
    // Black moves first and the server has black at this point, so the two ends start with
    // opposite values.
    NetTurn = FLink.IsServer() ? 1 : 2;
    State = nsLinked;
    if (ownName.empty())
        return;
    // The name goes out as a plain command, not as a control message, so this does not depend on
    // Extended.
    FGame.SetPlayer(OwnColour(), ownName);
    FLink.SendCommand(ownName);
}

bool TNetGame::Playing() const
{
    return Linked() && !FOver && !FCounting;
}

bool TNetGame::UserClicked(int column, int row)
{
    // While counting, a click marks stones instead of playing.
    if (FCounting)
        return UserMarked(column, row);
    // A question waiting for its answer holds the game.
    if (!Playing() || NetTurn != 1 || FAsked != TNetAsk::None || FRivalAsked != TNetAsk::None)
        return false;
    // An illegal move stops here: nothing is sent and the turn stays with the user.
    if (FGame.Play(column, row) != MoveLegal)
        return false;
    // The move is sent before OwnMoved, which may send the clock, so the rival gets the move first
    // and then the time left after it.
    FLink.SendPlay(column, row);
    OwnMoved();
    return true;
}

TRivalMove TNetGame::RivalPlayed(int column, int row)
{
    // A move out of turn, after the end or during the count leaves the game untouched.
    if (NetTurn != 2 || FOver || FCounting)
        return TRivalMove::Ignored;
    // The turn passes back all the same, so the game can go on.
    NetTurn = 1;
    // A question of the rival's lapses when it plays on instead of waiting.
    if (FRivalAsked == TNetAsk::Undo || FRivalAsked == TNetAsk::Count)
        FRivalAsked = TNetAsk::None;
    // Refused tells the caller that the rules did not allow the move; the turn has passed to the
    // user even so.
    return FGame.Play(column, row) == MoveLegal ? TRivalMove::Played : TRivalMove::Refused;
}

void TNetGame::RivalNamed(const std::string& name)
{
    if (!Linked())
        return;
    FGame.SetPlayer(3 - OwnColour(), name);
}

bool TNetGame::InfoEdited(TGoInOut& copy)
{
    if (!Linked())
        return false;
    // The rival's name is taken from the game again, undoing any edit of it in copy: each side
    // names only itself. The user's own name is then sent on.
    const bool black = OwnColour() == TGoManager::Black;
    (black ? copy.PlayerWhite : copy.PlayerBlack) = black ? FGame.Record.PlayerWhite : FGame.Record.PlayerBlack;
    FLink.SendCommand(black ? copy.PlayerBlack : copy.PlayerWhite);
    return true;
}

// For the kinds that need no more than themselves; a setup, a clock or a mark fills in its own
// control.
void TNetGame::Send(TControlKind kind)
{
    TGameControl control;
    control.Kind = kind;
    FLink.SendControl(control);
}

void TNetGame::Line(const char* utf8)
{
    if (OnSystemLine)
        OnSystemLine(Gb18030::FromUtf8(utf8));
}

// Tells the user that a message of the rival's did not fit the state of the game; the rival gets
// no answer. The text is turned to UTF-8 for Qt and the finished line back to GB18030 for
// OnSystemLine.
void TNetGame::Refuse(const std::string& text)
{
    if (OnSystemLine)
        OnSystemLine(Gb18030::FromUtf8(QCoreApplication::translate("TNetGame", "对方的指令此时不能执行，已忽略：%1")
                                           .arg(QString::fromStdString(Gb18030::ToUtf8(text)))
                                           .toStdString()));
}

void TNetGame::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TNetGame::TurnFromBoard()
{
    // The turn is read from the board and not flipped, since a take-back may remove one move or
    // two and a handicap lets white begin.
    NetTurn = FGame.Rules.SideToMove == OwnColour() ? 1 : 2;
}

void TNetGame::OwnMoved()
{
    // Ends the user's turn after a move or a pass that is already on the board and sent.
    NetTurn = 2;
    TGameClock& clock = ClockOf(OwnColour());
    if (clock.Timed()) {
        clock.Moved();
        TGameControl c;
        c.Kind = TControlKind::Clock;
        // The total after Moved goes to the rival, whose copy of this clock ran on its own ticks
        // and is set right by it.
        c.Millis = clock.Total();
        FLink.SendControl(c);
    }
    Changed();
}

bool TNetGame::UserPass()
{
    // A pass travels as a control message, so unlike a stone it needs a rival that knows them.
    // Passing twice does not start the count here; that takes AskCount and a yes.
    if (!Extended() || !Playing() || NetTurn != 1 || FAsked != TNetAsk::None || FRivalAsked != TNetAsk::None)
        return false;
    FGame.Pass();
    Send(TControlKind::Pass);
    OwnMoved();
    return true;
}

bool TNetGame::UserResign()
{
    // Linked and not over is enough: resigning is open during the count too, on the rival's turn,
    // and with a question pending.
    if (!Extended() || !Linked() || FOver)
        return false;
    Send(TControlKind::Resign);
    Line(QT_TRANSLATE_NOOP("TNetGame", "你认输了。"));
    End(Winner(3 - OwnColour(), "R"));
    return true;
}

// Only asks; the board stays as it is until the rival's UndoYes comes in. Being refused for want
// of moves is decided here, before anything is sent.
bool TNetGame::AskUndo()
{
    if (!Extended() || !Playing() || FAsked != TNetAsk::None || FRivalAsked != TNetAsk::None
        || UndoMoves(FGame, NetTurn == 1) == 0)
        return false;
    Send(TControlKind::UndoAsk);
    FAsked = TNetAsk::Undo;
    Line(QT_TRANSLATE_NOOP("TNetGame", "已请求悔棋，等待对方答复…"));
    Changed();
    return true;
}

bool TNetGame::AskCount()
{
    if (!Extended() || !Playing() || FAsked != TNetAsk::None || FRivalAsked != TNetAsk::None)
        return false;
    Send(TControlKind::CountAsk);
    FAsked = TNetAsk::Count;
    Line(QT_TRANSLATE_NOOP("TNetGame", "已请求计算，等待对方答复…"));
    Changed();
    return true;
}

bool TNetGame::ProposeSetup(const TGameSetup& setup)
{
    // Only the challenger proposes, and only before the first move, because applying a setup
    // replaces the board.
    if (!Extended() || !Playing() || FLink.IsServer() || FGame.Record.MoveCount != 0 || FAsked != TNetAsk::None
        || FRivalAsked != TNetAsk::None)
        return false;
    // A rival without board sizes would refuse the setup as malformed.
    if (setup.BoardSize != TGoManager::BoardSize && !FLink.RivalTakesBoardSize())
        return false;
    TGameControl c;
    c.Kind = TControlKind::Setup;
    c.Setup = setup;
    FLink.SendControl(c);
    // Kept because the rival's yes carries no setup with it; ApplySetup then takes this copy.
    FProposed = setup;
    FAsked = TNetAsk::Setup;
    Line(QT_TRANSLATE_NOOP("TNetGame", "已向擂主提出对局设定，等待答复…"));
    Changed();
    return true;
}

bool TNetGame::AnswerUndo(bool yes)
{
    if (FRivalAsked != TNetAsk::Undo)
        return false;
    // The question is closed before the answer takes effect, so a second answer finds none and
    // returns false.
    FRivalAsked = TNetAsk::None;
    Send(yes ? TControlKind::UndoYes : TControlKind::UndoNo);
    // Undo ends in Changed itself, so only a no has to call it. The answers to a count and a setup
    // work alike.
    if (yes)
        Undo(false);
    else
        Changed();
    return true;
}

bool TNetGame::AnswerCount(bool yes)
{
    if (FRivalAsked != TNetAsk::Count)
        return false;
    FRivalAsked = TNetAsk::None;
    Send(yes ? TControlKind::CountYes : TControlKind::CountNo);
    if (yes)
        StartCounting();
    else
        Changed();
    return true;
}

bool TNetGame::AnswerSetup(bool yes)
{
    if (FRivalAsked != TNetAsk::Setup)
        return false;
    FRivalAsked = TNetAsk::None;
    Send(yes ? TControlKind::SetupYes : TControlKind::SetupNo);
    if (yes)
        ApplySetup(FRivalSetup);
    else
        Changed();
    return true;
}

void TNetGame::Undo(bool askerIsUser)
{
    // Both ends must remove the same number of moves, so the question is whether the asker is to
    // move, not the user. If the user asked after the rival's reply, NetTurn is 1 here and 2 at
    // the rival's end, and both take back two.
    const bool askerToMove = askerIsUser ? NetTurn == 1 : NetTurn == 2;
    const int n = UndoMoves(FGame, askerToMove);
    if (n > 0)
        FGame.TakeBack(n);
    TurnFromBoard();
    Changed();
}

void TNetGame::ApplySetup(const TGameSetup& setup)
{
    // The names go with their players to the colours the setup gives them.
    const bool wasBlack = OwnColour() == TGoManager::Black;
    const std::string ownName = wasBlack ? FGame.Record.PlayerBlack : FGame.Record.PlayerWhite;
    const std::string rivalName = wasBlack ? FGame.Record.PlayerWhite : FGame.Record.PlayerBlack;
    FSetup = setup;
    // The proposer is the challenger, who has white by default, so the sides are swapped exactly
    // when it asks for black. Both ends work this out from the same setup.
    FSwapped = setup.ProposerColour == TGoManager::Black;
    // Copied before NewGame, which puts a new game in place of the one holding these texts.
    TGoInOut record = FGame.Record;
    // The board of the setup, empty: no move was played yet. The record keeps what was told
    // before it (the names) and says the size.
    FGame.NewGame(setup.BoardSize);
    record.BoardSize = FGame.Rules.Size;
    record.Komi = KomiText(setup.KomiHalves);
    record.Handicap = setup.Handicap > 0 ? std::to_string(setup.Handicap) : std::string();
    record.SetupBlack = HandicapPoints(setup.Handicap, setup.BoardSize);
    // White moves first against a handicap; 0 leaves the side to move unstated.
    record.PlayerToMove = setup.Handicap > 0 ? TGoManager::White : 0;
    // The record has one time property, the main time in seconds; the byo-yomi is told in the
    // message window and by the clocks.
    record.Time = setup.Time.Timed() ? std::to_string(setup.Time.MainSeconds) : std::string();
    const bool ownBlack = OwnColour() == TGoManager::Black;
    record.PlayerBlack = ownBlack ? ownName : rivalName;
    record.PlayerWhite = ownBlack ? rivalName : ownName;
    FGame.Load(record);
    FGame.MarkModified();
    // Must follow Load and the new FSwapped, as it compares the side to move with the user's
    // colour. If the challenger takes black with two stones, white begins, so NetTurn becomes 1 at
    // the server and 2 at the challenger.
    TurnFromBoard();
    FBlackClock.Start(setup.Time);
    FWhiteClock.Start(setup.Time);
    // The handicap said the same way to both sides: black receives it, white gives it.
    // Each clause is translated whole with its own punctuation, as the clauses come and go with the
    // setup.
    QString line = ownBlack ? QCoreApplication::translate("TNetGame", "对局设定：你执黑")
                            : QCoreApplication::translate("TNetGame", "对局设定：你执白");
    if (setup.BoardSize != TGoManager::BoardSize)
        line += QCoreApplication::translate("TNetGame", "，%1路棋盘").arg(setup.BoardSize);
    if (setup.Handicap > 0)
        line += QCoreApplication::translate("TNetGame", "，黑先放%1子").arg(setup.Handicap);
    line += QCoreApplication::translate("TNetGame", "，贴%1目").arg(QString::fromStdString(KomiText(setup.KomiHalves)));
    const TTimeSetting& time = setup.Time;
    if (time.Timed())
        line += QCoreApplication::translate("TNetGame", "，用时%1").arg(DurationWords(time.MainSeconds));
    if (time.Periods > 0)
        line += QCoreApplication::translate("TNetGame", "，读秒%1×%2次")
                    .arg(DurationWords(time.ByoYomiSeconds))
                    .arg(time.Periods);
    line += QCoreApplication::translate("TNetGame", "。", "the end of the setup line");
    Line(line.toStdString().c_str());
    Changed();
}

void TNetGame::StartCounting()
{
    // Stops play: while FCounting is set Playing() is false, so moves, passes, new questions and
    // the clocks all rest.
    FCounting = true;
    FAgreed = FRivalAgreed = false;
    // FDead holds one point for each chain marked dead, not all its stones; SameChain finds the
    // chain again from any stone of it.
    FDead.clear();
    FGame.StartCount();
    Line(QT_TRANSLATE_NOOP("TNetGame", "开始计算：双方点选死子，再按“同意”。"));
    Changed();
}

// Sets a chain's mark to a given state for either side; it does not toggle. False means there is
// no stone at the point. Both the user's clicks and the rival's messages end here, so the two
// lists change by the same rules.
bool TNetGame::SetMark(int column, int row, bool dead)
{
    const TGoManager& rules = FGame.Rules;
    if (!rules.OnBoard(column, row)
        || rules.Board[static_cast<std::size_t>(column * TGoManager::BoardSize + row)] == TGoManager::Empty)
        return false;
    const auto marked = std::find_if(FDead.begin(), FDead.end(), [&](const std::pair<int, int>& p) {
        return SameChain(rules, p.first, p.second, column, row);
    });
    // Already as asked: a repeated message changes nothing and leaves the agreements standing.
    if (dead == (marked != FDead.end()))
        return true;
    // An agreement holds for the marks it was given on, so a change by either side voids both and
    // each must agree again.
    FAgreed = FRivalAgreed = false;
    if (dead) {
        FDead.emplace_back(column, row);
        FGame.MarkDead(column, row);
    } else {
        // Only the latest mark can be undone on the board: count again from the position.
        FDead.erase(marked);
        // The count restarts with no marks and the remaining ones are set again in their old
        // order: with A, B and C dead, reviving B recounts and marks A and C.
        FGame.EndCount();
        FGame.StartCount();
        for (const auto& [c, r] : FDead)
            FGame.MarkDead(c, r);
    }
    Changed();
    return true;
}

bool TNetGame::MarkedDead(int column, int row) const
{
    // False outside the count, whatever FDead still holds from the last one.
    return FCounting && FGame.Rules.OnBoard(column, row)
           && std::any_of(FDead.begin(), FDead.end(), [&](const std::pair<int, int>& p) {
                  return SameChain(FGame.Rules, p.first, p.second, column, row);
              });
}

bool TNetGame::UserMarked(int column, int row)
{
    if (!FCounting || FOver || !FGame.Rules.OnBoard(column, row))
        return false;
    // A click toggles, but the new state is what gets sent, as Dead or Alive, so the rival's end
    // need not guess what it was before.
    const bool dead = !MarkedDead(column, row);
    if (!SetMark(column, row, dead))
        return false;
    TGameControl c;
    c.Kind = dead ? TControlKind::Dead : TControlKind::Alive;
    c.Column = column;
    c.Row = row;
    FLink.SendControl(c);
    return true;
}

bool TNetGame::UserAgree()
{
    if (!FCounting || FOver || FAgreed)
        return false;
    FAgreed = true;
    Send(TControlKind::Agree);
    // The side that agrees second finishes at once. The other end finishes when this Agree reaches
    // it, so each end works out the result from its own board and marks.
    if (FRivalAgreed)
        FinishCount();
    else
        Line(QT_TRANSLATE_NOOP("TNetGame", "你已同意，等待对方同意…"));
    return true;
}

void TNetGame::FinishCount()
{
    TCountTally tally;
    FGame.Count(tally);
    // Komi, handicap and size come from the record, where ApplySetup put them, so the result
    // follows the setup both sides took.
    const TStonesResult result = StonesResult(tally.Black, tally.Undecided, RecordKomi(FGame.Record),
                                              RecordHandicap(FGame.Record), FGame.Record.BoardSize);
    FCounting = false;
    End(result.Points == "0" ? std::string("0") : result.Points);
}

// The common end for a resignation, a loss on time and a finished count. Open questions are
// dropped, and the board's count is left on show until Leave or LinkMade puts it away.
void TNetGame::End(const std::string& result)
{
    FOver = true;
    FCounting = false;
    FAsked = FRivalAsked = TNetAsk::None;
    FGame.Record.Result = result;
    // Runs before the line below is built from ResultText.
    FGame.Record.ParseResult(result);
    FGame.MarkModified();
    if (OnSystemLine)
        OnSystemLine(Gb18030::FromUtf8(QCoreApplication::translate("TNetGame", "对局结束：%1")
                                           .arg(QString::fromStdString(Gb18030::ToUtf8(FGame.Record.ResultText)))
                                           .toStdString()));
    Changed();
}

void TNetGame::Lost()
{
    FLinkLost = true;
    FAsked = FRivalAsked = TNetAsk::None;
    // A game still going is closed without a result, since nobody won it; one already over keeps
    // the result it has.
    if (!FOver) {
        FOver = true;
        FCounting = false;
    }
    Changed();
}

void TNetGame::Tick(std::int64_t ms)
{
    // Time runs only in play and not during the count. An open question does not stop it.
    if (!Playing() || !FSetup.Time.Timed())
        return;
    const int mover = NetTurn == 1 ? OwnColour() : 3 - OwnColour();
    TGameClock& clock = ClockOf(mover);
    // Spend has to run for whichever side is to move, so it comes first in the condition. If the
    // rival's clock runs out here nothing more happens: its own end sends the message that ends
    // the game.
    if (clock.Spend(ms) || mover != OwnColour())
        return;
    // Only the side whose time it is decides that it ran out, and tells the rival, so that both
    // end the game alike.
    TGameControl c;
    c.Kind = TControlKind::Clock;
    c.Millis = 0;
    FLink.SendControl(c);
    Line(QT_TRANSLATE_NOOP("TNetGame", "你的时间已用完。"));
    End(Winner(3 - mover, "T"));
}

void TNetGame::RivalControl(const TGameControl& c)
{
    const std::string text = GameControlText(c);
    // One question at a time: a new one from the rival is taken only when neither side has one
    // open.
    const bool quiet = FAsked == TNetAsk::None && FRivalAsked == TNetAsk::None;
    switch (c.Kind) {
    case TControlKind::Hello:
        return;
    case TControlKind::Pass:
        if (!Playing() || NetTurn != 2)
            return Refuse(text);
        FGame.Pass();
        // The rival's pass hands the turn over just as a stone does.
        NetTurn = 1;
        Line(QT_TRANSLATE_NOOP("TNetGame", "对方停一手。"));
        Changed();
        return;
    case TControlKind::Resign:
        if (!Linked() || FOver)
            return Refuse(text);
        Line(QT_TRANSLATE_NOOP("TNetGame", "对方认输了。"));
        End(Winner(OwnColour(), "R"));
        return;
    case TControlKind::UndoAsk:
    case TControlKind::CountAsk: {
        const bool undo = c.Kind == TControlKind::UndoAsk;
        // The rival is the asker here, so NetTurn 2 means that the asker is to move.
        if (!Playing() || !quiet || (undo && UndoMoves(FGame, NetTurn == 2) == 0))
            return Refuse(text);
        FRivalAsked = undo ? TNetAsk::Undo : TNetAsk::Count;
        Line(undo ? QT_TRANSLATE_NOOP("TNetGame", "对方请求悔棋。") : QT_TRANSLATE_NOOP("TNetGame", "对方请求计算。"));
        Changed();
        // Called last, with FRivalAsked already set, so that the handler may answer at once.
        if (OnRivalAsks)
            OnRivalAsks(FRivalAsked);
        return;
    }
    case TControlKind::UndoYes:
    case TControlKind::UndoNo:
        // An answer counts only for the question that is open; a stray or repeated one is refused
        // and changes nothing.
        if (FAsked != TNetAsk::Undo)
            return Refuse(text);
        FAsked = TNetAsk::None;
        if (c.Kind == TControlKind::UndoYes) {
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方同意悔棋。"));
            Undo(true);
        } else {
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方不同意悔棋。"));
            Changed();
        }
        return;
    case TControlKind::CountYes:
    case TControlKind::CountNo:
        if (FAsked != TNetAsk::Count)
            return Refuse(text);
        FAsked = TNetAsk::None;
        if (c.Kind == TControlKind::CountYes) {
            StartCounting();
        } else {
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方不同意计算。"));
            Changed();
        }
        return;
    case TControlKind::Dead:
    case TControlKind::Alive:
        // SetMark runs only if the count is on. It refuses points without a stone, and this end
        // sends no mark back, so marks do not bounce between the two.
        if (!FCounting || FOver || !SetMark(c.Column, c.Row, c.Kind == TControlKind::Dead))
            return Refuse(text);
        return;
    case TControlKind::Agree:
        // A second Agree is refused until a changed mark has cleared the first.
        if (!FCounting || FOver || FRivalAgreed)
            return Refuse(text);
        FRivalAgreed = true;
        if (FAgreed)
            FinishCount();
        else
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方同意了死子的标记。"));
        return;
    case TControlKind::Setup:
        // The counterpart of ProposeSetup: only the server is asked, by the challenger.
        if (!FLink.IsServer() || !Playing() || !quiet)
            return Refuse(text);
        if (FGame.Record.MoveCount != 0) {
            // Answered all the same, so that the challenger does not wait for ever.
            Send(TControlKind::SetupNo);
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方的对局设定在开局落子之后才到，已拒绝。"));
            return;
        }
        // Held until AnswerSetup, which applies it on a yes.
        FRivalSetup = c.Setup;
        FRivalAsked = TNetAsk::Setup;
        Changed();
        if (OnRivalAsks)
            OnRivalAsks(FRivalAsked);
        return;
    case TControlKind::SetupYes:
    case TControlKind::SetupNo:
        if (FAsked != TNetAsk::Setup)
            return Refuse(text);
        FAsked = TNetAsk::None;
        // The board is checked again when the answer comes, because ApplySetup would wipe out a
        // move played since.
        if (c.Kind == TControlKind::SetupYes && FGame.Record.MoveCount == 0) {
            ApplySetup(FProposed);
        } else {
            Line(QT_TRANSLATE_NOOP("TNetGame", "擂主不同意对局设定，按原设定对局。"));
            Changed();
        }
        return;
    case TControlKind::Clock: {
        if (!Linked() || FOver || !FSetup.Time.Timed())
            return Refuse(text);
        TGameClock& clock = ClockOf(3 - OwnColour());
        // The rival's own figure replaces what Tick had reckoned for it here, so delays on the
        // link do not add up.
        clock.SetTotal(c.Millis);
        // Zero is how a side says that its time ran out, as Tick sends it; the user then wins on
        // time.
        if (c.Millis == 0) {
            Line(QT_TRANSLATE_NOOP("TNetGame", "对方的时间已用完。"));
            End(Winner(OwnColour(), "T"));
        }
        return;
    }
    }
}
