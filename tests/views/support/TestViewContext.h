#pragma once

#include <string>

#include <QTemporaryDir>

#include "FakeAppController.h"
#include "RecordingLogger.h"
#include "View/ViewContext.h"
#include "appfw/logging/LoggerHelper.h"

// The views' context for one test: a fake controller, a recording logger and a
// temporary directory of its own ("temp/" inside a fresh folder, not created).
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

    FakeAppController m_controller;
    RecordingLogger m_recordingLogger;

private:
    appfw::logging::LoggerHelper m_logger;
    QTemporaryDir m_root;
};
