/*
 * Checks what lies between the program and its dialogs: file filters rewritten for the toolkit,
 * the folder key for each kind of file, and exceptions turned into error boxes. A TScriptedPrompt
 * takes the real prompt's place while it lives and records the messages, so the tests can read
 * them back.
 */
#include "ui/Prompt.h"

#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "record/Errors.h"
#include "record/Gb18030.h"
#include "ui/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(Prompt, FileFiltersBecomeToolkitFilters)
{
    struct Case {
        const char* name;
        QString filter;
        QString expected;
    };
    // Descriptions and patterns alternate between the bars. "*.sgf;*.mgt" becomes "(*.sgf *.mgt)",
    // "*.*" becomes "(*)", and the pairs are joined by ";;". A last description without patterns
    // is dropped.
    const Case cases[] = {
        {"records", QStringLiteral("棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*"),
         QStringLiteral("棋谱文件(*.sgf;*.mgt) (*.sgf *.mgt);;所有文件(*.*) (*)")},
        {"pictures", QStringLiteral("BMP图像文件(*.bmp)|*.bmp|所有文件(*.*)|*.*"),
         QStringLiteral("BMP图像文件(*.bmp) (*.bmp);;所有文件(*.*) (*)")},
        {"dangling description", QStringLiteral("棋谱数据库(*.dbf)|*.dbf|其它"),
         QStringLiteral("棋谱数据库(*.dbf) (*.dbf)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ToolkitFileFilter(c.filter));
    }
}

TEST(Prompt, ScriptedPromptIsInstalledForItsLifetimeOnly)
{
    // Compared by address: the constructor installs the scripted prompt and the destructor puts
    // the earlier one back.
    TPrompt* real = &Prompt();
    {
        TScriptedPrompt prompt;
        EXPECT_EQ(&prompt, &Prompt());
    }
    EXPECT_EQ(real, &Prompt());
}

TEST(Prompt, ErrorReportShowsTheMessageInAnErrorBox)
{
    TScriptedPrompt prompt;
    RunReported([] { throw EInOutError("Cannot open file \"/no/such/a.sgf\". No such file or directory"); });
    // Fatal, since Messages[0] below needs an entry.
    ASSERT_EQ(1u, prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("Cannot open file \"/no/such/a.sgf\". No such file or directory"),
              prompt.Messages[0].Text);
    EXPECT_EQ(QCoreApplication::applicationName(), prompt.Messages[0].Caption);
    EXPECT_EQ(TPromptIcon::Error, prompt.Messages[0].Icon);
    EXPECT_EQ(TPromptButtons::Ok, prompt.Messages[0].Buttons);
}

TEST(Prompt, ErrorReportShowsGbkMessagesAsChinese)
{
    TScriptedPrompt prompt;
    // The exception carries GB18030 bytes, which the report has to decode before it shows them.
    RunReported([] { throw EInOutError(Gb18030::FromUtf8("打开: 数据库文件未发现")); });
    ASSERT_EQ(1u, prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("打开: 数据库文件未发现"), prompt.Messages[0].Text);
}

TEST(Prompt, EachKindOfFileDialogKeepsItsOwnFolder)
{
    // The filter alone picks the key; the "*.*" part common to all three doesn't sway it.
    EXPECT_STREQ(TSettings::RecordFolder,
                 DialogFolderKey(QStringLiteral("棋谱文件(*.sgf;*.mgt)|*.sgf;*.mgt|所有文件(*.*)|*.*")));
    EXPECT_STREQ(TSettings::LibraryFolder,
                 DialogFolderKey(QStringLiteral("棋谱数据库(*.dbf)|*.dbf|所有文件(*.*)|*.*")));
    EXPECT_STREQ(
        TSettings::PictureFolder,
        DialogFolderKey(QStringLiteral("BMP图像文件(*.bmp)|*.bmp|PNG图像文件(*.png)|*.png|所有文件(*.*)|*.*")));
}
