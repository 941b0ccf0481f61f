#pragma once

#include <string>

#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationProperty.h"

namespace appfw::config {

// Typed access to the configuration store. The static getters and setters never
// fall back on a default: a null identifier throws std::invalid_argument, a
// missing identifier, a value of another type or a failing read or write throws
// ConfigurationException with the store's code. An object of the class holds
// one configuration with a reference of its own.
class ConfigurationHelper
{
public:
    ConfigurationHelper() = default;
    virtual ~ConfigurationHelper();

    ConfigurationHelper(const ConfigurationHelper&) = delete;
    ConfigurationHelper& operator=(const ConfigurationHelper&) = delete;

    // Releases the configuration held and holds pConfiguration (null: none).
    ConfigurationHelper& operator=(IConfiguration* pConfiguration);
    IConfiguration* Get() const { return m_pConfiguration; }

    // T is std::string, int or bool.
    template <class T>
    static T GetValue(IConfiguration* pConfiguration, const char* id);
    // T is bool, const char* or int.
    template <class T>
    static void SetValue(IConfiguration* pConfiguration, const char* id, T value);

    template <class T>
    static T GetPropertyValue(IConfigurationProperty* pProperty);
    template <class T>
    static void SetPropertyValue(IConfigurationProperty* pProperty, T value);
    static std::string GetPropertyID(IConfigurationProperty* pProperty);

private:
    IConfiguration* m_pConfiguration = nullptr;
};

template <>
std::string ConfigurationHelper::GetValue<std::string>(IConfiguration* pConfiguration, const char* id);
template <>
int ConfigurationHelper::GetValue<int>(IConfiguration* pConfiguration, const char* id);
template <>
bool ConfigurationHelper::GetValue<bool>(IConfiguration* pConfiguration, const char* id);
template <>
void ConfigurationHelper::SetValue<bool>(IConfiguration* pConfiguration, const char* id, bool value);
template <>
void ConfigurationHelper::SetValue<const char*>(IConfiguration* pConfiguration, const char* id, const char* value);
template <>
void ConfigurationHelper::SetValue<int>(IConfiguration* pConfiguration, const char* id, int value);

template <>
std::string ConfigurationHelper::GetPropertyValue<std::string>(IConfigurationProperty* pProperty);
template <>
int ConfigurationHelper::GetPropertyValue<int>(IConfigurationProperty* pProperty);
template <>
bool ConfigurationHelper::GetPropertyValue<bool>(IConfigurationProperty* pProperty);
template <>
void ConfigurationHelper::SetPropertyValue<bool>(IConfigurationProperty* pProperty, bool value);
template <>
void ConfigurationHelper::SetPropertyValue<const char*>(IConfigurationProperty* pProperty, const char* value);
template <>
void ConfigurationHelper::SetPropertyValue<int>(IConfigurationProperty* pProperty, int value);

} // namespace appfw::config
