#include "PrivateSettings.h"
#include "app/GoApplication.h"

#include <gtest/gtest.h>

// The window under an English locale, started as a user's session would start the program: the
// language is chosen from the environment when the application object is made, before any window.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UsePrivateSettings();
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "en_US.UTF-8");
    TGoApplication application(argc, argv, QStringLiteral(TARVEL_TRANSLATIONS));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
