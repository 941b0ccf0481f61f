#include "Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMainWindow>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTranslator>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "ApplicationViewContext.h"
#include "Controller/IAppController.h"
#include "Path.h"
#include "Process/ClosingWait.h"
#include "Process/LeftoverScreens.h"
#include "Process/QuitSignalHandler.h"
#include "ServiceContainer.h"
#include "Settings/Config.h"
#include "Settings/ConfigurationHelper.h"
#include "Settings/SettingsBuilder.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfoHelper.h"
#include "appfw/config/IConfigurationLoader.h"
#include "appfw/io/IFileOperation.h"
#include "comptr.h"

using Trellick::Configuration::Config;

// A start-up failure: the log line, and the same text on the standard error
// output, where whoever started the program sees why it ended.
#define START_FAILURE(...)                \
    do                                    \
    {                                     \
        LOG_ERROR(m_logger, __VA_ARGS__); \
        TellStarter(__VA_ARGS__);         \
    } while (false)

namespace {

const char kUserFileName[] = "Trellick.config.user.json";
const char kDefaultFileName[] = "Trellick.config.json";
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

using Operation = HRESULT (appfw::config::IConfigurationLoader::*)(const char*, appfw::config::IConfiguration*,
                                                                     appfw::IErrorInfo**);

// Runs a load or save with a new loader of the container; error receives the
// loader's error text on failure.
HRESULT RunLoader(Operation operation, const char* path, appfw::config::IConfiguration* pConfiguration,
                  std::string& error)
{
    auto pLoader =
        Trellick::ServiceContainer::Instance().m_container.GetInstance<appfw::config::IConfigurationLoader>();
    error.clear();
    ComPtr<appfw::IErrorInfo> pError;
    const HRESULT hr = ((*pLoader).*operation)(path, pConfiguration, &pError);
    if (FAILED(hr) && pError)
        error = appfw::ErrorInfoHelper::GetError(pError);
    return hr;
}

// Saves a new user file inside a private directory first, so that it is never
// readable by others, and moves it into place in one step. An existing file is
// made owner-only and replaced in one step by the loader, which keeps its mode.
HRESULT SaveOwnerOnly(const char* path, appfw::config::IConfiguration* pConfiguration, std::string& error)
{
    const QString target = QString::fromUtf8(path);
    const QFileInfo info(target);
    if (info.exists())
    {
        QFile::setPermissions(target, kOwnerOnly);
        return RunLoader(&appfw::config::IConfigurationLoader::Save, path, pConfiguration, error);
    }
    QTemporaryDir privateDirectory(info.absolutePath() + QStringLiteral("/.Trellick.config-XXXXXX"));
    if (!privateDirectory.isValid())
        return RunLoader(&appfw::config::IConfigurationLoader::Save, path, pConfiguration, error);
    const QString inner = privateDirectory.filePath(info.fileName());
    const HRESULT hr =
        RunLoader(&appfw::config::IConfigurationLoader::Save, inner.toUtf8().constData(), pConfiguration, error);
    if (hr != S_OK)
        return hr;
    QFile::setPermissions(inner, kOwnerOnly);
    if (std::rename(inner.toUtf8().constData(), path) != 0)
    {
        error = "Failed to write the configuration file.";
        return AFW_CONFIG_E_FILE_OPEN;
    }
    return S_OK;
}

QTranslator& Translator()
{
    static QTranslator translator;
    return translator;
}

__attribute__((format(printf, 1, 2))) void TellStarter(const char* format, ...)
{
    std::fputs("trellick-lite: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Empty when a file can be made in the folder; else why not.
QString WriteProblem(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("it does not exist and cannot be made");
    QTemporaryFile probe(folder + QStringLiteral("/.Trellick.probe-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    return QString();
}

// Whether someone sees the screen: the offscreen and minimal platforms have none.
bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

Application* Application::m_pApp = nullptr;

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_mainThreadId(nullptr),
      m_multiStartupChecker(QStringLiteral("Trellick_") + QCoreApplication::applicationDirPath())
{
    m_pApp = this;

    const QString applicationDirectory = QCoreApplication::applicationDirPath();
    m_dataDirectory = applicationDirectory.toStdString();
    QDir probe(applicationDirectory);
    if (probe.mkdir(QStringLiteral("tempDir")))
    {
        probe.rmdir(QStringLiteral("tempDir"));
    }
    else
    {
        // The platform's place for application data (~/.local/share unless XDG_DATA_HOME says otherwise).
        const std::string fallback =
            util::Path::combine(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString(),
                                "Corvane/TrellickLite");
        QDir().mkpath(QString::fromStdString(fallback));
        m_dataDirectory = fallback;
    }
    m_tempDirectory = util::Path::combine(m_dataDirectory, "temp");
    if (m_tempDirectory.empty() || m_tempDirectory.back() != '/')
        m_tempDirectory += '/';
    LeftoverScreens::DisconnectAtExit();
    m_mainThreadId = QThread::currentThreadId();

    // The log manager's file sink takes the data directory chosen above.
    auto pLogManager = Trellick::ServiceContainer::Instance().m_container.GetInstance<appfw::logging::ILogManager>();
    m_logger.SetLogManager(pLogManager.get(), "Application");
}

Application::~Application()
{
    // Everything the container made goes while the QApplication still exists:
    // the controller, the services and the HTTP clients' threads, the window.
    Config::Target = nullptr;
    Trellick::ServiceContainer::DestroyInstance();
}

int Application::Run()
{
    if (m_multiStartupChecker.IsAlreadyRunning())
    {
        // No window and no log file of its own: the one who started it is told.
        TellStarter("Trellick Lite is already running from %s; only one instance runs per program folder.",
                    QCoreApplication::applicationDirPath().toUtf8().constData());
        return -1;
    }
    if (!CheckDataDirectory())
        return -1;
    // A missing or mistyped configuration key, or a component that cannot be
    // made, ends the start-up like its other failures.
    try
    {
        return RunStarted();
    }
    catch (const appfw::AppFrameworkException& e)
    {
        START_FAILURE("[0x%08X] Failed to start application.(%s)", static_cast<unsigned>(e.GetCode()), e.what());
    }
    catch (const std::exception& e)
    {
        START_FAILURE("Failed to start application.(%s)", e.what());
    }
    return -1;
}

int Application::RunStarted()
{
    LOG_INFO(m_logger, "Start %s %s. : DataDirectory=%s", GetAppTitle().toUtf8().constData(),
             GetAppVersion().toUtf8().constData(), m_dataDirectory.c_str());
    const ApplicationViewContext viewContext(*this);
    QSplashScreen splash(QPixmap(QStringLiteral(":/Resource/Image/TrellickSplash.png")));
    splash.show();
    processEvents();

    auto& container = Trellick::ServiceContainer::Instance().m_container;
    auto pController = container.GetInstance<Trellick::IAppController>();
    auto pFileOperation = container.GetInstance<appfw::io::IFileOperation>();
    auto pConfiguration = container.GetInstance<appfw::config::IConfiguration>();

    const std::string userFile = util::Path::combine(m_dataDirectory, kUserFileName);
    const std::string defaultFile =
        util::Path::combine(QCoreApplication::applicationDirPath().toStdString(), kDefaultFileName);

    setWindowIcon(QIcon(QStringLiteral(":/Resource/Image/Trellick.ico")));
    // The installed desktop entry, whose icon a desktop may show for the window.
    setDesktopFileName(QStringLiteral("trellick-lite"));
    SetAppFont();

    std::string error;
    HRESULT hr = LoadConfigurationFile(defaultFile.c_str(), pConfiguration.get(), error);
    if (FAILED(hr))
    {
        START_FAILURE("[0x%08X] Failed to load default configuration file.(%s)", static_cast<unsigned>(hr),
                      error.c_str());
        return -1;
    }
    if (pFileOperation->IsExistFile(userFile.c_str()) == S_OK)
    {
        hr = LoadConfigurationFile(userFile.c_str(), pConfiguration.get(), error);
        if (FAILED(hr))
        {
            START_FAILURE("[0x%08X] Failed to load user configuration file.(%s)", static_cast<unsigned>(hr),
                          error.c_str());
            return -1;
        }
    }
    Config::Target = pConfiguration.get();

    using Helper = appfw::config::ConfigurationHelper;
    if (!LoadTranslation(Helper::GetValue<int>(pConfiguration.get(), "LocaleID")))
    {
        START_FAILURE("Failed to load string resource.");
        return -1;
    }

    hr = pController->SetAppSettings(Trellick::SettingsBuilder::BuildAppSettings(pConfiguration.get()));
    if (FAILED(hr))
        LOG_WARN(m_logger, "[0x%08X] Failed to set application settings.", static_cast<unsigned>(hr));
    hr = pController->SetNetworkSettings(Trellick::SettingsBuilder::BuildNetworkSettings(pConfiguration.get()));
    if (FAILED(hr))
        LOG_WARN(m_logger, "[0x%08X] Failed to set network settings.", static_cast<unsigned>(hr));

    auto pWindow = std::make_unique<QMainWindow>();
    splash.finish(pWindow.get());
    splash.close();
    pWindow->close();

    hr = pController->Start(Trellick::SettingsBuilder::BuildAppControllerSettings(pConfiguration.get(),
                                                                                 m_dataDirectory, m_tempDirectory));
    if (FAILED(hr))
    {
        START_FAILURE("Failed to start application controller.(0x%08X)", static_cast<unsigned>(hr));
        return -1;
    }
    pWindow.reset();

    // A quit asked for during start-up ends the run as the event loop would.
    const int result = QuitSignalHandler::IsQuitRequested() ? 0 : exec();

    // The window has gone and nothing changes the configuration any more: it
    // is saved on a thread of its own while the services stop, so that a slow
    // disk holds neither the window's thread nor their stop.
    std::function<void()> save;
    if (result == 0)
    {
        save = [this, &userFile, &pConfiguration]() {
            std::string saveError;
            const HRESULT saved = SaveConfigurationFile(userFile.c_str(), pConfiguration.get(), saveError);
            if (FAILED(saved))
                LOG_WARN(m_logger, "Failed to save configuration.(0x%08X, %s)", static_cast<unsigned>(saved),
                         saveError.c_str());
        };
    }
    ClosingWait::Run([&pController](int budgetMs) { return pController->Stop(budgetMs); }, save);
    Config::Target = nullptr;
    return result;
}

bool Application::CheckDataDirectory()
{
    const QString dataDirectory = QString::fromStdString(m_dataDirectory);
    const QString applicationDirectory = QCoreApplication::applicationDirPath();
    // The program's own folder was chosen because a folder could be made in it.
    if (dataDirectory == applicationDirectory)
        return true;
    const QString problem = WriteProblem(dataDirectory);
    if (problem.isEmpty())
        return true;
    const QString ownProblem = WriteProblem(applicationDirectory);
    const QString text =
        QStringLiteral("No data folder can be written: %1 (%2), nor the program's own folder %3 (%4).")
            .arg(dataDirectory, problem, applicationDirectory,
                 ownProblem.isEmpty() ? QStringLiteral("it holds an entry named \"tempDir\"") : ownProblem);
    START_FAILURE("%s", text.toUtf8().constData());
    if (HasDisplay())
    {
        ViewUtil::ShowMessageBox(nullptr, text, QCoreApplication::translate("Common", "Error"), QMessageBox::Ok,
                                 QMessageBox::Critical);
    }
    return false;
}

bool Application::LoadTranslation(int localeId)
{
    QTranslator& translator = Translator();
    const QString name = QStringLiteral(":/Resource/String/translation_") +
                         QString::fromStdString(GetLanguageID(localeId)) + QStringLiteral(".qm");
    if (!translator.load(name) && !translator.load(QStringLiteral(":/Resource/String/translation_en.qm")))
        return false;
    installTranslator(&translator);
    return true;
}

HRESULT Application::LoadConfigurationFile(const char* path, appfw::config::IConfiguration* pConfiguration,
                                           std::string& error)
{
    return RunLoader(&appfw::config::IConfigurationLoader::Load, path, pConfiguration, error);
}

HRESULT Application::SaveConfigurationFile(const char* path, appfw::config::IConfiguration* pConfiguration,
                                           std::string& error)
{
    const HRESULT hr = SaveOwnerOnly(path, pConfiguration, error);
    return hr == S_FALSE ? S_OK : hr; // nothing writable: nothing to write
}

HRESULT Application::SaveConfiguration()
{
    auto pConfiguration =
        Trellick::ServiceContainer::Instance().m_container.GetInstance<appfw::config::IConfiguration>();
    std::string error;
    return SaveConfigurationFile(util::Path::combine(m_pApp->m_dataDirectory, kUserFileName).c_str(),
                                 pConfiguration.get(), error);
}

std::string Application::GetLanguageID(int localeId)
{
    switch (localeId)
    {
    case 1031:
        return "de";
    case 1033:
        return "en";
    case 1034:
        return "es";
    case 1036:
        return "fr";
    case 1040:
        return "it";
    case 1041:
        return "ja";
    case 1049:
        return "ru";
    case 2052:
        return "zh";
    default:
        return QLocale::system().name().left(2).toStdString();
    }
}

QString Application::GetAppTitle()
{
    return QStringLiteral("Trellick Lite");
}

QString Application::GetAppVersion()
{
    return QStringLiteral("1.0.8");
}

void Application::SetAppFont()
{
    // Where the views' Japanese gothic faces are not installed, the desktop's
    // Japanese gothic stands in for them: its letters are nearer to theirs, for
    // which the views were laid out, than those of the wider default face.
    for (const QString& family : {QStringLiteral("Hiragino Sans"), QStringLiteral("メイリオ")})
        QFont::insertSubstitutions(family, {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP")});
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Hiragino Sans"));
    font.setPointSize(12);
    QApplication::setFont(WidgetUtil::InLayoutPixels(font));
}
