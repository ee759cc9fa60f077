/*
 * Drives the about dialog with synthetic pointer and key events and checks how its links, its note
 * and its layout behave. The fixture puts a recorder in place of the form's address opener, so a
 * click on a link adds to Opened and starts no browser or mail program. A link has to be entered
 * before a click on it counts, so the tests that expect an address to be opened send Enter first
 * and click afterwards.
 */
#include "app/About.h"

#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "app/SoftLabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

// The event goes straight to the widget, so the hover does not depend on where the real pointer
// stands.
void Enter(QWidget* widget)
{
    const QPointF inside(2, 2);
    QEnterEvent event(inside, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

void Leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

class AboutFormTest : public ::testing::Test {
protected:
    AboutFormTest()
    {
        // Set before the form is shown, so no click can reach the opener the form came with.
        Form.OpenAddress = [this](const QUrl& url) {
            Opened.push_back(url.toString());
            return true;
        };
        Form.show();
    }

    TAboutForm Form;
    std::vector<QString> Opened;
};

}  // namespace

TEST_F(AboutFormTest, HoverArmsTheLinkAndLeavingRestoresItPlain)
{
    TSoftLabel* link = Form.SoftLabel1;
    // Green and bold are given first so that both can be told from the hover look: the colour has
    // to come back on leaving, the bold type does not.
    link->SetFontColor(QColor(0, 128, 0));
    QFont bold = link->font();
    bold.setBold(true);
    link->setFont(bold);

    Enter(link);
    EXPECT_EQ(Qt::PointingHandCursor, link->cursor().shape());
    EXPECT_EQ(QColor(0, 0, 255), link->FontColor());
    EXPECT_TRUE(link->font().underline());
    // The colour from before the hover is kept here while the link is blue; leaving takes it from
    // the link's own state, not from a fixed default.
    EXPECT_EQ(QColor(0, 128, 0), link->NormalColor);

    Leave(link);
    EXPECT_EQ(Qt::ArrowCursor, link->cursor().shape());
    EXPECT_EQ(QColor(0, 128, 0), link->FontColor());
    EXPECT_FALSE(link->font().underline());
    EXPECT_FALSE(link->font().bold());
}

TEST_F(AboutFormTest, ClicksOpenOnlyArmedLinks)
{
    // Clicked without Enter, so the handler runs on a link that is not armed.
    QTest::mouseClick(Form.Email, Qt::LeftButton);
    EXPECT_TRUE(Opened.empty()) << "a link the mouse never entered is not armed";

    Enter(Form.Email);
    QTest::mouseClick(Form.Email, Qt::LeftButton);
    Enter(Form.HomePage);
    QTest::mouseClick(Form.HomePage, Qt::LeftButton);
    ASSERT_EQ(2u, Opened.size());
    EXPECT_EQ(QStringLiteral("mailto:") + Form.Email->text(), Opened[0]);
    EXPECT_EQ(Form.HomePage->text(), Opened[1]);

    Leave(Form.HomePage);
    QTest::mouseClick(Form.HomePage, Qt::LeftButton);
    EXPECT_EQ(2u, Opened.size()) << "leaving disarms the link";
}

TEST_F(AboutFormTest, DisabledLinkNeverArmsOrOpens)
{
    Form.SoftLabel2->setEnabled(false);
    Enter(Form.SoftLabel2);
    EXPECT_NE(Qt::PointingHandCursor, Form.SoftLabel2->cursor().shape());
    // The handler is called directly because Qt delivers no mouse clicks to a disabled widget; a
    // simulated click would pass without testing the handler's own check.
    Form.EmailClick(Form.SoftLabel2);
    EXPECT_TRUE(Opened.empty());
}

TEST_F(AboutFormTest, OnlyWebAndMailAddressesAreHandedOn)
{
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm"}) {
        SCOPED_TRACE(address);
        Form.SoftLabel1->setText(QString::fromUtf8(address));
        // Entering arms the link, so an empty Opened at the end is due to the address being
        // refused and not to a missing hover.
        Enter(Form.SoftLabel1);
        Form.HomePageClick(Form.SoftLabel1);
    }
    EXPECT_TRUE(Opened.empty());
}

TEST_F(AboutFormTest, LinksAreTheConfiguredAddressesWithTheirHints)
{
    EXPECT_EQ(QString::fromUtf8(AboutSettings::WebAddress1), Form.SoftLabel1->text());
    EXPECT_EQ(QStringLiteral("点这里访问Tarvel围棋天地"), Form.SoftLabel1->toolTip());
    EXPECT_EQ(QString::fromUtf8(AboutSettings::MailAddress1), Form.SoftLabel2->text());
    EXPECT_EQ(QStringLiteral("点这里给我来信"), Form.Email->toolTip());
    // Only the opening of the note is compared; the text after it may change without failing here.
    EXPECT_TRUE(Form.Memo1->toPlainText().startsWith(
        QStringLiteral("感谢您使用《Tarvel围棋》软件。\n\n如果您发现测试版软件出错或有不妥之处，\n请来信告诉我，我会第"
                       "一时间给您回复。\n\n")));
}

TEST_F(AboutFormTest, NoteNeverKeepsTheFocus)
{
    Form.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // can be judged only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Form.Memo1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Form.Button1, QApplication::focusWidget());
    EXPECT_EQ(Qt::NoContextMenu, Form.Memo1->contextMenuPolicy());
    EXPECT_TRUE(Form.Memo1->isReadOnly());
}

TEST_F(AboutFormTest, EnterClosesTheDialog)
{
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Form.Memo1->setFocus(Qt::TabFocusReason);
    ASSERT_NE(nullptr, QApplication::focusWidget());
    // The key goes to whichever widget holds the focus after the note was asked to take it, as a
    // real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(QDialog::Accepted, Form.result());
}

TEST_F(AboutFormTest, EveryTextFitsInsideTheDialog)
{
    // Direct children only: a widget's geometry is in its parent's coordinates, so deeper ones
    // could not be compared with the form's own rectangle.
    for (QWidget* child : Form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->metaObject()->className());
        const QRect shown = child->geometry();
        EXPECT_TRUE(Form.rect().contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // A label with a picture has no text to cut off; for the others a width below the size
        // hint would clip the words.
        if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->pixmap().isNull()) {
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
    }
}
