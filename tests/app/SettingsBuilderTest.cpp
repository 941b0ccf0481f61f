/*
 * Checks how SettingsBuilder turns configuration entries into plain settings records. The first
 * test reads the default values; the others override single entries and build the record again, to
 * pin down the conversions of the file name rule, the transcode format and the dates. Values that
 * cannot be converted give a fallback, HLS or an all-zero date, rather than an error.
 */
#include <gtest/gtest.h>

#include "ConfigurationFixture.h"
#include "Settings/SettingsBuilder.h"

namespace {

using Trellick::SettingsBuilder;
using Trellick::TranscodeType;

class SettingsBuilderTest : public ConfigurationFixture
{
};

TEST_F(SettingsBuilderTest, RecordsFromTheDefaultFile)
{
    const auto app = SettingsBuilder::BuildAppSettings(m_pConfiguration);
    EXPECT_EQ(app.DownloadDirectoryPath, "");
    EXPECT_EQ(app.DirectoryNameLevel1, "date");
    EXPECT_EQ(app.MonitoringInterval, 60);
    EXPECT_FALSE(app.IsAutoDownload);
    // The record holds the stored number plus one, so 1 here stands for a stored 0.
    EXPECT_EQ(app.FileNameRule, 1);
    EXPECT_EQ(app.TranscodeType, TranscodeType::HLS);
    EXPECT_EQ(app.AutoDownloadStartDate.year, 0);

    const auto network = SettingsBuilder::BuildNetworkSettings(m_pConfiguration);
    EXPECT_EQ(network.URL, "");
    EXPECT_EQ(network.ProxyPortNumber, 8080);

    const auto controller = SettingsBuilder::BuildAppControllerSettings(m_pConfiguration, "/data", "/data/temp/");
    // Derived from the data directory "/data", whereas the temporary directory below is carried
    // over as given, with its trailing slash.
    EXPECT_EQ(controller.ThumbnailDirectory, "/data/thumbnail");
    EXPECT_EQ(controller.TempDirectory, "/data/temp/");
    EXPECT_EQ(controller.ParallelDownloadThumbnails, 4);
}

// Stored 0, 1 and 2 come out as 1, 2 and 3.
TEST_F(SettingsBuilderTest, FileNameRuleIsCarriedPlusOne)
{
    for (int stored : {0, 1, 2})
    {
        Override("Local.ClipCombine.FileNameRule", "int", std::to_string(stored));
        EXPECT_EQ(SettingsBuilder::BuildAppSettings(m_pConfiguration).FileNameRule, stored + 1);
    }
}

// Case and trailing blanks count: "mp4" and "MP4 " both fall back to HLS, as does empty text.
TEST_F(SettingsBuilderTest, TransFormatMapsOnlyExactNames)
{
    const struct
    {
        const char* text;
        TranscodeType type;
    } cases[] = {
        {"MP4", TranscodeType::MP4}, {"MXF", TranscodeType::MXF}, {"HLS", TranscodeType::HLS},
        {"mp4", TranscodeType::HLS}, {"MP4 ", TranscodeType::HLS}, {"", TranscodeType::HLS},
    };
    for (const auto& c : cases)
    {
        Override("Local.Transcode.TransFormat", "string", c.text);
        EXPECT_EQ(SettingsBuilder::BuildAppSettings(m_pConfiguration).TranscodeType, c.type) << '"' << c.text << '"';
    }
}

TEST_F(SettingsBuilderTest, DatesAreReadOnlyWhenSwitchedOnAndValid)
{
    Override("Local.AutoDownload.StartDate", "string", "2024/03/09");
    Override("Local.AutoDownload.EndDate", "string", "2024/02/30");
    // Both switches are still off, so even the valid start date stays zero.
    auto app = SettingsBuilder::BuildAppSettings(m_pConfiguration);
    EXPECT_EQ(app.AutoDownloadStartDate.year, 0); // switched off
    EXPECT_EQ(app.AutoDownloadEndDate.year, 0);

    Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
    Override("Local.AutoDownload.IsEndDateEnabled", "bool", "true");
    app = SettingsBuilder::BuildAppSettings(m_pConfiguration);
    EXPECT_EQ(app.AutoDownloadStartDate.year, 2024);
    EXPECT_EQ(app.AutoDownloadStartDate.month, 3);
    EXPECT_EQ(app.AutoDownloadStartDate.day, 9);
    EXPECT_EQ(app.AutoDownloadStartDate.hour, 0);
    EXPECT_EQ(app.AutoDownloadStartDate.offset, 0);
    EXPECT_EQ(app.AutoDownloadEndDate.year, 0); // the 30th of February is no date
    EXPECT_EQ(app.AutoDownloadEndDate.month, 0);

    // Calls the parser directly, past the switches. Empty text, dashes, a two-digit year and a
    // trailing character are each refused, which shows as year 0.
    for (const char* text : {"", "2024-03-09", "24/3/9", "2024/3/9x"})
        EXPECT_EQ(SettingsBuilder::ToDate(text).year, 0) << text;
}

} // namespace
