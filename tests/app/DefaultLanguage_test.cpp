#include "InterfaceTexts.h"
#include "PrivateSettings.h"
#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/MainWindow.h"
#include "ui/InterfaceLanguage.h"

#include <QAction>
#include <QProcessEnvironment>
#include <QPushButton>

#include <gtest/gtest.h>

// The window tests run under the C locale for messages with the English translation at hand
// (AppTestMain.cpp): the windows keep their Chinese texts, exactly as they were.

namespace {

TEST(DefaultInterface, EveryWindowShowsItsChineseTexts)
{
    const TProgramWindows windows;
    for (const TWindowTexts& window : InterfaceTexts())
        EXPECT_EQ("", TableDifference(TableTexts(window, false), ReadableTexts(windows.Window(window.Window))))
            << window.Window;
}

}  // namespace

namespace {

TEST(DefaultInterface, TheLanguageMenuKeepsTheChoiceForTheNextStart)
{
    ClearSettings();
    TScriptedPrompt prompt;
    TForm1 form;
    ASSERT_EQ(QStringLiteral("跟随系统"), form.LanguageActions[0]->text());
    EXPECT_TRUE(form.LanguageActions[0]->isChecked());

    form.LanguageActions[2]->trigger();
    EXPECT_EQ(QStringLiteral("en"), LanguageSetting());
    ASSERT_EQ(1u, prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("界面语言将在下次启动本程序时改变。"), prompt.Messages[0].Text);
    // The windows made now keep their language until the next start.
    EXPECT_EQ(QStringLiteral("新游戏"), form.Button3->text());

    form.LanguageActions[2]->trigger();
    EXPECT_EQ(1u, prompt.Messages.size()) << "the same choice again changes nothing";
    form.LanguageActions[0]->trigger();
    EXPECT_EQ(QString(), LanguageSetting());
    EXPECT_EQ(TInterfaceLanguage::Chinese, ChosenLanguage(QProcessEnvironment()));
    ClearSettings();
}

}  // namespace
