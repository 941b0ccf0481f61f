/*
 * Puts a clip record and a shot record in one list and looks up rows 0, 1, 2 and -1 through
 * ClipRows::At, covering a hit, a wrong type and both ends.
 */
#include <gtest/gtest.h>

#include "Repository/Base/RepositoryDataList.h"
#include "Repository/Proxy/ProxyClipData.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Service/Util/ClipRows.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::Service::ClipRows;

namespace {

// Only a clip record is a clip: another record, or no record at all, is none.
TEST(ClipRowsTest, OnlyAClipRecordIsAClip)
{
    ComPtr<IRepositoryDataList> list(new RepositoryDataList());
    // The cast fixes IProxyClipData as the path to IRepositoryData, the same path the identity
    // check below takes.
    ComPtr<IRepositoryData> clip(static_cast<IProxyClipData*>(new ProxyClipData()));
    ComPtr<IRepositoryData> shot(static_cast<IProxyShotData*>(new ProxyShotData()));
    // Index -1 appends, so the clip is row 0 and the shot row 1.
    ASSERT_EQ(S_OK, list->InsertAt(-1, clip));
    ASSERT_EQ(S_OK, list->InsertAt(-1, shot));

    const ComPtr<IProxyClipData> first = ClipRows::At(list, 0);
    ASSERT_TRUE(first);
    // Equal pointers show that the row's own record came back, not a copy.
    EXPECT_EQ(static_cast<IRepositoryData*>(first.Get()), clip.Get());
    EXPECT_FALSE(ClipRows::At(list, 1)) << "a shot record";
    EXPECT_FALSE(ClipRows::At(list, 2)) << "past the end";
    EXPECT_FALSE(ClipRows::At(list, -1)) << "before the start";
}

} // namespace
