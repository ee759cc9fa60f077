#include "gtp/GtpEngine.h"

#include "gtp/ProcessGroup.h"
#include "record/AsciiCase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr int MaxBoardSize = 19;
// GTP column letters: I is left out so that it cannot be taken for J or 1.
constexpr std::string_view ColumnLetters = "ABCDEFGHJKLMNOPQRST";
// Keep this much of what the engine wrote to its error output.
constexpr std::size_t ErrorsKept = 2000;
// A line longer than this without its end is no GTP answer.
constexpr std::size_t LongestLine = 1 << 20;
// An answer longer than this is no GTP answer either: an engine that writes lines for ever must
// not make us hold them.
constexpr std::size_t LongestAnswer = 1 << 20;
// Of what the engine said, a message quotes this much.
constexpr std::size_t QuotedBytes = 300;

int ClosingEngines = 0;

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string ColourLetter(int colour)
{
    return colour == 2 ? "w" : "b";
}

// The first QuotedBytes of text, cut before a UTF-8 sequence rather than inside one, with "…"
// when something was left out.
std::string Quoted(std::string_view text)
{
    if (text.size() <= QuotedBytes)
        return std::string(text);
    std::size_t end = QuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "…";
}

// The last QuotedBytes of text, begun at a UTF-8 sequence, with "…" before when cut.
std::string QuotedEnd(std::string_view text)
{
    if (text.size() <= QuotedBytes)
        return std::string(text);
    std::size_t from = text.size() - QuotedBytes;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    return "…" + std::string(text.substr(from));
}

// The failure messages are source texts of the translation in the context "TGtpEngine", each
// whole with its parts set in, so that a window showing them speaks its own language; without a
// translation they stay as written.
QString U(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string Said(const QString& text)
{
    return text.toStdString();
}

// Milliseconds as seconds for a message: "60", "0.5".
std::string Seconds(int milliseconds)
{
    std::ostringstream text;
    text << milliseconds / 1000.0;
    return text.str();
}

}  // namespace

std::string GtpVertex(int column, int row, int size)
{
    if (column < 0 || column >= size || row < 0 || row >= size || size > MaxBoardSize)
        return "pass";
    return std::string(1, ColumnLetters[static_cast<std::size_t>(column)]) + std::to_string(size - row);
}

bool ParseGtpVertex(std::string_view text, int& column, int& row, int size)
{
    const std::string vertex = Trimmed(text);
    if (vertex.size() < 2 || vertex.size() > 3)
        return false;
    const char letter = AsciiUpper(vertex[0]);
    const auto at = ColumnLetters.find(letter);
    if (at == std::string_view::npos)
        return false;
    int number = 0;
    for (std::size_t i = 1; i < vertex.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(vertex[i])))
            return false;
        number = number * 10 + (vertex[i] - '0');
    }
    if (number < 1 || number > size || static_cast<int>(at) >= size || vertex[1] == '0')
        return false;
    column = static_cast<int>(at);
    row = size - number;
    return true;
}

std::string GnuGoCommandLine(int level)
{
    return "gnugo --mode gtp --chinese-rules --level " + std::to_string(level);
}

std::string EngineProgram(std::string_view commandLine)
{
    std::vector<std::string> words;
    try {
        words = SplitCommandLine(commandLine);
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (words.empty())
        return {};
    if (words.front().find('/') != std::string::npos)
        return words.front();
    // A desktop session has the games folders on PATH; a service or a test run often has not.
    const QString name = QString::fromStdString(words.front());
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found =
            QStandardPaths::findExecutable(name, {QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games")});
    return found.toStdString();
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const auto close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument(QT_TRANSLATE_NOOP("TGtpEngine", "命令行的单引号没有结束"));
            word.append(line.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < line.size() && line[j] != '"'; ++j) {
                if (line[j] == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\'))
                    ++j;
                word += line[j];
            }
            if (j >= line.size())
                throw std::invalid_argument(QT_TRANSLATE_NOOP("TGtpEngine", "命令行的双引号没有结束"));
            i = j;
        } else if (c == '\\') {
            if (i + 1 >= line.size())
                throw std::invalid_argument(QT_TRANSLATE_NOOP("TGtpEngine", "命令行以反斜杠结束"));
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

TGtpEngine::TGtpEngine(QObject* owner) : QObject(owner)
{
    FStartTimer.setSingleShot(true);
    connect(&FStartTimer, &QTimer::timeout, this, [this] {
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎启动后没有回答（%1）").arg(U(FCurrent.Command)))
             + EngineSaid());
    });
    FCommandTimer.setSingleShot(true);
    connect(&FCommandTimer, &QTimer::timeout, this, [this] {
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎在%1秒内没有回答命令“%2”，已被结束")
                      .arg(U(Seconds(FCommandTimer.interval())), U(FCurrent.Command)))
             + EngineSaid());
    });
}

TGtpEngine::~TGtpEngine()
{
    Close();
}

int TGtpEngine::ClosingCount()
{
    return ClosingEngines;
}

bool TGtpEngine::Has(std::string_view command) const
{
    return std::find(Commands.begin(), Commands.end(), command) != Commands.end();
}

long long TGtpEngine::ProcessId() const
{
    return FProcess != nullptr ? FProcess->processId() : 0;
}

void TGtpEngine::Start(const std::string& commandLine, int boardSize)
{
    Close();
    FBoardSize = boardSize >= 5 && boardSize <= MaxBoardSize ? boardSize : MaxBoardSize;
    Commands.clear();
    Name.clear();
    Version.clear();
    FErrors.clear();

    std::vector<std::string> words;
    std::string fault;
    try {
        words = SplitCommandLine(commandLine);
        if (words.empty())
            fault = Said(QCoreApplication::translate("TGtpEngine", "没有给出电脑引擎的命令行"));
    } catch (const std::invalid_argument& error) {
        // The splitter's words are source texts too (SplitCommandLine).
        fault = Said(QCoreApplication::translate("TGtpEngine", "%1：%2", "a fault of the command line, then the line")
                         .arg(QCoreApplication::translate("TGtpEngine", error.what()), U(commandLine)));
    }
    const QString program = fault.empty() ? QString::fromStdString(EngineProgram(commandLine)) : QString();
    if (fault.empty() && program.isEmpty())
        fault = Said(QCoreApplication::translate("TGtpEngine", "找不到电脑引擎程序“%1”").arg(U(words.front())));

    FProcess = new QProcess(this);
    FProgram = words.empty() ? std::string() : words.front();
    if (!fault.empty()) {
        // The owner learns of the failure from the event loop, as of every other, never inside Start.
        QPointer<QProcess> failed = FProcess;
        QMetaObject::invokeMethod(
            this,
            [this, failed, fault] {
                if (failed != nullptr && failed == FProcess)
                    Fail(fault);
            },
            Qt::QueuedConnection);
        return;
    }

    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TGtpEngine::ReadOutput);
    connect(FProcess, &QProcess::readyReadStandardError, this, &TGtpEngine::ReadErrors);
    connect(FProcess, &QProcess::finished, this, &TGtpEngine::ProcessGone);
    // Queued, so that a program that cannot be run is reported from the event loop and not
    // inside Start.
    QPointer<QProcess> process = FProcess;
    connect(
        FProcess, &QProcess::errorOccurred, this,
        [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && process != nullptr && process == FProcess)
                Fail(Said(QCoreApplication::translate("TGtpEngine", "无法启动电脑引擎“%1”：%2")
                              .arg(U(FProgram), process->errorString())));
        },
        Qt::QueuedConnection);
    StartInOwnGroup(*FProcess);
    FProcess->start(program, arguments);
    FGroup = OwnGroupOf(*FProcess);

    FStartTimer.start(StartTimeoutMs);
    Send("list_commands", [this](const TGtpAnswer& answer) {
        if (answer.Ok) {
            std::size_t from = 0;
            while (from <= answer.Text.size()) {
                auto end = answer.Text.find('\n', from);
                if (end == std::string::npos)
                    end = answer.Text.size();
                const std::string command = Trimmed(std::string_view(answer.Text).substr(from, end - from));
                if (!command.empty())
                    Commands.push_back(command);
                from = end + 1;
            }
        }
        // The rest of the start-up goes before whatever the owner queued meanwhile.
        std::vector<TPending> startup;
        if (Has("protocol_version"))
            startup.push_back({"protocol_version", [](const TGtpAnswer&) {}});
        if (Has("name"))
            startup.push_back({"name", [this](const TGtpAnswer& a) { Name = a.Ok ? a.Text : std::string(); }});
        if (Has("version"))
            startup.push_back({"version", [this](const TGtpAnswer& a) { Version = a.Ok ? a.Text : std::string(); }});
        const std::string size = std::to_string(FBoardSize);
        startup.push_back({"boardsize " + size, [this, size](const TGtpAnswer& a) {
                               if (!a.Ok)
                                   Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎不能下%1路棋盘：%2")
                                                 .arg(U(size), U(a.Text))));
                               else
                                   StartupAnswered();
                           }});
        FQueue.insert(FQueue.begin(), startup.begin(), startup.end());
    });
}

void TGtpEngine::StartupAnswered()
{
    FStartTimer.stop();
    FReady = true;
    if (OnReady)
        OnReady(this);
}

void TGtpEngine::Close()
{
    FStartTimer.stop();
    FCommandTimer.stop();
    FQueue.clear();
    FSent = false;
    FCurrent = {};
    FInAnswer = false;
    FAnswerLines.clear();
    FAnswerBytes = 0;
    FOutput.clear();
    FReady = false;
    QProcess* process = FProcess;
    const long long group = std::exchange(FGroup, 0);
    FProcess = nullptr;
    if (process == nullptr)
        return;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning) {
        // The engine is gone; whatever it started has no one left to answer.
        KillGroup(group);
        process->deleteLater();
        return;
    }
    process->write("quit\n");
    process->closeWriteChannel();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        if (!process->waitForFinished(QuitGraceMs))
            process->kill();
        KillGroup(group);
        process->waitForFinished();
        delete process;
        return;
    }
    // The process outlives this link: it is freed when it has exited, and its whole group is
    // killed if "quit" did not end it in time, so that no engine, and nothing an engine started,
    // is left running and no zombie stays behind. It counts as closing until both are done.
    struct TRetiring {
        QPointer<QProcess> Process;
        long long Group = 0;
        bool Exited = false;
        bool GroupEnded = false;
        bool Counted = true;
        void Settle()
        {
            if (Exited && GroupEnded && Counted) {
                Counted = false;
                --ClosingEngines;
            }
        }
    };
    auto retiring = std::make_shared<TRetiring>();
    retiring->Process = process;
    retiring->Group = group;
    ++ClosingEngines;
    process->setParent(application);
    connect(process, &QProcess::finished, process, [retiring, process] {
        retiring->Exited = true;
        if (!GroupAlive(retiring->Group))
            retiring->GroupEnded = true;
        process->deleteLater();
        retiring->Settle();
    });
    // A program that ends within the grace period ends what is left of the engine with it.
    connect(application, &QObject::destroyed, process, [retiring] {
        if (!retiring->GroupEnded)
            KillGroup(retiring->Group);
        if (retiring->Process != nullptr && retiring->Process->state() != QProcess::NotRunning) {
            retiring->Process->kill();
            retiring->Process->waitForFinished(QuitGraceMs);
        }
    });
    QTimer::singleShot(QuitGraceMs, application, [retiring] {
        KillGroup(retiring->Group);
        retiring->GroupEnded = true;
        if (retiring->Process != nullptr && retiring->Process->state() != QProcess::NotRunning)
            retiring->Process->kill();
        retiring->Settle();
    });
}

void TGtpEngine::Send(const std::string& command, TAnswerHandler onAnswer)
{
    if (FProcess == nullptr)
        return;
    FQueue.push_back({command, std::move(onAnswer)});
    SendNext();
}

void TGtpEngine::GenMove(int colour)
{
    const std::string command = "genmove " + ColourLetter(colour);
    Send(command, [this, command, colour](const TGtpAnswer& answer) {
        if (!answer.Ok) {
            Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎拒绝了命令“%1”：%2")
                          .arg(U(command), U(Quoted(answer.Text))))
                 + EngineSaid());
            return;
        }
        const std::string move = Lower(Trimmed(answer.Text));
        int column = 0;
        int row = 0;
        if (move == "pass") {
            if (OnPass)
                OnPass(this, colour);
        } else if (move == "resign") {
            if (OnResign)
                OnResign(this, colour);
        } else if (ParseGtpVertex(move, column, row, FBoardSize)) {
            if (OnMove)
                OnMove(this, colour, column, row);
        } else {
            Fail(Said(
                QCoreApplication::translate("TGtpEngine", "电脑引擎的落子无法理解：“%1”").arg(U(Quoted(answer.Text)))));
        }
    });
}

void TGtpEngine::SendNext()
{
    // A command line that never started leaves a process that was never run: its commands wait
    // for the failure, which the event loop reports, instead of being written nowhere.
    if (FSent || FQueue.empty() || FProcess == nullptr || FProcess->state() == QProcess::NotRunning)
        return;
    FCurrent = std::move(FQueue.front());
    FQueue.pop_front();
    FSent = true;
    ++FSentId;
    const std::string line = std::to_string(FSentId) + " " + FCurrent.Command + "\n";
    FProcess->write(line.data(), static_cast<qint64>(line.size()));
    // The start-up has a deadline of its own; after it every command has one.
    if (FReady) {
        const bool move = FCurrent.Command.find("genmove") != std::string::npos;
        const int deadline = move ? MoveTimeoutMs : CommandTimeoutMs;
        if (deadline > 0)
            FCommandTimer.start(deadline);
    }
}

void TGtpEngine::ReadOutput()
{
    QProcess* const process = FProcess;
    if (process == nullptr)
        return;
    // The lines are taken from the front without moving the rest after each one; a handler may
    // close the link or start another engine, whose output this is not.
    std::string output = std::exchange(FOutput, std::string()) + process->readAllStandardOutput().toStdString();
    QPointer<TGtpEngine> alive = this;
    std::size_t from = 0;
    for (;;) {
        const auto end = output.find('\n', from);
        if (end == std::string::npos)
            break;
        std::string line = output.substr(from, end - from);
        from = end + 1;
        TakeLine(std::move(line));
        if (alive == nullptr || FProcess != process)
            return;
    }
    FOutput = output.substr(from);
    if (FOutput.size() > LongestLine)
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎的回答无法理解：一行太长")));
}

void TGtpEngine::ReadErrors()
{
    if (FProcess == nullptr)
        return;
    FErrors += FProcess->readAllStandardError().toStdString();
    if (FErrors.size() > ErrorsKept)
        FErrors.erase(0, FErrors.size() - ErrorsKept);
}

void TGtpEngine::TakeLine(std::string line)
{
    // GTP leaves control characters out and makes tabs blanks; a CR before the LF is common.
    std::string clean;
    for (const char c : line) {
        if (c == '\t')
            clean += ' ';
        else if (static_cast<unsigned char>(c) >= 32 || c < 0)
            clean += c;
    }
    if (FInAnswer) {
        if (Trimmed(clean).empty()) {
            Answered();
            return;
        }
        FAnswerBytes += clean.size() + 1;
        if (FAnswerBytes > LongestAnswer) {
            Fail(Said(QCoreApplication::translate("TGtpEngine",
                                                  "电脑引擎对命令“%1”的回答太长（超过%2 MB），不是GTP的回答：“%3”")
                          .arg(U(Quoted(FCurrent.Command)), QString::number(LongestAnswer >> 20),
                               U(Quoted(FAnswerLines.front())))));
            return;
        }
        FAnswerLines.push_back(std::move(clean));
        return;
    }
    if (Trimmed(clean).empty())
        return;
    if (clean[0] != '=' && clean[0] != '?') {
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎的回答无法理解：“%1”").arg(U(Quoted(clean))))
             + EngineSaid());
        return;
    }
    if (!FSent) {
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎没有被问就回答了：“%1”").arg(U(Quoted(clean)))));
        return;
    }
    std::size_t at = 1;
    while (at < clean.size() && std::isdigit(static_cast<unsigned char>(clean[at])))
        ++at;
    if (at > 1 && clean.substr(1, at - 1) != std::to_string(FSentId)) {
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎的回答和命令对不上：“%1”得到“%2”")
                      .arg(U(Quoted(FCurrent.Command)), U(Quoted(clean)))));
        return;
    }
    FAnswerOk = clean[0] == '=';
    if (at < clean.size() && clean[at] == ' ')
        ++at;
    FInAnswer = true;
    FAnswerLines.assign(1, clean.substr(at));
    FAnswerBytes = FAnswerLines.front().size();
}

void TGtpEngine::Answered()
{
    TGtpAnswer answer;
    answer.Ok = FAnswerOk;
    for (std::size_t i = 0; i < FAnswerLines.size(); ++i)
        answer.Text += (i > 0 ? "\n" : "") + FAnswerLines[i];
    answer.Text = Trimmed(answer.Text);
    FInAnswer = false;
    FAnswerLines.clear();
    FAnswerBytes = 0;
    FCommandTimer.stop();
    TPending done = std::move(FCurrent);
    FCurrent = {};
    FSent = false;

    QPointer<TGtpEngine> alive = this;
    if (done.OnAnswer)
        done.OnAnswer(answer);
    else if (!answer.Ok)
        Fail(Said(QCoreApplication::translate("TGtpEngine", "电脑引擎拒绝了命令“%1”：%2")
                      .arg(U(Quoted(done.Command)), U(Quoted(answer.Text))))
             + EngineSaid());
    if (alive != nullptr)
        SendNext();
}

void TGtpEngine::ProcessGone()
{
    if (FProcess == nullptr)
        return;
    ReadErrors();
    // Each case a whole sentence, so that a translation may order its parts as its language does.
    const bool crashed = FProcess->exitStatus() == QProcess::CrashExit;
    const QString command = U(Quoted(FCurrent.Command));
    QString text;
    if (FCurrent.Command.empty())
        text =
            crashed
                ? QCoreApplication::translate("TGtpEngine", "电脑引擎意外退出（崩溃）")
                : QCoreApplication::translate("TGtpEngine", "电脑引擎意外退出（退出码 %1）").arg(FProcess->exitCode());
    else if (crashed)
        text = QCoreApplication::translate("TGtpEngine", "电脑引擎意外退出（崩溃），命令“%1”没有回答").arg(command);
    else
        text = QCoreApplication::translate("TGtpEngine", "电脑引擎意外退出（退出码 %1），命令“%2”没有回答")
                   .arg(FProcess->exitCode())
                   .arg(command);
    const std::string message = Said(text) + EngineSaid();
    QPointer<TGtpEngine> alive = this;
    Fail(message);
    if (alive != nullptr && OnClosed)
        OnClosed(this);
}

void TGtpEngine::Fail(const std::string& message)
{
    Close();
    if (OnError)
        OnError(this, message);
}

std::string TGtpEngine::EngineSaid() const
{
    const std::string said = Trimmed(FErrors);
    if (said.empty())
        return {};
    // The end of what it wrote says most about why it stopped.
    return "\n" + Said(QCoreApplication::translate("TGtpEngine", "电脑引擎说：%1").arg(U(QuotedEnd(said))));
}
