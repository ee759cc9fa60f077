/*
 * Checks the application's title and how it handles an exception thrown inside an event handler:
 * the error becomes one prompt, and the event after it is still delivered.
 */
#include "app/GoApplication.h"

#include "QtPrinters.h"
#include "ScriptedPrompt.h"
#include "record/Errors.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// An object whose handling of a user event fails the first time, as a handler whose file cannot
// be read does.
class TFailingObject : public QObject {
public:
    int Handled = 0;

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so the failed delivery counts too: two events leave 2.
        ++Handled;
        if (Handled == 1)
            throw EReadError("Stream read error");
        return true;
    }
};

}  // namespace

TEST(GoApplication, CaptionIsTheApplicationTitle)
{
    EXPECT_EQ(QStringLiteral("Tarvel围棋 0.99 测试版(1999.6.10)"), QCoreApplication::applicationName());
}

TEST(GoApplication, ExceptionFromAnEventIsReportedAndTheProgramGoesOn)
{
    // A plain QCoreApplication would let the exception out of sendPostedEvents, so the test stops
    // here without the program's own class.
    ASSERT_NE(nullptr, dynamic_cast<TGoApplication*>(QCoreApplication::instance()));
    TScriptedPrompt prompt;
    TFailingObject object;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // Delivers both queued events in this call, without an event loop.
    QCoreApplication::sendPostedEvents(&object, QEvent::User);

    EXPECT_EQ(2, object.Handled);
    ASSERT_EQ(1u, prompt.Messages.size());
    EXPECT_EQ(QStringLiteral("Stream read error"), prompt.Messages[0].Text);
    EXPECT_EQ(QStringLiteral("Tarvel围棋 0.99 测试版(1999.6.10)"), prompt.Messages[0].Caption);
    EXPECT_EQ(TPromptIcon::Error, prompt.Messages[0].Icon);
}
