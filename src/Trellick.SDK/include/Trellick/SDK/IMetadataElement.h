/*
 * Forms the root of a tree of clip metadata: three texts of its own, seven optional child elements
 * and one list of memos. A child is reached through its getter, brought into being by its Create
 * method and taken away by its Delete method, and its values are then read and written on the
 * child's own interface.
 */
#pragma once

#include "Trellick/SDK/IAccessElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IDeviceElement.h"
#include "Trellick/SDK/INewsElement.h"
#include "Trellick/SDK/IProxyElement.h"
#include "Trellick/SDK/IScenarioElement.h"
#include "Trellick/SDK/IShootElement.h"
#include "Trellick/SDK/IThumbnailElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IMetadataElement = {0x0B7C33DF, 0xFF53, 0x444B, {0x89, 0x50, 0x27, 0x04, 0xC1, 0x82, 0x2E, 0xDA}};

// The crew's metadata of a clip.
struct IMetadataElement : public IDataElement
{
    virtual const char* GetUserClipName() = 0;
    virtual HRESULT SetUserClipName(const char* value) = 0;
    virtual const char* GetDataSource() = 0;
    virtual HRESULT SetDataSource(const char* value) = 0;
    virtual const char* GetShotMark() = 0;
    virtual HRESULT SetShotMark(const char* value) = 0;
    // The child getters return no HRESULT, so the pointer is all that a caller has to judge by;
    // test it before use. The same pattern repeats for the children below.
    virtual IAccessElement* GetAccess() = 0;
    virtual HRESULT CreateAccess(IAccessElement** ppOut) = 0;
    virtual HRESULT DeleteAccess() = 0;
    virtual IDeviceElement* GetDevice() = 0;
    virtual HRESULT CreateDevice(IDeviceElement** ppOut) = 0;
    virtual HRESULT DeleteDevice() = 0;
    virtual IShootElement* GetShoot() = 0;
    virtual HRESULT CreateShoot(IShootElement** ppOut) = 0;
    virtual HRESULT DeleteShoot() = 0;
    virtual IScenarioElement* GetScenario() = 0;
    virtual HRESULT CreateScenario(IScenarioElement** ppOut) = 0;
    virtual HRESULT DeleteScenario() = 0;
    virtual INewsElement* GetNews() = 0;
    virtual HRESULT CreateNews(INewsElement** ppOut) = 0;
    virtual HRESULT DeleteNews() = 0;
    // The memo list has neither Create nor Delete: memos are added and removed through the list
    // itself.
    virtual IDataElementList* GetMemoList() = 0;
    virtual IThumbnailElement* GetThumbnail() = 0;
    virtual HRESULT CreateThumbnail(IThumbnailElement** ppOut) = 0;
    virtual HRESULT DeleteThumbnail() = 0;
    virtual IProxyElement* GetProxy() = 0;
    virtual HRESULT CreateProxy(IProxyElement** ppOut) = 0;
    virtual HRESULT DeleteProxy() = 0;
};

} // namespace Trellick::SDK
