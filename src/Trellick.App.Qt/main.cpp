#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "Application.h"
#include "QuitSignalHandler.h"

int main(int argc, char** argv)
{
    const bool scalingFromEnvironment =
        qEnvironmentVariableIsSet("QT_DEVICE_PIXEL_RATIO") || qEnvironmentVariableIsSet("QT_AUTO_SCREEN_SCALE_FACTOR") ||
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
    if (!scalingFromEnvironment)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);

    try
    {
        Application application(argc, argv);
        QuitSignalHandler quitSignals;
        return application.Run();
    }
    catch (const std::exception& e)
    {
        // Before the log exists (the log manager could not be made).
        std::fprintf(stderr, "trellick-lite: %s\n", e.what());
        return -1;
    }
}
