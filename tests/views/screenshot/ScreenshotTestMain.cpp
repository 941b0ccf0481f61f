#include <gtest/gtest.h>

#include <QApplication>

#include "HighDpiScaling.h"

// Entry of the screenshot tests: the window scales with the desktop's dpi as
// the program's does, so that under an X server whose desktop set a dpi the
// tests see the window its user sees. Without a display the widgets go to the
// offscreen platform and QML draws in software.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    HighDpiScaling::Apply();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
