// trellick-user-config DEFAULT_FILE USER_FILE KEY=VALUE...
//
// Loads the program's default configuration file and the user file when there
// is one, sets each KEY to VALUE with the type that the default file gives the
// key ("true"/"false" for bool entries, decimal for int entries), and saves the
// user file as the program does at exit: only the writable entries, the marked
// ones enciphered with the program's key, readable by the owner only.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <string>

#include "Application.h"
#include "ServiceContainer.h"
#include "Settings/ConfigurationHelper.h"
#include "comptr.h"

namespace {

using appfw::config::ConfigurationHelper;
using appfw::config::IConfiguration;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "trellick-user-config: %s\n", message.c_str());
    return 1;
}

// Sets one "KEY=VALUE" argument with the type of the existing entry.
void SetEntry(IConfiguration* pConfiguration, const std::string& argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string::npos || equals == 0)
        throw std::invalid_argument("expected KEY=VALUE, got: " + argument);
    const std::string key = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);

    ComPtr<appfw::config::IConfigurationProperty> pProperty;
    if (FAILED(pConfiguration->GetProperty(key.c_str(), &pProperty)))
        throw std::invalid_argument("no such key in the default file: " + key);
    appfw::config::ValueType type = appfw::config::ValueType::STRING;
    pProperty->GetValueType(&type);
    switch (type)
    {
    case appfw::config::ValueType::BOOL:
        if (value != "true" && value != "false")
            throw std::invalid_argument(key + " takes true or false");
        ConfigurationHelper::SetValue<bool>(pConfiguration, key.c_str(), value == "true");
        break;
    case appfw::config::ValueType::INT:
    {
        std::size_t used = 0;
        const int number = std::stoi(value, &used);
        if (used != value.size())
            throw std::invalid_argument(key + " takes a whole number");
        ConfigurationHelper::SetValue<int>(pConfiguration, key.c_str(), number);
        break;
    }
    default:
        ConfigurationHelper::SetValue<const char*>(pConfiguration, key.c_str(), value.c_str());
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return Fail("usage: trellick-user-config DEFAULT_FILE USER_FILE KEY=VALUE...");
    const std::string defaultFile = argv[1];
    const std::string userFile = argv[2];
    try
    {
        auto pConfiguration =
            Trellick::ServiceContainer::Instance().m_container.GetInstance<appfw::config::IConfiguration>();
        std::string error;
        if (FAILED(Application::LoadConfigurationFile(defaultFile.c_str(), pConfiguration.get(), error)))
            return Fail("cannot load " + defaultFile + ": " + error);
        if (QFileInfo::exists(QString::fromStdString(userFile)) &&
            FAILED(Application::LoadConfigurationFile(userFile.c_str(), pConfiguration.get(), error)))
            return Fail("cannot load " + userFile + ": " + error);
        for (int i = 3; i < argc; ++i)
            SetEntry(pConfiguration.get(), argv[i]);
        if (FAILED(Application::SaveConfigurationFile(userFile.c_str(), pConfiguration.get(), error)))
            return Fail("cannot save " + userFile + ": " + error);
    }
    catch (const std::exception& e)
    {
        return Fail(e.what());
    }
    return 0;
}
