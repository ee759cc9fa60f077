#include "InterfaceTexts.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/MainWindow.h"
#include "librarywin/LibraryWindow.h"
#include "view/BoardView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// The program started under LANG=en_US.UTF-8 (EnglishTestMain.cpp).

namespace {

// A language's own name stays as it is in every language.
bool LeftInChinese(const QString& text)
{
    return HasCjk(text) && text != QStringLiteral("中文");
}

// exempt: texts of the game record shown as they are stored (the window's title once the game
// has a result).
void ExpectNoChinese(const QStringList& texts, const std::string& where, const QString& exempt = {})
{
    for (const QString& text : texts)
        EXPECT_FALSE(LeftInChinese(text) && text != exempt) << where << ": " << text.toStdString();
}

TEST(EnglishInterface, EveryWindowShowsItsEnglishTexts)
{
    const TProgramWindows windows;
    for (const TWindowTexts& window : InterfaceTexts()) {
        const QStringList shown = ReadableTexts(windows.Window(window.Window));
        EXPECT_EQ("", TableDifference(TableTexts(window, true), shown)) << window.Window;
        ExpectNoChinese(shown, window.Window);
    }
}

TEST(EnglishInterface, NoVisibleTextIsLeftInChineseAsTheWindowIsUsed)
{
    TScriptedPrompt prompt;
    TProgramWindows windows;
    auto& form = *const_cast<TForm1*>(static_cast<const TForm1*>(windows.Window("main window")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ExpectNoChinese(VisibleTexts(&form), "at start");

    form.Go1->PlayAt(3, 3);
    form.Go1->PlayAt(15, 15);
    ExpectNoChinese(VisibleTexts(&form), "playing");
    EXPECT_EQ(QStringLiteral("2 moves played, White (16,p)"), form.StatusText(1));

    form.Button4Click();
    ExpectNoChinese(VisibleTexts(&form), "reviewing");
    form.Button7Click();

    form.Button5Click();
    ExpectNoChinese(VisibleTexts(&form), "counting");
    form.Button16Click();
    ExpectNoChinese(VisibleTexts(&form), "counted", form.windowTitle());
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

    ASSERT_FALSE(prompt.Messages.empty());
    for (const TScriptedPrompt::TMessage& message : prompt.Messages) {
        EXPECT_FALSE(LeftInChinese(message.Text)) << message.Text.toStdString();
        EXPECT_FALSE(LeftInChinese(message.Caption)) << message.Caption.toStdString();
    }
}

TEST(EnglishInterface, MessagesAreSaidWholeWithTheirParts)
{
    const auto english = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text);
    };
    EXPECT_EQ(QStringLiteral("The game record %1 has changed. Save it?"),
              english("TForm1", "棋谱文件 %1 已改动，是否保存？"));
    EXPECT_EQ(QStringLiteral("Move %1  of %2."), english("TForm1", "已下%1手  共 %2 手。"));
    EXPECT_EQ(QStringLiteral("Exported 1 game."),
              QCoreApplication::translate("TForm2", "已导出 %1 局棋谱。", nullptr, 1).arg(1));
    EXPECT_EQ(QStringLiteral("Exported 1,200 games."),
              QCoreApplication::translate("TForm2", "已导出 %1 局棋谱。", nullptr, 1200).arg(QStringLiteral("1,200")));
    EXPECT_EQ(QStringLiteral("Tarvel Go 0.99 beta (1999.6.10)"), QCoreApplication::applicationName());
}

}  // namespace
