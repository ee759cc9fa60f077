#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QProcess;

// The link to a Go engine that speaks the Go Text Protocol (version 2) on its standard input and
// output: the engine runs as a child process, commands are queued and sent one at a time, and
// every answer arrives as an event on the user-interface thread, so the window never waits.

// The GTP name of board point (column, row) of a board of size points a side: columns "A".."T"
// without "I" from the left, rows 1..size from the bottom, so on 19x19 (0, 0) at the top left is
// "A19" and (18, 18) "T1", on 9x9 (0, 0) is "A9"; "pass" for a point off that board.
std::string GtpVertex(int column, int row, int size = 19);

// The board point of a GTP vertex, in either case; false for anything that is no point of the
// board of size points a side ("pass" and "resign" included, which callers test first).
bool ParseGtpVertex(std::string_view text, int& column, int& row, int size = 19);

// Splits a command line into the program and its arguments as a POSIX shell splits words: blanks
// separate, single quotes keep everything, double quotes keep everything but \" and \\, a
// backslash outside quotes keeps the next character. Nothing is expanded and no shell runs.
// Throws std::invalid_argument naming the fault for an unclosed quote or a trailing backslash.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The command line of GNU Go at level 1..10, the default engine: its Chinese rules, so that it
// counts the area as this program does.
std::string GnuGoCommandLine(int level);

// The program that commandLine starts: its first word as given when that names a folder, else
// the program of that name on PATH or in the games folders (/usr/games, /usr/local/games), where
// Debian puts GNU Go; "" when none is found or the line does not split.
std::string EngineProgram(std::string_view commandLine);

// One answer of the engine: Ok for "=", false for "?"; Text is what followed, lines joined by
// "\n", without the id and the leading blank.
struct TGtpAnswer {
    bool Ok = false;
    std::string Text;
};

// One engine process and the conversation with it. Raises no event after Close or destruction.
class TGtpEngine : public QObject {
public:
    using TAnswerHandler = std::function<void(const TGtpAnswer& answer)>;

    // The engine played (genmove) at a point, passed or resigned for colour (1 black, 2 white).
    std::function<void(TGtpEngine* sender, int colour, int column, int row)> OnMove;
    std::function<void(TGtpEngine* sender, int colour)> OnPass;
    std::function<void(TGtpEngine* sender, int colour)> OnResign;
    // list_commands, protocol_version, name and version have been answered: the engine is ready.
    std::function<void(TGtpEngine* sender)> OnReady;
    // The conversation failed: the program did not start, the engine exited, answered "?" to a
    // command nobody handles, said something that is no answer (a line or an answer over 1 MB
    // included), stayed silent at start-up or did not answer a command by its deadline.
    // Message says what failed and what the engine said (UTF-8; at most a few hundred bytes of
    // it). The engine is closed first.
    std::function<void(TGtpEngine* sender, const std::string& message)> OnError;
    // The engine process ended without Close (after OnError when that was a failure).
    std::function<void(TGtpEngine* sender)> OnClosed;

    // The commands the engine listed, its name and its version ("" when it has no such command).
    std::vector<std::string> Commands;
    std::string Name;
    std::string Version;
    // How long the start-up commands may take before the engine counts as silent.
    int StartTimeoutMs = 15000;
    // How long the answer to a genmove, and to any other command, may take once the engine is
    // ready; past it the engine is ended and OnError names the command. Taken when a command is
    // sent; 0 sets no deadline.
    int MoveTimeoutMs = 60000;
    int CommandTimeoutMs = 10000;
    // How long a closed engine has after "quit" before it is killed.
    static constexpr int QuitGraceMs = 1000;

    explicit TGtpEngine(QObject* owner = nullptr);
    // Closes the engine as Close does.
    ~TGtpEngine() override;

    TGtpEngine(const TGtpEngine&) = delete;
    TGtpEngine& operator=(const TGtpEngine&) = delete;

    // Starts the engine from commandLine (split by SplitCommandLine; a program without a "/" is
    // looked for on PATH and in the games folders) and sends the start-up commands. A failure to
    // start arrives as OnError, never as an exception. An engine already running is closed first.
    // The engine is told the board (boardsize, 5 to 19) and reads and gives its moves on it.
    void Start(const std::string& commandLine, int boardSize = 19);
    // The side of the board the engine was started for.
    int BoardSize() const { return FBoardSize; }
    // "quit" to the engine; QuitGraceMs later its process group (the engine and whatever it
    // started) is killed, unless all of it has gone. Pending commands are dropped and no event
    // follows.
    void Close();

    // The process is running (also before it is ready).
    bool Running() const { return FProcess != nullptr; }
    // The start-up commands have been answered.
    bool Ready() const { return FReady; }
    // A command is waiting for its answer or in the queue.
    bool Busy() const { return FSent || !FQueue.empty(); }
    // The engine listed command.
    bool Has(std::string_view command) const;
    // The process id of the running engine, 0 when none runs.
    long long ProcessId() const;

    // Queues command; onAnswer receives the answer. Without onAnswer a "?" answer is a failure
    // (OnError). Dropped when no engine runs.
    void Send(const std::string& command, TAnswerHandler onAnswer = {});
    // Asks for a move of colour and raises OnMove, OnPass or OnResign with the answer; an answer
    // that is no vertex is a failure.
    void GenMove(int colour);

    // Engines closed whose process or process group has not yet gone, in this process; a program
    // that ends may wait for them, and what is left of them is killed when the application
    // object goes.
    static int ClosingCount();

private:
    int FBoardSize = 19;
    struct TPending {
        std::string Command;
        TAnswerHandler OnAnswer;
    };

    void SendNext();
    void ReadOutput();
    void ReadErrors();
    void TakeLine(std::string line);
    void Answered();
    void ProcessGone();
    void Fail(const std::string& message);
    void StartupAnswered();
    std::string EngineSaid() const;

    QProcess* FProcess = nullptr;
    QTimer FStartTimer;
    // The deadline of the command sent after the start-up.
    QTimer FCommandTimer;
    std::deque<TPending> FQueue;
    // The command whose answer is awaited, sent with id FSentId.
    bool FSent = false;
    TPending FCurrent;
    int FSentId = 0;
    std::string FOutput;
    std::vector<std::string> FAnswerLines;
    // The bytes of the answer taken so far.
    std::size_t FAnswerBytes = 0;
    bool FInAnswer = false;
    bool FAnswerOk = false;
    // The last bytes the engine wrote to its error output, for the messages.
    std::string FErrors;
    std::string FProgram;
    // The engine's process group (its process id), 0 when none runs.
    long long FGroup = 0;
    bool FReady = false;
};
