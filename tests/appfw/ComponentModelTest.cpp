/*
 * Checks the component model from its entry functions down to its smart pointer. A class id leads
 * to a factory, the factory runs a create function and the object's FinalConstruct, and the caller
 * gets the interface asked for or an error code. TestThing and the create functions below make
 * single steps of that path fail. The fixture compares the number of live objects before and after
 * each of its tests, so a failing path also has to free what it built. The remaining tests pin
 * down the interface identifiers and the ComPtr uses that end the program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>

#include "appfw/AppFramework.h"
#include "appfw/ClassFactory.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "appfw/config/IConfigurationProperty.h"
#include "appfw/config/IConfigurationPropertyEnumerator.h"
#include "appfw/db/IDatabase.h"
#include "appfw/db/IQueryResult.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/IFileLogSink.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/ILogSink.h"
#include "appfw/logging/ILogger.h"
#include "appfw/logging/ISetLogManager.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpDownloadEventListener.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/IHttpUploadEventListener.h"
#include "appfw/net/INetworkCredential.h"
#include "appfw/net/INetworkProxySettings.h"
#include "appfw/sys/IProcessOperation.h"
#include "comptr.h"

namespace {

// TestThing answers to this id; the library's ErrorInfo does not, so it also serves as an
// interface to be refused.
constexpr GUID IID_ITestThing = {0x0A1B2C3D, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};
// Differs from the codes the other failing steps give, so the test can tell that FinalConstruct's
// own result reached the caller.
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
    // The result is only stored here. It takes effect when FinalConstruct is called, after the
    // constructor has succeeded.
    explicit TestThing(HRESULT finalConstruct = S_OK) : Unknown("TestThing", nullptr), m_finalConstruct(finalConstruct)
    {
    }
    DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        // The cast matters: with two base classes the ITestThing part can lie at another address
        // than the object's start, and a void pointer keeps no type to correct that later.
        if (iid == IID_ITestThing)
            return GetInterface(static_cast<ITestThing*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }
    HRESULT FinalConstruct() override { return m_finalConstruct; }
    int Value() override { return 42; }

private:
    HRESULT m_finalConstruct;
};

// The create functions report in two ways, by the returned pointer and by *pHr, and the factory
// has to weigh both.
Unknown* CreateOk(IUnknown*, HRESULT* pHr)
{
    *pHr = S_OK;
    return new TestThing();
}
// The function's own code must reach the caller, not the E_OUTOFMEMORY given for a missing object
// without an error.
Unknown* CreateNullWithFailure(IUnknown*, HRESULT* pHr)
{
    *pHr = E_INVALIDARG;
    return nullptr;
}
// Leaves *pHr untouched; the missing object alone has to give E_OUTOFMEMORY.
Unknown* CreateNullWithSuccess(IUnknown*, HRESULT*)
{
    return nullptr;
}
// The factory must return E_FAIL and also free this object, or the fixture counts it as leaked.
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
// S_FALSE is a success code other than S_OK. FinalConstruct would give E_FAIL here, so the S_OK
// expected from the factory shows that it was not called.
Unknown* CreatePositiveSkipsFinalConstruct(IUnknown*, HRESULT* pHr)
{
    *pHr = S_FALSE;
    return new TestThing(E_FAIL);
}
// The exception must not leave CreateInstance; the caller sees E_OUTOFMEMORY.
Unknown* CreateOutOfMemory(IUnknown*, HRESULT*)
{
    throw std::bad_alloc();
}

// Looks for leaks by comparing with the count at the start of the test, not with zero, so objects
// that were alive before do not matter.
class ComponentModel : public ::testing::Test
{
protected:
    void SetUp() override { m_liveBefore = BaseObject::m_activeObjects.load(); }
    void TearDown() override { EXPECT_EQ(BaseObject::m_activeObjects.load(), m_liveBefore) << "objects leaked"; }
    int m_liveBefore = 0;
};

TEST_F(ComponentModel, UnknownClassIsNotAvailable)
{
    // A marker that is neither null nor a real object: for an unknown class the caller's pointer
    // must stay as it was, while a refused interface sets it to null.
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
    // The id belongs to the objects, not to their factory, so the factory refuses it.
    EXPECT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, &pOut), E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(ComponentModel, UnsupportedInterfaceLeavesNoObjectAlive)
{
    void* pOut = nullptr;
    // The class exists but lacks this interface. Anything built before the refusal has to be
    // freed, which TearDown checks.
    EXPECT_EQ(DllCreateInstance(appfw::CLSID_ErrorInfo, IID_ITestThing, &pOut), E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(ComponentModel, CanUnloadWhileObjectsOrFactoriesLive)
{
    // Holds only if no earlier test in the process has left an object or a server lock behind.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(DllGetClassObject(appfw::CLSID_ErrorInfo, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    appfw::IErrorInfo* pError = nullptr;
    ASSERT_EQ(pFactory->CreateInstance(nullptr, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&pError)), S_OK);
    // The factory goes first, so the next check shows that an object alone keeps the library
    // loaded.
    pFactory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(pError->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    // Second round, with a factory that is asked for as IUnknown and never creates anything. Only
    // Release is called through the pointer.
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
    // A new object starts with a count of zero and Attach adds nothing, so this is the reference
    // that Reset gives back.
    factory->AddRef();
    factory->LockServer(1);
    factory.Reset();
    // The factory is gone by now; the lock alone keeps the library.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // Another factory takes the lock back, which works because the lock count is shared and not
    // kept in each factory. Without this line the lock would outlast the test.
    ClassFactory(&row).LockServer(0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// One create function and the result CreateInstance must give for it. The name becomes part of the
// test's name, so it has to be unique and made of letters and digits.
struct FactoryCase
{
    const char* name;
    CreateInstanceFunction create;
    HRESULT expected;
};

// Adds the parameter to the fixture, so the leak check runs for each case.
class ClassFactoryCreate : public ComponentModel, public ::testing::WithParamInterface<FactoryCase>
{
};

TEST_P(ClassFactoryCreate, ReportsEachConstructionStep)
{
    FactoryTemplate row{"Test", &IID_ITestThing, GetParam().create};
    auto* pFactory = new ClassFactory(&row);
    // The count starts at zero; this reference keeps the factory alive until the matching release
    // at the end.
    pFactory->NonDelegatingAddRef();
    void* pOut = nullptr;
    EXPECT_EQ(pFactory->CreateInstance(nullptr, IID_ITestThing, &pOut), GetParam().expected);
    if (pOut != nullptr)
    {
        EXPECT_EQ(static_cast<ITestThing*>(pOut)->Value(), 42);
        // Zero shows that the caller held the only reference and the factory kept none.
        EXPECT_EQ(static_cast<ITestThing*>(pOut)->Release(), 0u);
    }
    pFactory->NonDelegatingRelease();
}

// A row without a create function is allowed and ends like a create function that gives nothing,
// with E_OUTOFMEMORY.
INSTANTIATE_TEST_SUITE_P(
    Steps, ClassFactoryCreate,
    ::testing::Values(FactoryCase{"Created", CreateOk, S_OK}, FactoryCase{"NoCreateFunction", nullptr, E_OUTOFMEMORY},
                      FactoryCase{"NullWithFailure", CreateNullWithFailure, E_INVALIDARG},
                      FactoryCase{"NullWithSuccess", CreateNullWithSuccess, E_OUTOFMEMORY},
                      FactoryCase{"ObjectWithFailure", CreateObjectWithFailure, E_FAIL},
                      FactoryCase{"FinalConstructFails", CreateFailingFinalConstruct, kFinalConstructFailure},
                      FactoryCase{"PositiveResultSkipsFinalConstruct", CreatePositiveSkipsFinalConstruct, S_OK},
                      FactoryCase{"AllocationFails", CreateOutOfMemory, E_OUTOFMEMORY}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST_F(ComponentModel, FactoryArgumentChecks)
{
    FactoryTemplate row{"Test", &IID_ITestThing, CreateOk};
    ClassFactory factory(&row);
    void* pOut = nullptr;
    EXPECT_EQ(factory.CreateInstance(nullptr, IID_ITestThing, nullptr), E_POINTER);
    // Lives on the stack and is never released; its destructor takes it off the live count before
    // TearDown. With an outer object only IUnknown may be asked for, so ITestThing is refused.
    TestThing outer;
    EXPECT_EQ(factory.CreateInstance(static_cast<ITestThing*>(&outer), IID_ITestThing, &pOut), E_NOINTERFACE);
}

TEST_F(ComponentModel, QueryInterfaceAndIdentity)
{
    ComPtr<appfw::IErrorInfo> error;
    // Taking the address of a ComPtr gives its raw slot to fill and requires it to be empty; a
    // held one stops the program, as the last test shows.
    ASSERT_EQ(AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&error)), S_OK);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(error.As(IID_IUnknown, unknown), S_OK);
    // Two interface pointers to one object count as the same object, although their types differ.
    EXPECT_TRUE(Unknown::IsEqualObject(error.Get(), unknown.Get()));

    ComPtr<appfw::IErrorInfo> other;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&other)), S_OK);
    EXPECT_FALSE(Unknown::IsEqualObject(error.Get(), other.Get()));
    EXPECT_FALSE(Unknown::IsEqualObject(error.Get(), nullptr));
    EXPECT_TRUE(Unknown::IsEqualObject(nullptr, nullptr));

    void* pOut = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(error->QueryInterface(IID_ITestThing, &pOut), E_NOINTERFACE);
    // Unlike the unknown class above, a refused interface clears the marker.
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(error->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// An identifier in its usual 8-4-4-4-12 text form.
std::string Text(const GUID& id)
{
    // 32 digits, 4 hyphens and the closing zero.
    char text[37];
    // The first two bytes of Data4 form the fourth group and the other six the last:
    // IID_ITestThing gives 0A1B2C3D-1111-2222-3344-5566778899AA.
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id.Data1, id.Data2, id.Data3,
                  id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return text;
}

// Components built elsewhere ask for these interfaces by their published
// identifiers; a wrong digit here would only show as E_NOINTERFACE there.
TEST(InterfaceIdentifiers, HaveTheirPublishedTextForm)
{
    const struct
    {
        const GUID& iid;
        const char* text;
    } cases[] = {
        {IID_IUnknown, "00000000-0000-0000-C000-000000000046"},
        {IID_IClassFactory, "00000001-0000-0000-C000-000000000046"},
        {appfw::IID_IErrorInfo, "F1A4B678-780E-4E55-82FD-530DE08295DA"},
        {appfw::config::IID_IConfiguration, "72C0B407-E6DF-4E38-B9A8-362DB9068D9F"},
        {appfw::config::IID_IConfigurationProperty, "12637EA0-577A-4483-9AAD-155C05D12500"},
        {appfw::config::IID_IConfigurationPropertyEnumerator, "D0126D7C-4731-4F8E-A7E7-B4D22AB50EF7"},
        {appfw::config::IID_IConfigurationLoader, "B06A5C64-E4E7-44F2-82C7-6EE7A5D509EA"},
        {appfw::logging::IID_ILogManager, "086F26CD-E4EB-40DD-917A-3819334A0D7B"},
        {appfw::logging::IID_ILogger, "05D25E0A-D209-4E44-ACA9-25859AC71094"},
        {appfw::logging::IID_ILogSink, "1E205B01-D783-4483-82ED-E587806A3713"},
        {appfw::logging::IID_ISetLogManager, "5648641F-16D5-40BC-8257-FD8138E4CED9"},
        {appfw::logging::IID_IFileLogSink, "8C832042-9D1F-4E39-8608-EE0552B3642E"},
        {appfw::logging::IID_ICallbackLogSink, "E0398481-55DF-4304-80D5-4021921782D6"},
        {appfw::io::IID_IFileOperation, "33B70332-94D0-4DBA-A939-0E46E04C24F9"},
        {appfw::sys::IID_IProcessOperation, "BB4D1D14-F8A3-4097-86FD-A5B73075B752"},
        {appfw::db::IID_IDatabase, "90BFCBF9-84E7-4CB9-B0D7-91DC830359D3"},
        {appfw::db::IID_IQueryResult, "243EF7DF-414F-4BE3-BAEF-24594B6A42A0"},
        {appfw::net::IID_IHttpRequest, "D39C9B19-E649-4E1D-9628-C5F23084ACD3"},
        {appfw::net::IID_IHttpResponse, "CC9F40FD-3BA2-4ADB-B906-F661713B5C59"},
        {appfw::net::IID_INetworkCredential, "CC5449F1-BA53-456E-A654-349913BB1170"},
        {appfw::net::IID_INetworkProxySettings, "15083065-62B4-43FE-A009-D1E3B8032353"},
        {appfw::net::IID_IHttpClient, "C5E1B234-0A54-4256-B1F3-5A29305FCC1A"},
        {appfw::net::IID_IHttpDownloadEventListener, "0E4F0B41-22FB-4500-85E4-7B894B1F28E7"},
        {appfw::net::IID_IHttpUploadEventListener, "5160077B-48D6-40A4-B3E8-6A5557797769"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.iid), c.text);
}

TEST(ComPtrDeath, MisuseStopsTheProgram)
{
    ComPtr<appfw::IErrorInfo> empty;
    // EXPECT_DEATH runs the statement in a child process, so the test itself goes on; the text
    // must match what the child prints as it dies.
    EXPECT_DEATH(empty->HasError(), "p != nullptr");
    ComPtr<appfw::IErrorInfo> held;
    AppFramework_CreateInstance(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&held));
    // Filling a slot that is still in use would lose the reference it holds.
    EXPECT_DEATH((void)&held, "p == nullptr");
}

} // namespace
