/*
 * Holds slots 4 to 10 of g_templates against a list of expected names and class ids, so a
 * reordered table fails as well as a missing row. Each class id then goes through
 * TrellickModel_CreateInstance, and the new object is asked for IService to read its status.
 */
#include <gtest/gtest.h>

#include "Trellick/Model/Service/IProxyCombineManager.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/Service/IProxyTranscodeManager.h"
#include "Trellick/Model/Service/IProxyUpdateMonitor.h"
#include "Trellick/Model/Service/IProxyUploadManager.h"
#include "Trellick/Model/Service/IThumbnailCreateManager.h"
#include "Trellick/Model/Service/IThumbnailDownloadManager.h"
#include "Trellick/Model/Service/ServiceStatus.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/ModuleExports.h"
#include "comptr.h"

using namespace Trellick::Model::Service;

// The services' rows follow the repositories' in the model's class table, and
// each creates a stopped service with its own interface.
TEST(ServiceClassTableTest, RowsFourToTenCreateTheServices)
{
    const struct
    {
        const char* name;
        const GUID& clsid;
        const GUID& iid;
    } rows[] = {
        {"Proxy Download Manager", CLSID_ProxyDownloadManager, IID_IProxyDownloadManager},
        {"Proxy Combine Manager", CLSID_ProxyCombineManager, IID_IProxyCombineManager},
        {"Proxy Transcode Manager", CLSID_ProxyTranscodeManager, IID_IProxyTranscodeManager},
        {"Proxy Update Monitor", CLSID_ProxyUpdateMonitor, IID_IProxyUpdateMonitor},
        {"Thumbnail Manager", CLSID_ThumbnailDownloadManager, IID_IThumbnailDownloadManager},
        {"Proxy Upload Manager", CLSID_ProxyUploadManager, IID_IProxyUploadManager},
        {"Thumbnail Create Manager", CLSID_ThumbnailCreateManager, IID_IThumbnailCreateManager},
    };
    // The loop reads up to slot 4 + 6 = 10, so a shorter table has to end the test here. A row
    // added to the table fails this too, until the count is updated.
    ASSERT_EQ(11, g_numOfTemplates);
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(rows[i].name, g_templates[4 + i].m_name);
        EXPECT_TRUE(*g_templates[4 + i].m_pClsid == rows[i].clsid);
        ComPtr<IUnknown> service;
        // The object is requested by its own interface but kept as IUnknown, the base of every COM
        // interface; IService is then queried from it.
        ASSERT_EQ(S_OK, TrellickModel_CreateInstance(rows[i].clsid, rows[i].iid, reinterpret_cast<void**>(&service)));
        ComPtr<IService> asService;
        ASSERT_EQ(S_OK, service->QueryInterface(IID_IService, reinterpret_cast<void**>(&asService)));
        EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), asService->GetStatus());
    }
}
