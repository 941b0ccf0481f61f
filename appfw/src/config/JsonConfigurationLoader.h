#pragma once

#include <nlohmann/json_fwd.hpp>

#include "config/ConfigurationLoader.h"

namespace appfw::config {

// Reads and writes configuration files holding a JSON array of property objects.
class JsonConfigurationLoader : public ConfigurationLoader
{
public:
    JsonConfigurationLoader();

protected:
    HRESULT OnLoad(const char* fileName, IConfiguration* pConfiguration, std::string& source, std::string& message,
                   const char* password) override;
    HRESULT OnSave(const char* fileName, IConfiguration* pConfiguration, std::string& source, std::string& message,
                   const char* password) override;

private:
    // Reads one array element into the store; throws ConfigurationException.
    void LoadProperty(const nlohmann::json& element, IConfiguration* pConfiguration, const char* password) const;
    // The value of a property as text in files, before enciphering.
    std::string ValueText(IConfigurationProperty* pProperty, ValueType type) const;
};

} // namespace appfw::config
