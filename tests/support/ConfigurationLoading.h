#pragma once

#include <fstream>
#include <string>

#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "comptr.h"

// Loads a configuration file into the store with a new loader of the framework.
inline HRESULT LoadConfigurationFile(const std::string& path, appfw::config::IConfiguration* pConfiguration)
{
    ComPtr<appfw::config::IConfigurationLoader> pLoader;
    const HRESULT hr = AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                                   appfw::config::IID_IConfigurationLoader,
                                                   reinterpret_cast<void**>(&pLoader));
    return FAILED(hr) ? hr : pLoader->Load(path.c_str(), pConfiguration, nullptr);
}

// Writes one plain entry (type "string", "int" or "bool") to the file at path
// and loads it over the store.
inline HRESULT LoadConfigurationEntry(const std::string& path, const std::string& id, const std::string& type,
                                      const std::string& value, appfw::config::IConfiguration* pConfiguration)
{
    std::ofstream(path) << "[{\"id\": \"" << id << "\", \"readOnly\": false, \"encrypt\": false, "
                        << "\"valueType\": \"" << type << "\", \"value\": \"" << value << "\", \"comment\": \"\"}]";
    return LoadConfigurationFile(path, pConfiguration);
}
