#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QTemporaryDir>

#include "Settings/Config.h"
#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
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
        EXPECT_EQ(Load(TRELLICK_DEFAULT_CONFIG), S_OK);
        Trellick::Configuration::Config::Target = m_pConfiguration;
    }
    ~TestConfiguration() { Trellick::Configuration::Config::Target = nullptr; }

    // Loads one entry over the defaults; type is "string", "int" or "bool".
    void Override(const std::string& id, const std::string& type, const std::string& value)
    {
        const std::string path = m_directory.filePath("override.json").toStdString();
        std::ofstream(path) << "[{\"id\": \"" << id << "\", \"readOnly\": false, \"encrypt\": false, "
                            << "\"valueType\": \"" << type << "\", \"value\": \"" << value
                            << "\", \"comment\": \"\"}]";
        ASSERT_EQ(Load(path), S_OK) << id;
    }

private:
    HRESULT Load(const std::string& path)
    {
        ComPtr<appfw::config::IConfigurationLoader> pLoader;
        const HRESULT hr = AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                                       appfw::config::IID_IConfigurationLoader,
                                                       reinterpret_cast<void**>(&pLoader));
        return FAILED(hr) ? hr : pLoader->Load(path.c_str(), m_pConfiguration, nullptr);
    }

    QTemporaryDir m_directory;
    ComPtr<appfw::config::IConfiguration> m_pConfiguration;
};
