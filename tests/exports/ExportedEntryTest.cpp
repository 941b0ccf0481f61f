/*
 * Loads three shared libraries with dlopen and checks what they export under plain names. One
 * parameterized suite asks each library's entry points for an unknown class, another compares the
 * exported class table row by row with the identifiers written out here. Two single tests check
 * that the framework library keeps track of live objects and factories, and that the model and SDK
 * libraries refuse a class of the framework although all three are loaded together. Each test
 * opens its libraries through Library, whose destructor closes them when the test ends.
 */
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appfw/FactoryTemplate.h"
#include "appfw/IClassFactory.h"
#include "appfw/IErrorInfo.h"

namespace {

// The creation functions and DllGetClassObject share this shape: class identifier, interface
// identifier, place for the result.
typedef HRESULT (*CreateFunction)(const GUID&, const GUID&, void**);
typedef HRESULT (*CanUnloadFunction)();

// Stands in none of the tables below, so a request for it has to be refused.
constexpr GUID kUnknownClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Owns one dlopen handle. Pointers from Symbol() must not be used after the Library is gone, as
// dlclose may unmap what they point to.
class Library
{
public:
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_GLOBAL
    // offers the library's symbols to those loaded later.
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
        // Stops before a missing export would be called through a null pointer.
        ASSERT_NE(create, nullptr) << name;
        EXPECT_EQ(create(kUnknownClass, IID_IUnknown, &pOut), CLASS_E_CLASSNOTAVAILABLE) << name;
    }
    // The refused requests above must not have left anything counted as alive.
    EXPECT_EQ(library.Symbol<CanUnloadFunction>("DllCanUnloadNow")(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ExportedEntry,
                         ::testing::Values(LibraryCase{STRATUM_QT_PATH, "AppFramework_CreateInstance"},
                                           LibraryCase{TRELLICK_SDK_PATH, "TrellickSDK_CreateInstance"},
                                           LibraryCase{TRELLICK_MODEL_PATH, "TrellickModel_CreateInstance"}),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                             // Test names may hold only letters, digits and underscores; the part
                             // before the underscore is enough, such as TrellickSDK for
                             // TrellickSDK_CreateInstance.
                             return std::string(info.param.createFunction).substr(0, std::string(info.param.createFunction).find('_'));
                         });

// An identifier in its usual 8-4-4-4-12 text form, as other programs name the class.
std::string Text(const GUID& id)
{
    // 32 hex digits, 4 hyphens and the closing zero make 37.
    char text[37];
    // Data4 is a byte array that spans the last two groups: its first two bytes form the fourth,
    // the other six the fifth. kUnknownClass becomes 12345678-1234-1234-0102-030405060708.
    // Upper-case digits match the spelling in the tables.
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", id.Data1, id.Data2, id.Data3,
                  id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6],
                  id.Data4[7]);
    return text;
}

struct Row
{
    const char* name;
    const char* clsid;
};

struct TableCase
{
    const char* path;
    std::vector<Row> rows;
    // The model's services join its table after the repositories, in this order.
    bool rowsStillToCome;
};

class ClassTable : public ::testing::TestWithParam<TableCase>
{
};

// Other programs find a class by its published identifier and row; a wrong digit
// or a swapped row only shows against the text form.
TEST_P(ClassTable, RowsHaveTheirPublishedNamesIdentifiersAndOrder)
{
    Library library(GetParam().path);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    const auto* pTemplates = library.Symbol<const FactoryTemplate*>("g_templates");
    const auto* pCount = library.Symbol<const int*>("g_numOfTemplates");
    ASSERT_TRUE(pTemplates != nullptr && pCount != nullptr);
    const std::vector<Row>& rows = GetParam().rows;
    // A table still growing may be shorter than the list but not longer, and the rows it has are
    // compared from the start. Asserting here also keeps the loop from reading past the end of
    // rows.
    if (GetParam().rowsStillToCome)
        ASSERT_LE(*pCount, static_cast<int>(rows.size()));
    else
        ASSERT_EQ(*pCount, static_cast<int>(rows.size()));
    for (int i = 0; i < *pCount; ++i)
    {
        EXPECT_STREQ(pTemplates[i].m_name, rows[i].name) << "row " << i;
        EXPECT_EQ(Text(*pTemplates[i].m_pClsid), rows[i].clsid) << rows[i].name;
        EXPECT_NE(pTemplates[i].m_pCreateInstance, nullptr) << rows[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ClassTable,
    ::testing::Values(
        TableCase{STRATUM_QT_PATH,
                  {{"Error Information", "D480F219-7F25-41DB-A382-A24B9D0C12A2"},
                   {"Configuration", "D5294974-1C38-4801-9E8C-32F2A11B1D78"},
                   {"JSON Configuration Loader", "1005FD16-B768-4F65-B905-72E40437F546"},
                   {"Log Manager", "892C25AB-5C77-42E1-9179-641A72D661B3"},
                   {"Console Log Sink", "D6D543F2-419A-444D-B34F-7665811BD70F"},
                   {"File Log Sink", "EB065213-5708-430E-AA8F-C92957A3F371"},
                   {"Debug Log Sink", "2D736D58-7B95-4967-AED9-367D7A7FA942"},
                   {"Callback Log Sink", "E00C40E1-BE4B-4E88-B8C1-98A6BA3D06EB"},
                   {"Qt SQLite Database", "89BF335C-1267-4861-91EF-2B9AA3F4AD89"},
                   {"Qt PostgreSQL Database", "FF2A806F-C560-433A-91E1-39A17B7B0819"},
                   {"Qt MySQL Database", "D79A853E-4D40-4081-B23C-1F8BEAD33C58"},
                   {"Qt HTTP Client", "7659A982-CC09-4E92-9A97-DAE8C61B3CCB"},
                   {"Qt File Operation", "4AC9DA02-2AF6-4A27-B0F2-4BF53D94CC1B"},
                   {"Qt Process Operation", "6AFF4DC4-BB50-4621-8FC1-1FFDD4D38D95"}},
                  false},
        TableCase{TRELLICK_SDK_PATH,
                  {{"Web Service", "F73723DB-1B73-429B-A841-7E6ABB3921DD"},
                   {"XML Clip Serializer", "037A11C5-6CF3-4086-BA04-028E5F4AA34F"}},
                  false},
        TableCase{TRELLICK_MODEL_PATH,
                  {{"Proxy Repository", "DEB2D058-06BC-4E9A-9115-AAA57AEEA2A0"},
                   {"Sequence Repository", "92EAD3CC-9D61-48C5-8C3C-BA0659EC1B0C"},
                   {"HiRes Repository", "BCEC7988-216A-47F7-A469-1D0FF65B8BB5"},
                   {"Downloader Repository", "9838D160-1D6D-48A8-A4C9-05327B12CA25"},
                   {"Proxy Download Manager", "EEAA1DA5-9BC0-40EF-8BB8-8E4D903D07EF"},
                   {"Proxy Combine Manager", "13BC5CED-578A-4F81-B92E-3C4253569FAB"},
                   {"Proxy Transcode Manager", "2E003D58-0D60-45D7-9773-5E288A703016"},
                   {"Proxy Update Monitor", "F8DCB5B6-27A0-4DD6-A9B3-DEBEA7D08730"},
                   {"Thumbnail Manager", "3C2FD816-437D-49A5-A963-42D26185F27C"},
                   {"Proxy Upload Manager", "44549D7E-3248-4B09-B02D-6F89F49B2716"},
                   {"Thumbnail Create Manager", "4F43A485-E99F-44D9-B04E-AC8648B042C6"}},
                  true}),
    [](const ::testing::TestParamInfo<TableCase>& info) {
        const std::string path = info.param.path;
        // For a path like dir/libsome-name.so, the slash and "lib" are 4 characters, which leaves
        // some-name.so, then some-name without the ending, and at last somename, since a hyphen is
        // not allowed in a test name.
        std::string name = path.substr(path.rfind('/') + 4); // after "lib"
        name = name.substr(0, name.find('.'));
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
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
    // One live object is enough to keep the library from being unloaded; giving back its last
    // reference, where Release() returns 0, lifts that again.
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(pError->Release(), 0u);
    EXPECT_EQ(canUnload(), S_OK);

    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(getClassObject(appfw::CLSID_ErrorInfo, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)), S_OK);
    // A class factory counts as well, even before it has created anything.
    EXPECT_EQ(canUnload(), S_FALSE);
    pFactory->Release();
    EXPECT_EQ(canUnload(), S_OK);
}

// The libraries export tables and entries under the same names, such as g_templates. If the
// dynamic linker bound a later library's use of such a name to the framework, which is loaded
// first, the framework's Error Information row would be found and the request would succeed.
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
