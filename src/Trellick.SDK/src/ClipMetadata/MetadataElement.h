/*
 * Declares the class that groups a clip's texts, its optional child elements and its memo list.
 * Slots and method signatures use interfaces, and the concrete child classes are named only in the
 * source file, so a change to one of those classes does not touch this header.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IMetadataElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// The crew's metadata of a clip.
class MetadataElement : public DataElementImpl<IMetadataElement, IID_IMetadataElement>
{
public:
    explicit MetadataElement(IDataElement* pParent);
    ~MetadataElement() override;

    const char* GetUserClipName() override;
    HRESULT SetUserClipName(const char* value) override;
    const char* GetDataSource() override;
    HRESULT SetDataSource(const char* value) override;
    const char* GetShotMark() override;
    HRESULT SetShotMark(const char* value) override;
    IAccessElement* GetAccess() override;
    HRESULT CreateAccess(IAccessElement** ppOut) override;
    HRESULT DeleteAccess() override;
    IDeviceElement* GetDevice() override;
    HRESULT CreateDevice(IDeviceElement** ppOut) override;
    HRESULT DeleteDevice() override;
    IShootElement* GetShoot() override;
    HRESULT CreateShoot(IShootElement** ppOut) override;
    HRESULT DeleteShoot() override;
    IScenarioElement* GetScenario() override;
    HRESULT CreateScenario(IScenarioElement** ppOut) override;
    HRESULT DeleteScenario() override;
    INewsElement* GetNews() override;
    HRESULT CreateNews(INewsElement** ppOut) override;
    HRESULT DeleteNews() override;
    IDataElementList* GetMemoList() override;
    IThumbnailElement* GetThumbnail() override;
    HRESULT CreateThumbnail(IThumbnailElement** ppOut) override;
    HRESULT DeleteThumbnail() override;
    IProxyElement* GetProxy() override;
    HRESULT CreateProxy(IProxyElement** ppOut) override;
    HRESULT DeleteProxy() override;

private:
    TextValue m_userClipName;
    TextValue m_dataSource;
    TextValue m_shotMark;
    // The destructor repeats the order of the child fields from here on by hand, so a field that
    // is moved or added has to be moved or added there too.
    ChildElement<IAccessElement> m_access;
    ChildElement<IDeviceElement> m_device;
    ChildElement<IShootElement> m_shoot;
    ChildElement<IScenarioElement> m_scenario;
    ChildElement<INewsElement> m_news;
    // A ComPtr instead of a ChildElement, as the list is made once and never replaced. It is set
    // from the constructor until the destructor resets it, so the getter has no empty case in
    // between.
    ComPtr<IDataElementList> m_memoList;
    ChildElement<IThumbnailElement> m_thumbnail;
    // Deleted last by the destructor, although as the last field it would be the first to go by
    // default.
    ChildElement<IProxyElement> m_proxy;
};

} // namespace Trellick::SDK
