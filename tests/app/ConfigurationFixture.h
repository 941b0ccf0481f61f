#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "ConfigurationLoading.h"
#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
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

    HRESULT Load(const std::string& path) { return LoadConfigurationFile(path, m_pConfiguration); }

    // Loads one entry over the defaults.
    void Override(const std::string& id, const std::string& type, const std::string& value)
    {
        ASSERT_EQ(LoadConfigurationEntry(m_directory.filePath("override.json").toStdString(), id, type, value,
                                         m_pConfiguration),
                  S_OK);
    }

    QTemporaryDir m_directory;
    ComPtr<appfw::config::IConfiguration> m_pConfiguration;
};
