#include <gtest/gtest.h>

#include "appfw/AppFramework.h"
#include "appfw/ClassFactory.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"
#include "comptr.h"

namespace {

constexpr GUID IID_ITestThing = {0x0A1B2C3D, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};
constexpr HRESULT kFinalConstructFailure = static_cast<HRESULT>(0x80070005u);
constexpr GUID kUnknownId = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

struct ITestThing : public IUnknown
{
    virtual int Value() = 0;
};

// A component whose construction can be made to fail at each step.
class TestThing : public Unknown, public ITestThing
{
public:
    explicit TestThing(HRESULT finalConstruct = S_OK) : Unknown("TestThing", nullptr), m_finalConstruct(finalConstruct)
    {
    }
    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == IID_ITestThing)
            return GetInterface(static_cast<ITestThing*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }
    HRESULT FinalConstruct() override { return m_finalConstruct; }
    int Value() override { return 42; }

private:
    HRESULT m_finalConstruct;
};

Unknown* CreateOk(IUnknown*, HRESULT* pHr)
{
    *pHr = S_OK;
    return new TestThing();
}
Unknown* CreateNullWithFailure(IUnknown*, HRESULT* pHr)
{
    *pHr = E_INVALIDARG;
    return nullptr;
}
Unknown* CreateNullWithSuccess(IUnknown*, HRESULT*)
{
    return nullptr;
}
Unknown* CreateObjectWithFailure(IUnknown*, HRESULT* pHr)
{
    *pHr = E_FAIL;
    return new TestThing();
}
Unknown* CreateFailingFinalConstruct(IUnknown*, HRESULT* pHr)
{
    *pHr = S_OK;
    return new TestThing(kFinalConstructFailure);
}
Unknown* CreatePositiveSkipsFinalConstruct(IUnknown*, HRESULT* pHr)
{
    *pHr = S_FALSE;
    return new TestThing(E_FAIL);
}

class ComponentModel : public ::testing::Test
{
protected:
    void SetUp() override { m_liveBefore = BaseObject::m_activeObjects.load(); }
    void TearDown() override { EXPECT_EQ(BaseObject::m_activeObjects.load(), m_liveBefore) << "objects leaked"; }
    int m_liveBefore = 0;
};

TEST_F(ComponentModel, UnknownClassIsNotAvailable)
{
    void* pOut = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(DllGetClassObject(kUnknownId, IID_IClassFactory, &pOut), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pOut, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(DllCreateInstance(kUnknownId, IID_IUnknown, &pOut), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(AppFramework_CreateInstance(kUnknownId, IID_IUnknown, &pOut), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(ComponentModel, EntryArgumentChecks)
{
    void* pOut = nullptr;
    EXPECT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(DllCreateInstance(appfw::CLSID_ErrorInfo, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, &pOut), E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(ComponentModel, UnsupportedInterfaceLeavesNoObjectAlive)
{
    void* pOut = nullptr;
    EXPECT_EQ(DllCreateInstance(appfw::CLSID_ErrorInfo, IID_ITestThing, &pOut), E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(ComponentModel, CanUnloadWhileObjectsOrFactoriesLive)
{
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    appfw::IErrorInfo* pError = nullptr;
    ASSERT_EQ(pFactory->CreateInstance(nullptr, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&pError)), S_OK);
    pFactory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(pError->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    pFactory = nullptr;
    ASSERT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, IID_IUnknown, reinterpret_cast<void**>(&pFactory)), S_OK);
    pFactory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ComponentModel, LockServerKeepsTheLibrary)
{
    FactoryTemplate row{"Test", &IID_ITestThing, CreateOk};
    ComPtr<IClassFactory> factory;
    factory.Attach(new ClassFactory(&row));
    factory->AddRef();
    factory->LockServer(1);
    factory.Reset();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    ClassFactory(&row).LockServer(0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

struct FactoryCase
{
    const char* name;
    CreateInstanceFunction create;
    HRESULT expected;
};

class ClassFactoryCreate : public ComponentModel, public ::testing::WithParamInterface<FactoryCase>
{
};

TEST_P(ClassFactoryCreate, ReportsEachConstructionStep)
{
    FactoryTemplate row{"Test", &IID_ITestThing, GetParam().create};
    auto* pFactory = new ClassFactory(&row);
    pFactory->NonDelegatingAddRef();
    void* pOut = nullptr;
    EXPECT_EQ(pFactory->CreateInstance(nullptr, IID_ITestThing, &pOut), GetParam().expected);
    if (pOut != nullptr)
    {
        EXPECT_EQ(static_cast<ITestThing*>(pOut)->Value(), 42);
        EXPECT_EQ(static_cast<ITestThing*>(pOut)->Release(), 0u);
    }
    pFactory->NonDelegatingRelease();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClassFactoryCreate,
    ::testing::Values(FactoryCase{"Created", CreateOk, S_OK}, FactoryCase{"NoCreateFunction", nullptr, E_OUTOFMEMORY},
                      FactoryCase{"NullWithFailure", CreateNullWithFailure, E_INVALIDARG},
                      FactoryCase{"NullWithSuccess", CreateNullWithSuccess, E_OUTOFMEMORY},
                      FactoryCase{"ObjectWithFailure", CreateObjectWithFailure, E_FAIL},
                      FactoryCase{"FinalConstructFails", CreateFailingFinalConstruct, kFinalConstructFailure},
                      FactoryCase{"PositiveResultSkipsFinalConstruct", CreatePositiveSkipsFinalConstruct, S_OK}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST_F(ComponentModel, FactoryArgumentChecks)
{
    FactoryTemplate row{"Test", &IID_ITestThing, CreateOk};
    ClassFactory factory(&row);
    void* pOut = nullptr;
    EXPECT_EQ(factory.CreateInstance(nullptr, IID_ITestThing, nullptr), E_POINTER);
    TestThing outer;
    EXPECT_EQ(factory.CreateInstance(static_cast<ITestThing*>(&outer), IID_ITestThing, &pOut), E_NOINTERFACE);
}

TEST_F(ComponentModel, QueryInterfaceAndIdentity)
{
    ComPtr<appfw::IErrorInfo> error;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&error)), S_OK);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(error.As(IID_IUnknown, unknown), S_OK);
    EXPECT_TRUE(Unknown::IsEqualObject(error.Get(), unknown.Get()));

    ComPtr<appfw::IErrorInfo> other;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&other)), S_OK);
    EXPECT_FALSE(Unknown::IsEqualObject(error.Get(), other.Get()));
    EXPECT_FALSE(Unknown::IsEqualObject(error.Get(), nullptr));
    EXPECT_TRUE(Unknown::IsEqualObject(nullptr, nullptr));

    void* pOut = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(error->QueryInterface(IID_ITestThing, &pOut), E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(error->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ComPtrDeath, MisuseStopsTheProgram)
{
    ComPtr<appfw::IErrorInfo> empty;
    EXPECT_DEATH(empty->HasError(), "p != nullptr");
    ComPtr<appfw::IErrorInfo> held;
    AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&held));
    EXPECT_DEATH((void)&held, "p == nullptr");
}

} // namespace
