/*
 * Checks the typed access to configuration values against a store loaded from the shipped
 * defaults. A table lists the expected keys with type and writability, and one test holds the
 * default file to it in both directions. The others write values and read them back, provoke the
 * exceptions for unknown keys, wrong types and null identifiers, and check that a helper object
 * keeps the store alive by itself. GetValue and SetValue are static and take the store as an
 * argument, so most tests need no helper object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ConfigurationFixture.h"
#include "Settings/ConfigurationHelper.h"
#include "appfw/config/ConfigurationException.h"

namespace {

using Helper = appfw::config::ConfigurationHelper;

// Chooses which GetValue the key is read with: int, bool or std::string.
enum class Type { Int, Bool, String };

// One expected entry of the default file. A key added to that file needs a row in the table below,
// or the count check fails.
struct Key
{
    const char* id;
    Type type;
    bool written; // a settings panel writes it: the default file marks it writable
};

// Every key that the program reads, with the type it is read as.
const Key kKeys[] = {
    {"LocaleID", Type::Int, false},
    {"Local.Download.DirectoryPath", Type::String, true},
    {"Local.Download.IsDirectoryPathEnabled", Type::Bool, true},
    {"Local.Download.DirectoryName.Level1", Type::String, true},
    {"Local.Download.DirectoryName.Level2", Type::String, true},
    {"Local.Download.DirectoryName.Level3", Type::String, true},
    {"Local.Download.Threshold.MemoryLowerLimit", Type::Int, false},
    {"Local.Download.Threshold.QueueUpperLimit", Type::Int, false},
    {"Local.Download.Threshold.QueueLowerLimit", Type::Int, false},
    {"Local.Download.Threshold.AppMemoryUpperLimit", Type::Int, false},
    {"Local.Download.Threshold.AppMemoryLowerLimit", Type::Int, false},
    {"Local.Ftp.DirectoryPath", Type::String, false},
    {"Local.Monitor.MonitoringInterval", Type::Int, true},
    {"Local.AutoDownload.IsEnabled", Type::Bool, true},
    {"Local.AutoDownload.IsStartDateEnabled", Type::Bool, true},
    {"Local.AutoDownload.StartDate", Type::String, true},
    {"Local.AutoDownload.IsEndDateEnabled", Type::Bool, true},
    {"Local.AutoDownload.EndDate", Type::String, true},
    {"Local.ClipCombine.IsAutoCombine", Type::Bool, true},
    {"Local.ClipCombine.FileNameRule", Type::Int, true},
    {"Local.ClipCombine.SpecifiedName", Type::String, true},
    {"Local.Transcode.IsAutoTranscode", Type::Bool, true},
    {"Local.Transcode.TransFormat", Type::String, false},
    {"Local.ListColumn.IsDisplayLocation", Type::Bool, true},
    {"Local.EditorLink.IsEnabled", Type::Bool, false},
    {"Local.Misc.IsReplase4ch", Type::Bool, false},
    {"Local.Misc.ParallelDownloadClips", Type::Int, true},
    {"Local.Misc.ParallelCombineShots", Type::Int, false},
    {"Local.Misc.ParallelDownloadThumbnails", Type::Int, false},
    {"Network.Zephrant.URL", Type::String, true},
    {"Network.Zephrant.UserID", Type::String, true},
    {"Network.Zephrant.Password", Type::String, true},
    {"Network.Proxy.Use", Type::Bool, true},
    {"Network.Proxy.UseSystemSetting", Type::Bool, true},
    {"Network.Proxy.HostName", Type::String, true},
    {"Network.Proxy.PortNumber", Type::Int, false},
    {"Network.Proxy.UserID", Type::String, true},
    {"Network.Proxy.Password", Type::String, true},
    {"Network.FTP.Use", Type::Bool, false},
    {"Network.FTP.URL", Type::String, false},
    {"Network.FTP.UserID", Type::String, false},
    {"Network.FTP.Password", Type::String, false},
    {"Support.WebSiteURL.English", Type::String, false},
    {"Support.WebSiteURL.Japanese", Type::String, false},
};

class ConfigurationHelperTest : public ConfigurationFixture
{
protected:
    // Runs read and expects ConfigurationException with the text and the code.
    template <class Read>
    void ExpectThrows(Read read, const std::string& text, HRESULT code)
    {
        // Only ConfigurationException is caught here. Another exception type leaves the function
        // and fails the test through GoogleTest, without the comparison of text and code.
        try
        {
            read();
            // Reached only when read returned normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no exception, expected: " << text;
        }
        catch (const appfw::config::ConfigurationException& e)
        {
            EXPECT_EQ(std::string(e.what()), text);
            EXPECT_EQ(e.GetCode(), code);
        }
    }

    // The property of the key, or an empty pointer after a recorded failure. The expectation does
    // not stop the test, so callers must check the pointer before they use it.
    ComPtr<appfw::config::IConfigurationProperty> Property(const char* id)
    {
        ComPtr<appfw::config::IConfigurationProperty> pProperty;
        EXPECT_EQ(m_pConfiguration->GetProperty(id, &pProperty), S_OK) << id;
        return pProperty;
    }
};

// The shipped default file holds every key with its type; the program reads no
// default of its own. Keys the settings panels write are writable, every
// password is stored enciphered.
TEST_F(ConfigurationHelperTest, DefaultFileHoldsEveryKeyWithItsType)
{
    int count = 0;
    ASSERT_EQ(m_pConfiguration->GetPropertyCount(&count), S_OK);
    // The loop below finds keys that the file lacks; this count finds keys that the file has and
    // the table does not. It works because no id stands twice in the table.
    EXPECT_EQ(count, static_cast<int>(std::size(kKeys)));
    for (const Key& key : kKeys)
    {
        // Adds the key to the failure messages, which would otherwise not tell the rounds of the
        // loop apart.
        SCOPED_TRACE(key.id);
        switch (key.type)
        {
        case Type::Int:
            // Reading does not convert: a stored type other than the requested one throws. No
            // exception therefore proves both that the key exists and that it has this type.
            EXPECT_NO_THROW(Helper::GetValue<int>(m_pConfiguration, key.id));
            break;
        case Type::Bool:
            EXPECT_NO_THROW(Helper::GetValue<bool>(m_pConfiguration, key.id));
            break;
        case Type::String:
            EXPECT_NO_THROW(Helper::GetValue<std::string>(m_pConfiguration, key.id));
            break;
        }
        auto pProperty = Property(key.id);
        // Ends the test before the null pointer is used; the keys after this one are then not
        // checked.
        ASSERT_TRUE(pProperty);
        // The answer is S_OK for yes and S_FALSE for no. Both count as success, so they must be
        // compared exactly and not with SUCCEEDED. The flag is the reverse of written: LocaleID is
        // not written, so S_OK is expected.
        EXPECT_EQ(pProperty->IsReadOnly(), key.written ? S_FALSE : S_OK);
        // Found by the id, not by a column of the table: a new key with "Password" in its name
        // must be stored enciphered, and any other key must not be. This is independent of
        // writability, as Network.FTP.Password is read-only and still enciphered.
        const bool password = std::string(key.id).find("Password") != std::string::npos;
        EXPECT_EQ(pProperty->IsEncrypt(), password ? S_OK : S_FALSE);
    }
}

TEST_F(ConfigurationHelperTest, ValuesReadBackAsWritten)
{
    // Strings are written as const char* and read as std::string. The umlaut checks that text
    // beyond ASCII survives the round trip.
    Helper::SetValue<const char*>(m_pConfiguration, "Local.Download.DirectoryPath", "/data/Übersicht");
    Helper::SetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval", 300);
    Helper::SetValue<bool>(m_pConfiguration, "Local.AutoDownload.IsEnabled", true);
    EXPECT_EQ(Helper::GetValue<std::string>(m_pConfiguration, "Local.Download.DirectoryPath"), "/data/Übersicht");
    EXPECT_EQ(Helper::GetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval"), 300);
    EXPECT_TRUE(Helper::GetValue<bool>(m_pConfiguration, "Local.AutoDownload.IsEnabled"));

    // An empty string is a value like others: it replaces the old one and is not reported as a
    // missing key.
    Helper::SetValue<const char*>(m_pConfiguration, "Local.Download.DirectoryPath", "");
    EXPECT_EQ(Helper::GetValue<std::string>(m_pConfiguration, "Local.Download.DirectoryPath"), "");
}

TEST_F(ConfigurationHelperTest, MissingKeyWrongTypeAndNullIdentifierThrow)
{
    ExpectThrows([&] { Helper::GetValue<int>(m_pConfiguration, "Local.Nothing"); }, "Not found ID. -> Local.Nothing",
                 AFW_E_NOT_FOUND);
    ExpectThrows([&] { Helper::SetValue<bool>(m_pConfiguration, "Local.Nothing", true); },
                 "Not found ID. -> Local.Nothing", AFW_E_NOT_FOUND);

    // Replaces the integer entry with a string that looks like a number. Reading it as int must
    // still throw, as the stored type decides and not the text.
    Override("Local.Monitor.MonitoringInterval", "string", "60");
    ExpectThrows([&] { Helper::GetValue<int>(m_pConfiguration, "Local.Monitor.MonitoringInterval"); },
                 "The value type is different. -> ID:Local.Monitor.MonitoringInterval", 0xA0030001);
    ExpectThrows([&] { Helper::GetValue<bool>(m_pConfiguration, "Network.Zephrant.URL"); },
                 "The value type is different. -> ID:Network.Zephrant.URL", 0xA0030001);
    ExpectThrows([&] { Helper::GetValue<std::string>(m_pConfiguration, "LocaleID"); },
                 "The value type is different. -> ID:LocaleID", 0xA0030001);
    // Writing is as strict as reading: the int 1 is not taken for the bool true.
    ExpectThrows([&] { Helper::SetValue<int>(m_pConfiguration, "Network.Proxy.Use", 1); },
                 "The value type is different. -> ID:Network.Proxy.Use", 0xA0030001);
    // A mistyped write leaves the value alone.
    EXPECT_FALSE(Helper::GetValue<bool>(m_pConfiguration, "Network.Proxy.Use"));

    // A null identifier raises std::invalid_argument, which ExpectThrows does not catch, so the
    // standard macro is used here.
    EXPECT_THROW(Helper::GetValue<int>(m_pConfiguration, nullptr), std::invalid_argument);
    EXPECT_THROW(Helper::SetValue<const char*>(m_pConfiguration, nullptr, "x"), std::invalid_argument);
}

TEST_F(ConfigurationHelperTest, HelperHoldsItsOwnReference)
{
    // A plain pointer without a reference: it is valid only while the fixture or the holder keeps
    // the store.
    appfw::config::IConfiguration* pRaw = m_pConfiguration.Get();
    {
        Helper holder;
        holder = pRaw;
        // Drops the fixture's reference while the holder is still set. From here on
        // m_pConfiguration is empty and the store must be reached through the holder.
        m_pConfiguration.Reset();
        EXPECT_EQ(holder.Get(), pRaw);
        EXPECT_NO_THROW(Helper::GetValue<int>(holder.Get(), "LocaleID")); // still alive through the holder
        holder = nullptr;
        EXPECT_EQ(holder.Get(), nullptr);
    }
}

} // namespace
