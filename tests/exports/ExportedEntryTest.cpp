#include <dlfcn.h>

#include <gtest/gtest.h>

#include "appfw/IErrorInfo.h"
#include "appfw/IClassFactory.h"

namespace {

typedef HRESULT (*CreateFunction)(const GUID&, const GUID&, void**);
typedef HRESULT (*CanUnloadFunction)();

constexpr GUID kUnknownClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

class Library
{
public:
    explicit Library(const char* path) : m_handle(dlopen(path, RTLD_NOW | RTLD_GLOBAL)) {}
    ~Library()
    {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }
    template <class F>
    F Symbol(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(m_handle, name));
    }
    bool Loaded() const { return m_handle != nullptr; }

private:
    void* m_handle;
};

struct LibraryCase
{
    const char* path;
    const char* createFunction;
};

class ExportedEntry : public ::testing::TestWithParam<LibraryCase>
{
};

TEST_P(ExportedEntry, UnknownClassIsNotAvailableThroughEveryEntry)
{
    Library library(GetParam().path);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    void* pOut = nullptr;
    for (const char* name : {GetParam().createFunction, "DllCreateInstance", "DllGetClassObject"})
    {
        auto create = library.Symbol<CreateFunction>(name);
        ASSERT_NE(create, nullptr) << name;
        EXPECT_EQ(create(kUnknownClass, IID_IUnknown, &pOut), CLASS_E_CLASSNOTAVAILABLE) << name;
    }
    EXPECT_EQ(library.Symbol<CanUnloadFunction>("DllCanUnloadNow")(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ExportedEntry,
                         ::testing::Values(LibraryCase{STRATUM_QT_PATH, "AppFramework_CreateInstance"},
                                           LibraryCase{TRELLICK_SDK_PATH, "TrellickSDK_CreateInstance"},
                                           LibraryCase{TRELLICK_MODEL_PATH, "TrellickModel_CreateInstance"}),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                             return std::string(info.param.createFunction).substr(0, std::string(info.param.createFunction).find('_'));
                         });

TEST(ExportedEntryFramework, CanUnloadOnlyWhenNoObjectOrFactoryLives)
{
    Library library(STRATUM_QT_PATH);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    auto create = library.Symbol<CreateFunction>("AppFramework_CreateInstance");
    auto getClassObject = library.Symbol<CreateFunction>("DllGetClassObject");
    auto canUnload = library.Symbol<CanUnloadFunction>("DllCanUnloadNow");

    appfw::IErrorInfo* pError = nullptr;
    ASSERT_EQ(create(appfw::CLSID_ErrorInfo, appfw::IID_IErrorInfo, reinterpret_cast<void**>(&pError)), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(pError->Release(), 0u);
    EXPECT_EQ(canUnload(), S_OK);

    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(getClassObject(appfw::CLSID_ErrorInfo, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    pFactory->Release();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST(ExportedEntryModel, EachLibraryCreatesFromItsOwnTable)
{
    // All three are loaded into one global scope, as in the application; the
    // model and the client must not answer the framework's classes.
    Library framework(STRATUM_QT_PATH);
    Library sdk(TRELLICK_SDK_PATH);
    Library model(TRELLICK_MODEL_PATH);
    ASSERT_TRUE(framework.Loaded() && sdk.Loaded() && model.Loaded()) << dlerror();
    void* pOut = nullptr;
    EXPECT_EQ(model.Symbol<CreateFunction>("TrellickModel_CreateInstance")(appfw::CLSID_ErrorInfo, IID_IUnknown, &pOut),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(sdk.Symbol<CreateFunction>("TrellickSDK_CreateInstance")(appfw::CLSID_ErrorInfo, IID_IUnknown, &pOut),
              CLASS_E_CLASSNOTAVAILABLE);
}

} // namespace
