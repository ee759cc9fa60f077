#include "PrivateSettings.h"
#include "app/GoApplication.h"

#include <gtest/gtest.h>

// The window tests run under the program's own application object, so the error report that
// catches exceptions at the top is the one the program uses. Defining main here keeps the linker
// from taking gtest_main's.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UsePrivateSettings();
    // The window tests read the Chinese texts whatever the locale of the machine that runs them,
    // with the English translation at hand and not chosen (English_test.cpp has the English).
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qputenv("LC_MESSAGES", "C");
    TGoApplication application(argc, argv, QStringLiteral(TARVEL_TRANSLATIONS));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
