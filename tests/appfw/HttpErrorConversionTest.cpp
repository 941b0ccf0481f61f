/*
 * Pins the conversion of Qt's network error numbers to HRESULTs as literal pairs, with no server
 * or client involved, so that a renumbered code or changed mapping fails here.
 */
#include <gtest/gtest.h>

#include "appfw/net/NetworkErrors.h"
#include "net/QtNetworkUtil.h"

using namespace appfw::net;

namespace {

TEST(HttpErrorConversionTest, QtErrorsConvertByTheTable)
{
    // The codes do not simply rise with Qt's numbers: 299 gives 0xA005001A, 301 gives 0xA005001D
    // and 302 drops back to 0xA005001B, so a row cannot be derived from its neighbour.
    const struct
    {
        int qtError;
        uint32_t code;
    } table[] = {
        {0, 0x00000000},   {1, 0xA0050001},   {2, 0xA0050002},   {3, 0xA0050003},   {4, 0xA0050004},
        {5, 0xA0050005},   {6, 0xA0050006},   {7, 0xA0050007},   {8, 0xA0050008},   {9, 0xA0050009},
        {10, 0xA005000A},  {11, 0xA005000B},  {99, 0xA005000C},  {101, 0xA005000D}, {102, 0xA005000E},
        {103, 0xA005000F}, {104, 0xA0050010}, {105, 0xA0050011}, {199, 0xA0050012}, {201, 0xA0050013},
        {202, 0xA0050014}, {203, 0xA0050015}, {204, 0xA0050016}, {205, 0xA0050017}, {206, 0xA0050018},
        {207, 0xA0050019}, {299, 0xA005001A}, {301, 0xA005001D}, {302, 0xA005001B}, {399, 0xA005001C},
        {401, 0xA005001E}, {402, 0xA005001F}, {403, 0xA0050020}, {499, 0xA0050021},
        // Values the table does not list.
        {12, 0x80004005},  {100, 0x80004005}, {200, 0x80004005}, {300, 0x80004005}, {500, 0x80004005},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, hence the Qt number printed with each
    // failure.
    for (const auto& row : table)
        EXPECT_EQ(static_cast<HRESULT>(row.code),
                  QtNetworkUtil::ConvertToHResult(static_cast<QNetworkReply::NetworkError>(row.qtError)))
            << row.qtError;

    // No row above yields these two codes, so the constants themselves are checked.
    EXPECT_EQ(static_cast<HRESULT>(0xA0050022u), AFW_NETWORK_E_REQUEST_TIMEOUT);
    EXPECT_EQ(static_cast<HRESULT>(0xA0050023u), AFW_NETWORK_E_REQUESTS_PENDING);
}

} // namespace
