#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "comptr.h"

// A configuration store loaded from the shipped default file, and a way to load
// one more file of entries over it.
class ConfigurationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                              reinterpret_cast<void**>(&m_pConfiguration)),
                  S_OK);
        ASSERT_EQ(Load(TRELLICK_DEFAULT_CONFIG), S_OK);
    }

    HRESULT Load(const std::string& path)
    {
        ComPtr<appfw::config::IConfigurationLoader> pLoader;
        const HRESULT hr = AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                                       appfw::config::IID_IConfigurationLoader,
                                                       reinterpret_cast<void**>(&pLoader));
        return FAILED(hr) ? hr : pLoader->Load(path.c_str(), m_pConfiguration, nullptr);
    }

    // Loads one entry over the defaults.
    void Override(const std::string& id, const std::string& type, const std::string& value)
    {
        const std::string path = m_directory.filePath("override.json").toStdString();
        std::ofstream(path) << "[{\"id\": \"" << id << "\", \"readOnly\": false, \"encrypt\": false, "
                            << "\"valueType\": \"" << type << "\", \"value\": \"" << value
                            << "\", \"comment\": \"\"}]";
        ASSERT_EQ(Load(path), S_OK);
    }

    QTemporaryDir m_directory;
    ComPtr<appfw::config::IConfiguration> m_pConfiguration;
};
