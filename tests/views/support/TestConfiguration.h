#pragma once

#include <gtest/gtest.h>

#include <string>

#include <QTemporaryDir>

#include "ConfigurationLoading.h"
#include "Settings/Config.h"
#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
#include "comptr.h"

// The shipped default configuration as the application's configuration
// (Config::Target) while the object lives; entries can be loaded over it.
class TestConfiguration
{
public:
    TestConfiguration()
    {
        AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                    reinterpret_cast<void**>(&m_pConfiguration));
        EXPECT_EQ(LoadConfigurationFile(TRELLICK_DEFAULT_CONFIG, m_pConfiguration), S_OK);
        Trellick::Configuration::Config::Target = m_pConfiguration;
    }
    ~TestConfiguration() { Trellick::Configuration::Config::Target = nullptr; }

    // Loads one entry over the defaults; type is "string", "int" or "bool".
    void Override(const std::string& id, const std::string& type, const std::string& value)
    {
        ASSERT_EQ(LoadConfigurationEntry(m_directory.filePath("override.json").toStdString(), id, type, value,
                                         m_pConfiguration),
                  S_OK)
            << id;
    }

private:
    QTemporaryDir m_directory;
    ComPtr<appfw::config::IConfiguration> m_pConfiguration;
};
