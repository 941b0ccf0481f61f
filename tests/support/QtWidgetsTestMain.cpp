#include <gtest/gtest.h>

#include <QApplication>

#include "Process/LeftoverScreens.h"

#ifdef TRELLICK_TEST_SCALES_AS_PROGRAM
#include "Process/HighDpiScaling.h"
#endif

// Entry of the widget tests: one QApplication for the whole run, made before
// any test so that widgets can be created. Without a display the widgets go to
// the offscreen platform and QML draws in software. With
// TRELLICK_TEST_SCALES_AS_PROGRAM the window scales with the desktop's dpi as
// the program's does.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
#ifdef TRELLICK_TEST_SCALES_AS_PROGRAM
    HighDpiScaling::Apply();
#endif
    QApplication application(argc, argv);
    LeftoverScreens::DisconnectAtExit();
    return RUN_ALL_TESTS();
}
