// Not part of the test suite: remakes the pictures of docs/screenshots/, as its README says.
#include "ScriptedPrompt.h"
#include "app/About.h"
#include "app/MainWindow.h"
#include "record/GoInOut.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

void Save(QWidget& form, const QString& name)
{
    QCoreApplication::processEvents();
    form.grab().save(qEnvironmentVariable("SHOTS") + QLatin1Char('/') + name);
}

}  // namespace

TEST(Shots, Make)
{
    SetToneSink(SilentTone);
    TScriptedPrompt prompt;
    TForm1 form;
    TAboutForm about;
    form.AboutForm = &about;
    form.Go1->SetFlashDownChess(false);
    TGoInOut record;
    record.LoadSgfFile(qEnvironmentVariable("SHOT_GAME").toStdString());
    form.Go1->LoadRecord(record);
    form.DisplayTitle();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.CheckBox1->setChecked(true);
    // The least size the window takes, and two larger ones.
    for (const QSize size : {QSize(0, 0), QSize(1000, 700), QSize(1400, 1000)}) {
        form.resize(size.expandedTo(form.minimumSize()));
        QCoreApplication::processEvents();
        Save(form, QStringLiteral("board-%1x%2.png").arg(form.width()).arg(form.height()));
    }
    form.CheckBox1->setChecked(false);

    // A finished game: black's side left of the walls, a dead stone in each side's area, names
    // that do not fit the column.
    std::string game =
        "(;GM[1]FF[4]CA[UTF-8]SZ[19]KM[7.5]PB[GNU Go 3.8]PW[\xE6\x9C\xAC\xE5\x9B\xA0\xE5\x9D\x8A\xE7\xA7\x80"
        "\xE7\xAD\x96 Honinbo Shusaku]";
    for (char r = 'a'; r <= 's'; ++r)
        game += std::string(";B[j") + r + "];W[k" + r + "]";
    game += ";B[pp];W[dd])";
    const std::string file = qEnvironmentVariable("SHOTS").toStdString() + "/count.sgf";
    std::ofstream(file, std::ios::binary) << game;
    TGoInOut finished;
    finished.LoadSgfFile(file);
    form.Go1->LoadRecord(finished);
    form.DisplayTitle();
    form.resize(1000, 700);
    Save(form, QStringLiteral("names.png"));
    form.Button5Click();
    for (const auto& [c, r] : {std::pair{3, 3}, {15, 15}})
        form.Go1->MarkDeadGroup(c, r);
    Save(form, QStringLiteral("count-marking.png"));
    form.Button16Click();
    Save(form, QStringLiteral("count-result.png"));
}
