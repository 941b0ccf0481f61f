#pragma once

#include <string>

#include "View/IViewContext.h"

// The context installed for the views. It is installed and removed on the GUI
// thread while no other thread uses the views; the view controller logs through
// it from any thread. Without one the views reach no controller, log nothing
// and use the system's temporary directory.
class ViewContext
{
public:
    // Installs the context (not owned); null removes it.
    static void Set(IViewContext* pContext);

    static Trellick::IAppController* GetAppController();
    static appfw::logging::LoggerHelper& GetLogger();
    static std::string GetTempDirectory();
    // E_FAIL without a context: there is no configuration file to write.
    static HRESULT SaveConfiguration();

private:
    static IViewContext* s_pContext;
};
