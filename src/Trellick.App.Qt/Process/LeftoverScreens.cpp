#include "Process/LeftoverScreens.h"

#include <QGuiApplication>
#include <QScreen>

#if defined(__SANITIZE_ADDRESS__)
namespace {

// A post routine: it runs while the application object ends, before Qt lets
// go of its list of screens.
void DisconnectScreens()
{
    for (QScreen* pScreen : QGuiApplication::screens())
        pScreen->disconnect();
}

} // namespace

void LeftoverScreens::DisconnectAtExit()
{
    qAddPostRoutine(DisconnectScreens);
}
#else
void LeftoverScreens::DisconnectAtExit() {}
#endif
