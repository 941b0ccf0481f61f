#pragma once

#include <QApplication>
#include <QString>
#include <string>

#include "Process/MultiStartupChecker.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/logging/LoggerHelper.h"

// The application object and the program's global context: it refuses a
// second instance, chooses the data and temporary directories, loads the
// configuration and the translation, starts the application controller, runs
// the event loop and shuts everything down.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The event loop's result; -1 when another instance runs or start-up fails.
    int Run();

    // Load and save one configuration file with a new loader of the container;
    // error receives the loader's error text on failure.
    static HRESULT LoadConfigurationFile(const char* path, appfw::config::IConfiguration* pConfiguration,
                                         std::string& error);
    static HRESULT SaveConfigurationFile(const char* path, appfw::config::IConfiguration* pConfiguration,
                                         std::string& error);
    // Saves the loaded configuration to the user file in the data directory.
    static HRESULT SaveConfiguration();
    // The language code of a Windows locale identifier.
    static std::string GetLanguageID(int localeId);
    static QString GetAppTitle();
    static QString GetAppVersion();
    // Sets the font of every view: family "Hiragino Sans", size 12 in layout
    // pixels (WidgetUtil::InLayoutPixels).
    static void SetAppFont();

    static Application* m_pApp;

    Qt::HANDLE m_mainThreadId;
    std::string m_dataDirectory; // without a trailing "/"
    std::string m_tempDirectory; // the data directory joined with "temp", ending in "/"
    appfw::logging::LoggerHelper m_logger;
    MultiStartupChecker m_multiStartupChecker;

private:
    int RunStarted();
    // Whether files can be made in the data directory; when not, the user is
    // told why (standard error output, log, and a box where a screen is).
    bool CheckDataDirectory();
    bool LoadTranslation(int localeId);
};
