#include <QNetworkConfigurationManager>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>
#include <exception>

#include "Application.h"
#include "Process/HighDpiScaling.h"
#include "Process/LeftWorkers.h"
#include "Process/LostDisplay.h"
#include "Process/MemoryAllocator.h"
#include "Process/QuitSignalHandler.h"

namespace {

// Qt's network bearer management is made by the first network access manager
// and runs a thread of its own until the application object's destruction
// ends it. Made first by an HTTP client's worker thread, its ending is
// registered only when the GUI thread's event loop gets to it, and a run
// that ends before that leaves the bearer thread running into the exit. Made
// here, on the GUI thread before any HTTP client exists, its ending is
// registered at once.
void StartBearerManagement()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QNetworkConfigurationManager bearer;
    QT_WARNING_POP
}

} // namespace

int main(int argc, char** argv)
{
    MemoryAllocator::Configure();
    LeftWorkers::Install();

    HighDpiScaling::Apply();

    // The only Qt Quick content is the start/stop button: the scene graph's
    // software renderer draws it, and without it the platform loads a whole
    // OpenGL driver (on a machine without a graphics card, a software one of
    // some 60 MB) for nothing else. Both stay open to the environment.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
    {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }

    try
    {
        Application application(argc, argv);
        const LostDisplay lostDisplay(application.m_logger, LostDisplay::ApplicationConnection());
        StartBearerManagement();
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
