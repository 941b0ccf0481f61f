#include <gtest/gtest.h>

#include "Controller/TranscodeFormat.h"

namespace {

using Trellick::TranscodeFormat;
using Trellick::TranscodeType;
using Trellick::Model::Service::TransType;

// The one table between the application's transcode types and the transcode
// service's format bits: a command refuses a value outside it, the setting
// reads it as HLS.
TEST(TranscodeFormatTest, TypesAndTheirFormats)
{
    const struct
    {
        int type;
        int command; // 0: refused
        int setting;
    } cases[] = {
        {1, 1, 1}, {2, 2, 2}, {3, 4, 4}, {0, 0, 1}, {4, 0, 1}, {-1, 0, 1},
    };
    for (const auto& c : cases)
    {
        const auto type = static_cast<TranscodeType>(c.type);
        const auto format = TranscodeFormat::Of(type);
        EXPECT_EQ(format.has_value(), c.command != 0) << c.type;
        if (format)
        {
            EXPECT_EQ(*format, c.command) << c.type;
        }
        EXPECT_EQ(TranscodeFormat::OfSetting(type), static_cast<TransType>(c.setting)) << c.type;
    }
}

} // namespace
