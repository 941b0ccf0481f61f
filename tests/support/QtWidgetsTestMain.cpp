#include <gtest/gtest.h>

#include <QApplication>

// Entry of the widget tests: one QApplication for the whole run, made before
// any test so that widgets can be created. Without a display the widgets go to
// the offscreen platform and QML draws in software.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
