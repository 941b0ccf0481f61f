#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appfw/config/IConfiguration.h"

// The values of some configuration keys, read together so that a change of
// several keys can be taken back as a whole: a key missing from a hand-edited
// file, or one that the store refuses to change, then leaves every key as it
// was.
class ConfigurationSnapshot
{
public:
    enum class Type
    {
        Text,
        Number,
        Flag,
    };
    struct Key
    {
        const char* id;
        Type type;
    };

    // Reads every key with the typed getters, which throw for a missing key or
    // a value of another type before anything has changed.
    ConfigurationSnapshot(appfw::config::IConfiguration* pConfiguration, std::vector<Key> keys);

    // Runs write, which changes keys of the snapshot; when it throws, every key
    // gets its value from before and the exception goes on.
    void Write(const std::function<void()>& write) const;
    // Writes the values from before back, as far as the store takes them.
    void Restore() const noexcept;

private:
    struct Value
    {
        Key key;
        std::string text;
        int number = 0;
        bool flag = false;
    };

    appfw::config::IConfiguration* m_pConfiguration;
    std::vector<Value> m_values;
};
