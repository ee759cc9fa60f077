#include "net/NetGo.h"
#include "play/Game.h"
#include "play/NetGame.h"
#include "play/NetGoLink.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "tools/Commands.h"
#include "tools/EscapedText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

// tarvel-tool link serve [--port P] [--no-extension] [--hello-wait S] [--record FILE]
// tarvel-tool link connect HOST [--port P] [--no-extension] [--hello-wait S] [--record FILE]
//
// Runs one end of the game link without a window. Every event is printed on stdout as one line
// as it happens: "linked", "play X Y", "message TEXT", "command TEXT", "control TEXT" (a game
// control from the rival), "refused LINE" (one it sent that the link refused), "closed",
// "error CODE TEXT". Texts are their bytes with control bytes and the backslash escaped (\n, \r,
// \t, \\, \xHH), so that a peer cannot make the tool print lines of its choosing. Lines on stdin are sent: "play X Y",
// "say TEXT", "cmd TEXT", and the game controls ("pass", "resign", "undo" for "undo?", "count" for
// "count?", "dead C,R", "agree", "setup ... [size=N]", "clock MS" and the rest); "close" or the end
// of input closes the link and exits. A setup on another board than 19 goes only to a rival whose
// hello listed the size; others have it refused. A control waits for the rival's hello, at most --hello-wait seconds
// after the link stands; a rival that has not said hello by then (an older program) has it
// refused, and so has every control with --no-extension.
//
// With --record FILE the tool plays the game as the window does: its lines are the user's moves
// and answers, refused on stderr when the game does not allow them now (a move out of turn, an
// answer nobody asked for), the rival's are played on its board, the game's own notes go to
// stderr, and the record is written to FILE when the link closes and when the tool ends. The
// clocks of a timed game run as the window's do. Until the first link stands,
// lines that send wait for it (up to 1 MB of them), so a script may pipe its moves in before the rival has come; once a
// link has closed, a line that sends while no link stands is refused with one line on stderr, since nobody will
// read it. A line longer than 1 MB is refused too.

namespace {

const char* const Usage =
    "link serve [--port P] [--no-extension] [--hello-wait S] [--record FILE] | link connect HOST [--port P] "
    "[--no-extension] [--hello-wait S] [--record FILE]";
// How often the clocks of a timed game are brought forward.
constexpr int ClockStepMs = 200;
// What lines that wait for the first link may hold, and what one line may hold: input that nobody
// reads must not make the tool hold it.
constexpr std::size_t MostWaitingBytes = 1 << 20;
constexpr std::size_t LongestLine = 1 << 20;
// Of a refused line, the message quotes this much.
constexpr std::size_t QuotedBytes = 60;

void PrintLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The game control a line of input stands for; false when it is none.
bool ControlLine(const std::string& line, TGameControl& control)
{
    std::string error;
    const std::string text = line == "undo" ? "undo?" : line == "count" ? "count?" : line;
    return ParseGameControl(text, control, error) && control.Kind != TControlKind::Hello;
}

bool Sends(const std::string& line)
{
    const std::string verb = line.substr(0, line.find(' '));
    TGameControl control;
    return verb == "play" || verb == "say" || verb == "cmd" || ControlLine(line, control);
}

// --hello-wait S: seconds, fractions allowed, at most a minute.
bool HelloWaitOption(const std::string& text, int& milliseconds)
{
    double seconds = -1;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(seconds >= 0) || seconds > 60)
        return false;
    milliseconds = static_cast<int>(seconds * 1000);
    return true;
}

bool ParsePoint(const std::string& text, int* value)
{
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, *value);
    return r.ec == std::errc() && r.ptr == end && *value >= 0 && *value <= 18;
}

class TLinkSession {
public:
    TLinkSession(bool serve, const std::string& host, const std::string& port, bool extension, int helloWaitMs,
                 const std::string& recordFile)
        : FServe(serve), FRecordFile(recordFile)
    {
        if (!recordFile.empty()) {
            FGameLink = std::make_unique<TNetGoLink>(FLink);
            FNet = std::make_unique<TNetGame>(FGame, *FGameLink);
            FNet->Enter();
            // The game's own lines, in the terminal's UTF-8 as the tool's other messages.
            FNet->OnSystemLine = [](const std::string& line) {
                std::cerr << "note " << EscapedText(Gb18030::ToUtf8(line)) << "\n";
            };
            FClock.setInterval(ClockStepMs);
            QObject::connect(&FClock, &QTimer::timeout, [this] { FNet->Tick(FClockStep.restart()); });
        }
        FLink.Extension = extension;
        FLink.HelloWaitMs = helloWaitMs;
        FLink.SetPort(port);
        FLink.RivalIPAddress = host;
        FLink.OnLinkCreate = [this](TNetGo*) {
            PrintLine("linked");
            FEverLinked = true;
            if (FNet) {
                FNet->LinkMade(std::string());
                FClockStep.start();
                FClock.start();
            }
            RunQueue();
        };
        FLink.OnRivalHello = [this](TNetGo*) { RunQueue(); };
        FLink.OnRivalSilent = [this](TNetGo*) { RunQueue(); };
        FLink.OnNetControl = [this](const TGameControl& c) {
            PrintLine("control " + GameControlText(c));
            if (FNet)
                FNet->RivalControl(c);
        };
        FLink.OnControlRefused = [](const std::string& line) { PrintLine("refused " + EscapedText(line)); };
        FLink.OnLinkClose = [this](TNetGo*) {
            PrintLine("closed");
            if (FNet) {
                FClock.stop();
                FNet->Lost();
                SaveRecord();
            }
            // A ring master listens on for the next challenger; a challenger is done.
            if (!FServe)
                Quit(0);
        };
        FLink.OnNetPlay = [this](int x, int y) {
            PrintLine("play " + std::to_string(x) + " " + std::to_string(y));
            if (FNet)
                FNet->RivalPlayed(x, y);
        };
        FLink.OnNetMessage = [](const std::string& text) { PrintLine("message " + EscapedText(text)); };
        FLink.OnNetCommand = [this](const std::string& text) {
            PrintLine("command " + EscapedText(text));
            if (FNet)
                FNet->RivalNamed(text);
        };
        FLink.OnError = [this](TNetGo*, int code, const std::string& text) {
            PrintLine("error " + std::to_string(code) + " " + EscapedText(text));
            // A challenge that failed before the link stood has nothing more to wait for.
            if (!FServe && !FLink.Linked)
                Quit(1);
        };
        FStdin = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(FStdin.get(), &QSocketNotifier::activated, [this] { ReadInput(); });
    }

    // Opens the role; false when the ring master could not listen.
    bool Open()
    {
        FLink.Open(FServe);
        if (FServe && FLink.Server->State != wsListening)
            return false;
        if (FServe) {
            // Port 0 lets the system choose; the ring master keeps that port when it listens again.
            FLink.SetPort(std::to_string(FLink.Server->ListeningPort()));
            std::cerr << "listening on port " << FLink.Port() << "\n";
        }
        return true;
    }

    int ExitCode() const { return FExitCode; }
    bool Quitting() const { return FQuitting; }

private:
    void ReadInput()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            FStdin->setEnabled(false);
            if (!FPartial.empty() && !FSkippingLine)
                Take(FPartial);
            FPartial.clear();
            FQueue.push_back("close");
        } else {
            FPartial.append(buffer, static_cast<std::size_t>(n));
            std::size_t from = 0;
            std::size_t end;
            while ((end = FPartial.find('\n', from)) != std::string::npos) {
                std::string line = FPartial.substr(from, end - from);
                from = end + 1;
                if (std::exchange(FSkippingLine, false))
                    continue;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                Take(line);
            }
            FPartial.erase(0, from);
            if (FPartial.size() > LongestLine) {
                if (!FSkippingLine)
                    Refuse(FPartial, "the line is longer than 1 MB");
                FPartial.clear();
                FSkippingLine = true;
            }
        }
        RunQueue();
    }

    // Queues a line of input, unless it sends and cannot be sent: after a link has closed while
    // none stands, or when the lines waiting for the first link hold too much already.
    void Take(const std::string& line)
    {
        if (Sends(line) && !FLink.Linked) {
            if (FEverLinked) {
                Refuse(line, "no link stands");
                return;
            }
            if (FWaitingBytes + line.size() > MostWaitingBytes) {
                Refuse(line, "more than 1 MB of lines wait for the link already");
                return;
            }
        }
        FWaitingBytes += line.size();
        FQueue.push_back(line);
    }

    // One line on stderr saying why line was not sent, with its start.
    static void Refuse(const std::string& line, const char* why)
    {
        const std::string start = line.size() > QuotedBytes ? line.substr(0, QuotedBytes) + "..." : line;
        std::cerr << "tarvel-tool link: not sent, " << why << ": " << EscapedText(start) << "\n";
    }

    // Carries out queued lines in order; a line that sends waits for a link.
    void RunQueue()
    {
        while (!FQueue.empty() && !FQuitting) {
            const std::string line = FQueue.front();
            const std::string verb = line.substr(0, line.find(' '));
            const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
            if (verb == "close") {
                FQueue.clear();
                FWaitingBytes = 0;
                FLink.Close();
                Quit(FExitCode);
                return;
            }
            if (Sends(line) && !FLink.Linked) {
                if (!FEverLinked)
                    return;
                // The link stood and has gone again before this line was reached.
                FQueue.pop_front();
                FWaitingBytes -= line.size();
                Refuse(line, "no link stands");
                continue;
            }
            TGameControl control;
            const bool isControl = ControlLine(line, control);
            // A control waits for the rival's hello, or for the time an older program is given.
            if (isControl && FLink.Extension && !FLink.RivalExtended() && !FLink.RivalSilent())
                return;
            FQueue.pop_front();
            FWaitingBytes -= line.size();
            if (isControl) {
                if (!FLink.RivalExtended())
                    Refuse(line, "the rival's program does not take game controls");
                else if (control.Kind == TControlKind::Setup && control.Setup.BoardSize != 19
                         && !FLink.RivalHas(BoardSizeFeature))
                    Refuse(line, "the rival's program plays on 19 only");
                else if (!FNet)
                    FLink.SendControl(control);
                else if (!PlayControl(control))
                    Refuse(line, "the game does not allow it now");
            } else if (verb == "play" && FNet) {
                int x = 0;
                int y = 0;
                const std::size_t space = rest.find(' ');
                if (space == std::string::npos || !ParsePoint(rest.substr(0, space), &x)
                    || !ParsePoint(rest.substr(space + 1), &y))
                    std::cerr << "tarvel-tool link: not a point of the board: '" << rest << "'\n";
                else if (!FNet->UserClicked(x, y))
                    Refuse(line, "the game does not allow it now");
            } else if (verb == "play") {
                int x = 0;
                int y = 0;
                const std::size_t space = rest.find(' ');
                if (space != std::string::npos && ParsePoint(rest.substr(0, space), &x)
                    && ParsePoint(rest.substr(space + 1), &y))
                    FLink.SendPlay(x, y);
                else
                    std::cerr << "tarvel-tool link: not a point of the board: '" << rest << "'\n";
            } else if (verb == "say") {
                FLink.SendMessage(rest);
            } else if (verb == "cmd") {
                FLink.SendCommand(rest);
                if (FNet && FNet->Linked())
                    FGame.SetPlayer(FNet->OwnColour(), rest);
            } else if (!line.empty()) {
                std::cerr << "tarvel-tool link: unknown line '" << EscapedText(line)
                          << "' (play X Y, say TEXT, cmd TEXT, a game control such as pass, close)\n";
            }
        }
    }

    // A control typed by the user of a recorded game, done as the window does it.
    bool PlayControl(const TGameControl& c)
    {
        TNetGame& net = *FNet;
        switch (c.Kind) {
        case TControlKind::Pass:
            return net.UserPass();
        case TControlKind::Resign:
            return net.UserResign();
        case TControlKind::UndoAsk:
            return net.AskUndo();
        case TControlKind::UndoYes:
        case TControlKind::UndoNo:
            return net.AnswerUndo(c.Kind == TControlKind::UndoYes);
        case TControlKind::CountAsk:
            return net.AskCount();
        case TControlKind::CountYes:
        case TControlKind::CountNo:
            return net.AnswerCount(c.Kind == TControlKind::CountYes);
        case TControlKind::Dead:
        case TControlKind::Alive:
            // A mark as it stands already is no change.
            return net.MarkedDead(c.Column, c.Row) == (c.Kind == TControlKind::Dead) || net.UserMarked(c.Column, c.Row);
        case TControlKind::Agree:
            return net.UserAgree();
        case TControlKind::Setup:
            return net.ProposeSetup(c.Setup);
        case TControlKind::SetupYes:
        case TControlKind::SetupNo:
            return net.AnswerSetup(c.Kind == TControlKind::SetupYes);
        case TControlKind::Hello:
        case TControlKind::Clock:
            return false;
        }
        return false;
    }

    void SaveRecord()
    {
        if (!FNet || !FNet->Linked())
            return;
        try {
            // As the window saves: the game's tree, its root with the record's texts.
            FGame.SaveSgfFile(FRecordFile);
        } catch (const std::exception& error) {
            std::cerr << "tarvel-tool link: " << error.what() << "\n";
            FExitCode = 1;
        }
    }

    void Quit(int code)
    {
        if (FQuitting)
            return;
        SaveRecord();
        if (code == 0)
            code = FExitCode;
        FQuitting = true;
        FExitCode = code;
        FStdin->setEnabled(false);
        QCoreApplication::exit(code);
    }

    bool FServe;
    std::string FRecordFile;
    TNetGo FLink;
    // The game of --record, played as the window plays it.
    TGame FGame;
    std::unique_ptr<TNetGoLink> FGameLink;
    std::unique_ptr<TNetGame> FNet;
    std::unique_ptr<QSocketNotifier> FStdin;
    // The clocks of a recorded game: each step spends the time since the last on the side to move.
    QTimer FClock;
    QElapsedTimer FClockStep;
    std::string FPartial;
    // The rest of a line that was too long is being passed over.
    bool FSkippingLine = false;
    std::deque<std::string> FQueue;
    // The bytes of the lines in FQueue.
    std::size_t FWaitingBytes = 0;
    bool FEverLinked = false;
    bool FQuitting = false;
    int FExitCode = 0;
};

}  // namespace

int RunLink(const ToolArgs& args)
{
    if (args.empty() || (args[0] != "serve" && args[0] != "connect"))
        return UsageError(Usage);
    const bool serve = args[0] == "serve";
    if (args.size() != (serve ? 1u : 2u))
        return UsageError(Usage);
    const std::string host = serve ? std::string() : args[1];
    const std::string port = args.Value("--port", "800");
    int helloWaitMs = 3000;
    if (args.Has("--hello-wait") && !HelloWaitOption(args.Value("--hello-wait"), helloWaitMs))
        return UsageError(Usage);

    int argc = 1;
    char name[] = "tarvel-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TLinkSession session(serve, host, port, !args.Has("--no-extension"), helloWaitMs, args.Value("--record"));
    if (!session.Open()) {
        std::cerr << "tarvel-tool link: cannot listen on port " << port << "\n";
        return 1;
    }
    if (session.Quitting())  // the challenge failed at once (an unknown host)
        return session.ExitCode();
    const int code = app.exec();
    return code != 0 ? code : session.ExitCode();
}
