/*
 * Checks that the program speaks English under an English locale: the texts of its windows, the
 * messages they raise, and the lines made in code below the windows. Window texts are compared
 * with a table, and texts on show are searched for Chinese characters, with texts from the game
 * record exempt. Failures are provoked through the main window and read from the scripted prompt.
 * For the network game two TNetSide objects talk through links that keep what is sent, and Deliver
 * carries it across, so no socket is involved.
 */
#include "InterfaceTexts.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "WindowWait.h"
#include "app/EngineDialog.h"
#include "app/EngineMatch.h"
#include "app/MainWindow.h"
#include "librarywin/LibraryWindow.h"
#include "net/GameControl.h"
#include "net/SocketErrors.h"
#include "play/GameLink.h"
#include "play/NetGame.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "ui/Prompt.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The program started under LANG=en_US.UTF-8 (EnglishTestMain.cpp).

namespace {

// A language's own name stays as it is in every language.
bool LeftInChinese(const QString& text)
{
    // The whole text has to be the language's name to pass; the same word inside a longer text
    // still counts as Chinese.
    return HasCjk(text) && text != QStringLiteral("中文");
}

// exempt: texts of the game record shown as they are stored (the window's title once the game
// has a result).
void ExpectNoChinese(const QStringList& texts, const std::string& where, const QString& exempt = {})
{
    // The exemption is for one exact text, so a record's words set into another sentence are still
    // caught.
    for (const QString& text : texts)
        EXPECT_FALSE(LeftInChinese(text) && text != exempt) << where << ": " << text.toStdString();
}

TEST(EnglishInterface, EveryWindowShowsItsEnglishTexts)
{
    const TProgramWindows windows;
    for (const TWindowTexts& window : InterfaceTexts()) {
        const QStringList shown = ReadableTexts(windows.Window(window.Window));
        // An empty difference means the window and the table agree. That alone would accept a
        // table entry left in Chinese, so the texts shown are searched as well.
        EXPECT_EQ("", TableDifference(TableTexts(window, true), shown)) << window.Window;
        ExpectNoChinese(shown, window.Window);
    }
}

TEST(EnglishInterface, NoVisibleTextIsLeftInChineseAsTheWindowIsUsed)
{
    // Made before the windows, so it is there to answer them from their making to their end.
    TScriptedPrompt prompt;
    TProgramWindows windows;
    // Window hands out a pointer to const, but the test has to work the form. The windows object
    // itself is not const, and the static cast relies on the name matching the form's type.
    auto& form = *const_cast<TForm1*>(static_cast<const TForm1*>(windows.Window("main window")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ExpectNoChinese(VisibleTexts(&form), "at start");

    form.Go1->PlayAt(3, 3);
    form.Go1->PlayAt(15, 15);
    ExpectNoChinese(VisibleTexts(&form), "playing");
    // The last stone is at column 15, row 15 counted from 0, which the status shows as 16 and the
    // sixteenth letter, p.
    EXPECT_EQ(QStringLiteral("2 moves played, White (16,p)"), form.StatusText(1));

    form.Button4Click();
    ExpectNoChinese(VisibleTexts(&form), "reviewing");
    form.Button7Click();

    form.Button5Click();
    ExpectNoChinese(VisibleTexts(&form), "counting");
    form.Button16Click();
    // The title now carries the result as the record stores it, so that one text is let through
    // from here on.
    ExpectNoChinese(VisibleTexts(&form), "counted", form.windowTitle());
    // One stone each and 359 undecided points give 4 + 718 - 722 = 0 quarter stones without komi.
    EXPECT_EQ(QStringLiteral("Draw"), form.Label8->text());
    form.Button20Click();

    // The question before the game is thrown away, and the network panel.
    form.Button3Click();
    form.Button19Click();
    ExpectNoChinese(VisibleTexts(&form), "network panel", form.windowTitle());

    auto& library = *const_cast<TForm2*>(static_cast<const TForm2*>(windows.Window("library window")));
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
    ExpectNoChinese(VisibleTexts(&library), "library window");

    // Without a message the loop below would pass having checked nothing.
    ASSERT_FALSE(prompt.Messages.empty());
    for (const TScriptedPrompt::TMessage& message : prompt.Messages) {
        EXPECT_FALSE(LeftInChinese(message.Text)) << message.Text.toStdString();
        EXPECT_FALSE(LeftInChinese(message.Caption)) << message.Caption.toStdString();
    }
}

TEST(EnglishInterface, MessagesAreSaidWholeWithTheirParts)
{
    // Looks a text up by its context and Chinese source, as the windows do. A text without a
    // translation comes back unchanged, so the comparison fails on it.
    const auto english = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text);
    };
    EXPECT_EQ(QStringLiteral("The game record %1 has changed. Save it?"),
              english("TForm1", "棋谱文件 %1 已改动，是否保存？"));
    EXPECT_EQ(QStringLiteral("Move %1  of %2."), english("TForm1", "已下%1手  共 %2 手。"));
    // The last argument of translate chooses between singular and plural, and arg then fills in
    // the number. They are separate, so 1200 can choose the plural while the text shows 1,200.
    EXPECT_EQ(QStringLiteral("Exported 1 game."),
              QCoreApplication::translate("TForm2", "已导出 %1 局棋谱。", nullptr, 1).arg(1));
    EXPECT_EQ(QStringLiteral("Exported 1,200 games."),
              QCoreApplication::translate("TForm2", "已导出 %1 局棋谱。", nullptr, 1200).arg(QStringLiteral("1,200")));
    EXPECT_EQ(QStringLiteral("Tarvel Go 0.99 beta (1999.6.10)"), QCoreApplication::applicationName());
    // The socket layer's reasons, set into the window's messages.
    EXPECT_EQ("Connection refused: no host is waiting for a challenge on that port", ErrorText(10061));
    EXPECT_EQ("The port is in use by another program", ErrorText(10048));
}

// The engine's failures are made below the window, in the engine's process handling and the
// engine game, and reach the user whole in a message.
TEST(EnglishInterface, TheComputerGamesFailuresAreSaidInEnglish)
{
    const TToneSink saved = SetToneSink([](std::uint16_t, std::int32_t) {});
    const QString fake = QStringLiteral("python3 " TARVEL_FIXTURES "/net/fake_gtp.py");
    // Each case is a command line and the whole message it has to lead to. The first two fail
    // while the game is being set up, so no move is played in them; the third fails only when the
    // engine is asked for a move.
    const struct {
        const char* Case;
        QString Command;
        int Handicap;
        bool Play;  // the user plays a move, and the engine is asked for its own
        QString Said;
    } cases[] = {
        {"no such program", QStringLiteral("no-such-engine --gtp"), 0, false,
         QStringLiteral("The engine failed and the game stopped:\nEngine program \"no-such-engine\" not found")},
        {"no handicap", fake + QStringLiteral(" --without fixed_handicap --without set_free_handicap"), 2, false,
         QStringLiteral("The engine failed and the game stopped:\nThe engine cannot place handicap stones (it has "
                        "neither fixed_handicap nor set_free_handicap)")},
        {"exits at its move", fake + QStringLiteral(" --exit-on genmove"), 0, true,
         QStringLiteral("The engine failed and the game stopped:\nThe engine exited unexpectedly (exit code 3); "
                        "command \"genmove w\" got no answer\nThe engine said: fake engine gives up")},
    };
    for (const auto& c : cases) {
        // A new prompt and window for each case, so the first message belongs to this case and no
        // engine or game is carried over.
        TScriptedPrompt prompt;
        TForm1 form;
        prompt.OnDialog = [&](QDialog& dialog) {
            auto& engine = dynamic_cast<TEngineForm&>(dialog);
            engine.ComboEngine->setCurrentIndex(1);
            engine.EditCommand->setText(c.Command);
            // The same step as in the dialog's list: 2 stones are index 1, and 0 stays at the even
            // game.
            engine.ComboHandicap->setCurrentIndex(c.Handicap > 0 ? c.Handicap - 1 : 0);
            return QDialog::Accepted;
        };
        form.Button21->click();
        if (c.Play) {
            // Asked only where a move follows: an engine that does not start never becomes ready,
            // and this wait would fail before the message was read.
            ASSERT_TRUE(WaitUntil([&] { return form.EngineMatch1->Engine1.Engine.Ready(); })) << c.Case;
            // The point D4, column 3 and row 15 from the top left, clicked 10 pixels inside its
            // cell.
            const QPoint at(TGoPlay::BoardOrigin + 3 * TGoPlay::CellSize + 10,
                            TGoPlay::BoardOrigin + 15 * TGoPlay::CellSize + 10);
            QTest::mouseMove(form.Go1, at);
            QTest::mouseClick(form.Go1, Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(WaitUntil([&] { return !prompt.Messages.empty(); })) << c.Case;
        const TScriptedPrompt::TMessage& message = prompt.Messages.front();
        EXPECT_EQ(c.Said, message.Text) << c.Case;
        EXPECT_FALSE(LeftInChinese(message.Text)) << c.Case;
        EXPECT_FALSE(LeftInChinese(message.Caption)) << c.Case;
    }
    SetToneSink(saved);
}

// A link that keeps what the game sends, for the other side to take.
class TKeptLink : public TGameLink {
public:
    explicit TKeptLink(bool server) : FServer(server) {}
    // In the order of sending. Deliver empties it, so whatever it holds has not yet reached the
    // other side.
    std::vector<std::string> Sent;

    bool IsServer() const override { return FServer; }
    bool Extended() const override { return true; }
    bool RivalTakesBoardSize() const override { return false; }
    // Moves and plain commands are dropped; the talk in the test below, from setup to resignation,
    // is made of control messages alone.
    void SendPlay(int, int) override {}
    void SendCommand(const std::string&) override {}
    // Kept as text and parsed again by Deliver, so the written form of each control message is
    // exercised too.
    void SendControl(const TGameControl& control) override { Sent.push_back(GameControlText(control)); }

private:
    bool FServer;
};

// One player's end of a network game, brought as far as a made link by its constructor. Net holds
// on to Game and Link, so they are declared before it, and the object must stay where it was built
// because the line handler captures its address.
struct TNetSide {
    TGame Game;
    TKeptLink Link;
    TNetGame Net{Game, Link};
    QStringList Lines;  // as the window shows them, translated by their source text

    explicit TNetSide(bool server) : Link(server)
    {
        // Set before Enter, so that no line said while the link is being made is missed. The
        // game's lines are GBK and are turned into UTF-8 to match the source texts of the
        // translation.
        Net.OnSystemLine = [this](const std::string& line) {
            Lines << QCoreApplication::translate("TNetGame", Gb18030::ToUtf8(line).c_str());
        };
        Net.Enter();
        if (server)
            Net.Wait();
        else
            Net.Challenge();
        Net.LinkMade(server ? "Zhang" : "Li");
    }
};

// Hands what one side sent to the other until nothing more is sent.
void Deliver(TNetSide& a, TNetSide& b)
{
    // Handing a message over can make the receiver send an answer, so the exchange is repeated
    // until both lists are empty. It ends only if the two sides stop answering each other.
    while (!a.Link.Sent.empty() || !b.Link.Sent.empty()) {
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            // Taken out before it is handed on, so each message is delivered once. The clear makes
            // the list surely empty, which a move alone does not promise.
            const std::vector<std::string> sent = std::move(from->Link.Sent);
            from->Link.Sent.clear();
            for (const std::string& line : sent) {
                TGameControl control;
                std::string error;
                // A message that cannot be parsed ends Deliver but not the test that called it.
                ASSERT_TRUE(ParseGameControl(line, control, error)) << line;
                to->Net.RivalControl(control);
            }
        }
    }
}

// The network game's setup line, its clocks and its end are made in the game and set together
// from their parts there.
TEST(EnglishInterface, TheNetworkGamesLinesAreSaidInEnglish)
{
    TNetSide master(true);
    TNetSide rival(false);
    // Carries over what both sides sent when the link was made; the proposal comes after that
    // exchange.
    Deliver(master, rival);
    // The rival offers to take White with 2 handicap stones. The 1 is the komi in half points,
    // said as 0.5, and the 600 seconds of main time are said as 10 minutes, followed by 3 periods
    // of 30 seconds.
    ASSERT_TRUE(rival.Net.ProposeSetup(TGameSetup{TGoManager::White, 2, 1, {600, 30, 3}}));
    Deliver(master, rival);
    ASSERT_TRUE(master.Net.AnswerSetup(true));
    Deliver(master, rival);
    EXPECT_TRUE(
        master.Lines.contains(QStringLiteral("Game settings: you play Black, Black places 2 handicap stones, komi 0.5, "
                                             "main time 10 min, byo-yomi 30 s × 3.")))
        << master.Lines.join('|').toStdString();
    EXPECT_TRUE(
        rival.Lines.contains(QStringLiteral("Game settings: you play White, Black places 2 handicap stones, komi 0.5, "
                                            "main time 10 min, byo-yomi 30 s × 3.")))
        << rival.Lines.join('|').toStdString();

    TGameClock clock;
    clock.Start({60, 30, 2});
    // Times spent are in milliseconds. Of these 80 seconds 60 use up the main time and 20 come out
    // of the first period, so 10 seconds of it are left and both periods still stand.
    clock.Spend(80000);
    EXPECT_EQ("Byo-yomi 2×0:10", clock.Text());
    // Another 60 seconds are more than the 10 left in this period and the 30 of the last one
    // together.
    clock.Spend(60000);
    EXPECT_EQ("Time up", clock.Text());

    ASSERT_TRUE(rival.Net.UserResign());
    Deliver(master, rival);
    // The result is the record's own text, shown as it is stored.
    const QString over = QStringLiteral("Game over: ");
    // Both sides have to show the end, the one who resigned and the one who was told of it.
    for (const TNetSide* side : {&master, &rival}) {
        const QString result = QString::fromStdString(Gb18030::ToUtf8(side->Game.Record.ResultText));
        EXPECT_TRUE(side->Lines.contains(over + result)) << side->Lines.join('|').toStdString();
        // The stored result is cut from the end of the closing line, so the words before it are
        // still searched for Chinese.
        for (const QString& line : side->Lines)
            EXPECT_FALSE(LeftInChinese(line.startsWith(over) ? line.chopped(result.size()) : line))
                << line.toStdString();
    }
}

// The record and table code is plain C++ below the toolkit: a refused record is said in its own
// English, the table code's Chinese texts by their source text.
TEST(EnglishInterface, RecordAndTableErrorsAreSaidInEnglish)
{
    TScriptedPrompt prompt;
    const QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("note.sgf"));
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the form opens it.
    std::ofstream(name.toStdString()) << "no game here\n";
    TForm1 form;
    // RunReported turns the exception into a message to the user, which the prompt records;
    // without it the throw would leave the test.
    RunReported([&] { form.OpenFile(name); });
    // Thrown directly, with no window or table involved. Both parts of the text, before and after
    // the colon, have to come out in English.
    RunReported([] { throw EInOutError("打开: 数据库文件未发现"); });
    ASSERT_EQ(2u, prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("Cannot open file \"%1\": no SGF game in the file").arg(name), prompt.Messages[0].Text);
    EXPECT_EQ(QStringLiteral("Open: database file not found"), prompt.Messages[1].Text);
}

}  // namespace
