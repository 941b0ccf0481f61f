/*
 * Lets tests read a shot's clips as a plain vector of IProxyClipData instead of walking the
 * repository's list.
 */
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "comptr.h"

// The Clip rows of a shot, in the order the repository lists them.
inline std::vector<ComPtr<Trellick::Model::Repository::IProxyClipData>> ShotClips(
    Trellick::Model::Repository::IProxyRepository* repository, long long shotId)
{
    using namespace Trellick::Model::Repository;
    std::vector<ComPtr<IProxyClipData>> clips;
    ComPtr<IRepositoryDataList> list;
    // ASSERT_EQ needs a function returning void, so a failure is only recorded here; the loop's
    // test of list then gives an empty vector.
    EXPECT_EQ(S_OK, repository->GetClips(shotId, &list));
    for (int i = 0; list && i < list->GetCount(); ++i)
    {
        ComPtr<IProxyClipData> clip;
        ComPtr<IRepositoryData>(list->GetAt(i)).As(IID_IProxyClipData, clip);
        clips.push_back(clip);
    }
    return clips;
}
