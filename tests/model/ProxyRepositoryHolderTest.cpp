/*
 * Checks that the holder accepts a repository only when it offers the proxy interface, and that a
 * refused or null one leaves it empty.
 */
#include <gtest/gtest.h>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Trellick/Model/Repository/ISequenceRepository.h"
#include "Trellick/Model/TrellickModel.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::Service::ProxyRepositoryHolder;

namespace {

ComPtr<IRepository> Create(const GUID& clsid)
{
    ComPtr<IRepository> pRepository;
    EXPECT_EQ(S_OK, TrellickModel_CreateInstance(clsid, IID_IRepository, reinterpret_cast<void**>(&pRepository)));
    return pRepository;
}

TEST(ProxyRepositoryHolderTest, HoldsOnlyAProxyRepository)
{
    ComPtr<IRepository> pProxy = Create(CLSID_ProxyRepository);
    ComPtr<IRepository> pSequence = Create(CLSID_SequenceRepository);
    ASSERT_TRUE(pProxy && pSequence);

    ProxyRepositoryHolder holder;
    EXPECT_EQ(S_OK, holder.Set(pProxy));
    ASSERT_NE(nullptr, holder.Get());
    ComPtr<IProxyRepository> pExpected;
    ASSERT_EQ(S_OK, pProxy.As(IID_IProxyRepository, pExpected));
    // The comparison uses the pointer from As because pointers to different interfaces of one
    // object need not be equal.
    EXPECT_EQ(pExpected.Get(), holder.Get());

    EXPECT_EQ(E_NOINTERFACE, holder.Set(pSequence));
    EXPECT_EQ(nullptr, holder.Get()) << "a refused repository also drops the one held";

    EXPECT_EQ(S_OK, holder.Set(pProxy));
    // Null is a valid argument that empties the holder, unlike a repository of the wrong kind,
    // which also empties it but fails.
    EXPECT_EQ(S_OK, holder.Set(nullptr));
    EXPECT_EQ(nullptr, holder.Get());
}

} // namespace
