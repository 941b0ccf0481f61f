#pragma once

#include <string>

#include <QTemporaryDir>

#include "Application.h"
#include "FakeAppController.h"
#include "RecordingLogger.h"
#include "Settings/Config.h"
#include "View/ViewContext.h"
#include "appfw/logging/LoggerHelper.h"

// The views' context for one test: a fake controller, a recording logger and a
// temporary directory of its own ("temp/" inside a fresh folder, not created).
// The configuration (Config::Target) is saved as the user file
// "Trellick.config.user.json" of that folder, or fails with m_saveResult.
// Installed while the object lives.
class TestViewContext : public IViewContext
{
public:
    TestViewContext()
    {
        m_logger.SetLogger(&m_recordingLogger);
        ViewContext::Set(this);
    }
    ~TestViewContext() override
    {
        ViewContext::Set(nullptr);
        m_logger.SetLogger(nullptr);
    }

    Trellick::IAppController* GetAppController() override { return &m_controller; }
    appfw::logging::LoggerHelper& GetLogger() override { return m_logger; }
    std::string GetTempDirectory() override { return m_root.path().toStdString() + "/temp/"; }
    HRESULT SaveConfiguration() override
    {
        ++m_saves;
        if (FAILED(m_saveResult))
            return m_saveResult;
        std::string error;
        return Application::SaveConfigurationFile(UserFile().c_str(), Trellick::Configuration::Config::Target.Get(),
                                                  error);
    }
    std::string UserFile() const { return m_root.path().toStdString() + "/Trellick.config.user.json"; }

    FakeAppController m_controller;
    RecordingLogger m_recordingLogger;
    HRESULT m_saveResult = S_OK;
    int m_saves = 0;

private:
    appfw::logging::LoggerHelper m_logger;
    QTemporaryDir m_root;
};
