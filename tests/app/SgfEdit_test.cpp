/*
 * Drives the form that edits a game record's texts, with a scripted prompt standing in for the
 * user. Most tests build a record with SampleRecord, open the form on it through RunDialog and
 * then compare the record with the values it started from. RunDialog hands the live form to the
 * test's callback, which types, clicks or closes, and reports whether the edit was accepted. The
 * tab order test shows the form by itself, because it needs an active window with real keyboard
 * focus.
 */
#include "app/SgfEdit.h"

#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/GameInfoDialog.h"
#include "record/Gb18030.h"
#include "record/GoInOut.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The record holds its texts as GB 18030 bytes while the literals here are UTF-8, so an expected
// record text must pass through this conversion before it is compared. Texts read from the form's
// boxes are QStrings and need none.
std::string G(const char* utf8)
{
    return Gb18030::FromUtf8(utf8);
}

TGoInOut SampleRecord()
{
    TGoInOut record;
    record.GameName = G("名人战");
    record.Place = G("东京");
    record.PlayerBlack = G("黑方");
    record.PlayerWhite = G("白方");
    record.BlackRank = G("九段");
    record.WhiteRank = G("八段");
    record.Result = "B+R";
    // Parsing leaves Result itself as "B+R": the cancel test finds that text unchanged. The words
    // for the result first reach Result when the form is accepted.
    record.ParseResult(record.Result);
    record.Date = "1999-06-10";
    record.Time = "3h";
    record.Round = "1";
    record.Komi = "5.5";
    record.Source = "src";
    record.User = "me";
    record.Event = G("赛事");
    record.Handicap = "2";
    record.LibraryStart = 12;
    // The 37 moves fall on 37 different points: i = 18 gives (18, 0), i = 19 starts again at (0,
    // 3) and i = 36 ends at (17, 3).
    for (int i = 0; i < 37; ++i)
        record.AddMove(static_cast<std::uint8_t>(i % 19), static_cast<std::uint8_t>(i / 19 * 3));
    // Cleared last, so that a true value after a dialog run can only come from that run.
    record.Modified = false;
    return record;
}

// Runs Execute with act standing in for the user on the shown form.
bool RunDialog(TSgfEdit& edit, TGoInOut& record, std::function<void(TEditSgfInfo&)> act)
{
    TScriptedPrompt prompt;
    // This handler runs inside Execute while the form is alive. Its return value is the dialog's
    // result, read after act has clicked or closed, and it decides whether Execute counts the edit
    // as accepted.
    prompt.OnDialog = [&](QDialog& dialog) {
        auto& form = dynamic_cast<TEditSgfInfo&>(dialog);
        // InfoDialog points at the form only during Execute and is null again afterwards, so code
        // that uses it must run from within the dialog.
        EXPECT_EQ(&form, edit.InfoDialog);
        act(form);
        return dialog.result();
    };
    const bool accepted = edit.Execute(record);
    EXPECT_EQ(1u, prompt.Dialogs.size());
    EXPECT_EQ(nullptr, edit.InfoDialog);
    return accepted;
}

}  // namespace

// Accepting without edits still rewrites one field: "B+R" is shown as words, and those words come
// back in both Result and ResultText. Modified stays false all the same.
TEST(SgfEdit, OkWithoutEditsGivesEveryTextBackAndTheResultInWords)
{
    TSgfEdit edit;
    TGoInOut record = SampleRecord();
    const TGoInOut before = record;
    EXPECT_TRUE(RunDialog(edit, record, [](TEditSgfInfo& form) {
        EXPECT_EQ(QStringLiteral("名人战"), form.EditGameName->text());
        EXPECT_EQ(QStringLiteral("黑中盘胜"), form.EditResult->text());
        EXPECT_EQ(QStringLiteral("37"), form.EditCount->text());
        EXPECT_TRUE(form.EditCount->isReadOnly());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    }));

    EXPECT_EQ(before.GameName, record.GameName);
    EXPECT_EQ(before.Place, record.Place);
    EXPECT_EQ(before.PlayerBlack, record.PlayerBlack);
    EXPECT_EQ(before.PlayerWhite, record.PlayerWhite);
    EXPECT_EQ(before.BlackRank, record.BlackRank);
    EXPECT_EQ(before.WhiteRank, record.WhiteRank);
    EXPECT_EQ(before.Date, record.Date);
    EXPECT_EQ(before.Time, record.Time);
    EXPECT_EQ(before.Round, record.Round);
    EXPECT_EQ(before.Komi, record.Komi);
    EXPECT_EQ(before.Source, record.Source);
    EXPECT_EQ(before.User, record.User);
    EXPECT_EQ(G("黑中盘胜"), record.Result);
    EXPECT_EQ(G("黑中盘胜"), record.ResultText);
    // Neither shown nor changed.
    EXPECT_EQ(before.Event, record.Event);
    EXPECT_EQ(before.Handicap, record.Handicap);
    EXPECT_EQ(12, record.LibraryStart);
    EXPECT_EQ(37, record.MoveCount);
    EXPECT_FALSE(record.Modified);
}

TEST(SgfEdit, CancelAndTheCloseBoxLeaveTheRecordUntouched)
{
    // Both ways type into a box before leaving, so a form that wrote to the record as the user
    // typed would be caught.
    const std::function<void(TEditSgfInfo&)> ways[] = {
        [](TEditSgfInfo& form) {
            form.EditGameName->setText(QStringLiteral("改了"));
            QTest::mouseClick(form.Button2, Qt::LeftButton);
        },
        [](TEditSgfInfo& form) {
            form.EditGameName->setText(QStringLiteral("改了"));
            form.close();
        },
    };
    for (const auto& way : ways) {
        TSgfEdit edit;
        TGoInOut record = SampleRecord();
        EXPECT_FALSE(RunDialog(edit, record, way));
        EXPECT_EQ(G("名人战"), record.GameName);
        EXPECT_EQ("B+R", record.Result);
    }
}

// Spaces at either end are kept, and a cleared box gives an empty field rather than the old text.
TEST(SgfEdit, TypedTextsAreTakenAsTheyStandAndStoredAsGbk)
{
    TSgfEdit edit;
    TGoInOut record = SampleRecord();
    EXPECT_TRUE(RunDialog(edit, record, [](TEditSgfInfo& form) {
        form.EditPlace->setText(QStringLiteral("  北京 "));
        form.Edit1User->clear();
        // Typed keys are added after the text the box already holds, which gives 白方x; setText
        // would have replaced it.
        QTest::keyClicks(form.EditWhitePalyer, QStringLiteral("x"));
        form.EditResult->clear();
        QTest::keyClick(form.EditResult, Qt::Key_Return);  // Enter presses OK
    }));
    EXPECT_EQ(G("  北京 "), record.Place);
    EXPECT_EQ("", record.User);
    EXPECT_EQ(G("白方x"), record.PlayerWhite);
    EXPECT_EQ("", record.Result);
    // An emptied result empties its words too, so nothing is left over from the earlier "B+R".
    EXPECT_EQ("", record.ResultText);
}

// The same TSgfEdit and record serve both runs. The first run fills the two boxes and accepts, so
// the second fails if either the editor or the record carries the times over.
TEST(SgfEdit, TimeBoxesAreEmptyEveryTime)
{
    TSgfEdit edit;
    TGoInOut record = SampleRecord();
    for (int run = 0; run < 2; ++run) {
        RunDialog(edit, record, [](TEditSgfInfo& form) {
            EXPECT_TRUE(form.EditBlackUTime->text().isEmpty());
            EXPECT_TRUE(form.EditWhiteUTime->text().isEmpty());
            form.EditBlackUTime->setText(QStringLiteral("1:00"));
            form.EditWhiteUTime->setText(QStringLiteral("2:00"));
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        });
    }
}

TEST(SgfEdit, CountBoxCannotBeTypedIn)
{
    TSgfEdit edit;
    TGoInOut record = SampleRecord();
    RunDialog(edit, record, [](TEditSgfInfo& form) {
        // Key presses are used because a read-only QLineEdit refuses only the user's input;
        // setText would still change it.
        QTest::keyClicks(form.EditCount, QStringLiteral("99"));
        EXPECT_EQ(QStringLiteral("37"), form.EditCount->text());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(37, record.MoveCount);
}

TEST(SgfEdit, TabRunsRowByRowLeftBeforeRightThenOkAndCancel)
{
    TEditSgfInfo form;
    const std::vector<QWidget*> order = {
        form.EditGameName,  form.EditPlace,      form.EditBlackPalyer, form.EditWhitePalyer, form.EditBlackRank,
        form.EditWhiteRank, form.EditBlackUTime, form.EditWhiteUTime,  form.EditCount,       form.EditResult,
        form.EditDate,      form.Edit1Time,      form.EditRound,       form.Edit1Komi,       form.Edit1Source,
        form.Edit1User,     form.Button1,        form.Button2,
    };
    form.show();
    form.activateWindow();
    // Focus is given only within an active window. Without this wait focusWidget() could be null
    // and the key presses below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    order.front()->setFocus(Qt::TabFocusReason);
    // Each Tab goes to whichever widget has the focus, not to order[i], so one wrong step usually
    // makes the later ones fail as well. The read-only count box is part of the chain.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(order[i + 1], QApplication::focusWidget()) << "after box " << i;
    }
}
