/*
 * Reads a set of configuration keys up front and can write them back, which turns a change of
 * several keys into all or nothing. The constructor fills one value per key, Write runs the
 * caller's change, and Restore undoes it when the change throws.
 */
#include "View/Settings/ConfigurationSnapshot.h"

#include "Settings/ConfigurationHelper.h"

using Helper = appfw::config::ConfigurationHelper;

ConfigurationSnapshot::ConfigurationSnapshot(appfw::config::IConfiguration* pConfiguration, std::vector<Key> keys)
    : m_pConfiguration(pConfiguration)
{
    for (const Key& key : keys)
    {
        // Only the member that matches the key's type is filled; the others keep their defaults
        // and are not read by Restore.
        Value value{key, {}};
        switch (key.type)
        {
        case Type::Text:
            value.text = Helper::GetValue<std::string>(pConfiguration, key.id);
            break;
        case Type::Number:
            value.number = Helper::GetValue<int>(pConfiguration, key.id);
            break;
        case Type::Flag:
            value.flag = Helper::GetValue<bool>(pConfiguration, key.id);
            break;
        }
        m_values.push_back(value);
    }
}

void ConfigurationSnapshot::Write(const std::function<void()>& write) const
{
    try
    {
        write();
    }
    catch (...)
    {
        // If the third of eight writes throws, two keys have already changed; all eight are
        // written back, the untouched ones with the value they still have.
        Restore();
        throw;
    }
}

void ConfigurationSnapshot::Restore() const noexcept
{
    for (const Value& value : m_values)
    {
        // The try block is inside the loop so that one refused key does not stop the others from
        // being restored.
        try
        {
            switch (value.key.type)
            {
            case Type::Text:
                Helper::SetValue<const char*>(m_pConfiguration, value.key.id, value.text.c_str());
                break;
            case Type::Number:
                Helper::SetValue<int>(m_pConfiguration, value.key.id, value.number);
                break;
            case Type::Flag:
                Helper::SetValue<bool>(m_pConfiguration, value.key.id, value.flag);
                break;
            }
        }
        catch (...)
        {
            // A key the store refuses to change still holds its old value.
        }
    }
}
