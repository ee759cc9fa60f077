#include "InterfaceTexts.h"
#include "QtPrinters.h"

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
