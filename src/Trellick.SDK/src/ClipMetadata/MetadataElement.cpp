/*
 * Holds a clip's descriptive metadata as three texts, seven optional children and one memo list.
 * Each optional child has a ChildElement slot with a get, a create and a delete call, and a
 * created child is given this element as its parent. The memo list works differently: the
 * constructor makes it and the destructor releases it, so it has a getter only. The destructor
 * empties the slots by explicit calls, which fixes the order in which the children go.
 */
#include "ClipMetadata/MetadataElement.h"

#include "ClipMetadata/AccessElement.h"
#include "ClipMetadata/DeviceElement.h"
#include "ClipMetadata/MemoElementList.h"
#include "ClipMetadata/NewsElement.h"
#include "ClipMetadata/ProxyElement.h"
#include "ClipMetadata/ScenarioElement.h"
#include "ClipMetadata/ShootElement.h"
#include "ClipMetadata/ThumbnailElement.h"

namespace Trellick::SDK {

// The base class is built before the members, so AsElement() can already be called here to give
// the list its parent. The fields declared after m_memoList, such as m_thumbnail, are not built
// yet at that point, so the list's constructor must not reach back for them.
MetadataElement::MetadataElement(IDataElement* pParent)
    : DataElementImpl("MetadataElement", DataElementType::Metadata, pParent),
      m_memoList(new MemoElementList(AsElement()))
{
}

// Without these calls C++ would destroy the members in reverse order of declaration, the proxy
// first and the access element last. The body runs while this element's fields and base class
// still exist, so a child being deleted still has its parent. A new child slot needs its own line
// here, at the place its field has in the class.
MetadataElement::~MetadataElement()
{
    // Children go in field order.
    m_access.Delete();
    m_device.Delete();
    m_shoot.Delete();
    m_scenario.Delete();
    m_news.Delete();
    // Gives up this element's reference; the list lives on past this line if someone else still
    // holds one.
    m_memoList.Reset();
    m_thumbnail.Delete();
    m_proxy.Delete();
}

const char* MetadataElement::GetUserClipName()
{
    return m_userClipName.Get();
}

HRESULT MetadataElement::SetUserClipName(const char* value)
{
    return m_userClipName.Set(value);
}

const char* MetadataElement::GetDataSource()
{
    return m_dataSource.Get();
}

HRESULT MetadataElement::SetDataSource(const char* value)
{
    return m_dataSource.Set(value);
}

const char* MetadataElement::GetShotMark()
{
    return m_shotMark.Get();
}

HRESULT MetadataElement::SetShotMark(const char* value)
{
    return m_shotMark.Set(value);
}

IAccessElement* MetadataElement::GetAccess()
{
    return m_access.Get();
}

// The template argument names the concrete class, while the slot and the out pointer use the
// interface. The other six create calls follow the same pattern with the same rule.
HRESULT MetadataElement::CreateAccess(IAccessElement** ppOut)
{
    return m_access.Create<AccessElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteAccess()
{
    return m_access.Delete();
}

IDeviceElement* MetadataElement::GetDevice()
{
    return m_device.Get();
}

HRESULT MetadataElement::CreateDevice(IDeviceElement** ppOut)
{
    return m_device.Create<DeviceElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteDevice()
{
    return m_device.Delete();
}

IShootElement* MetadataElement::GetShoot()
{
    return m_shoot.Get();
}

HRESULT MetadataElement::CreateShoot(IShootElement** ppOut)
{
    return m_shoot.Create<ShootElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteShoot()
{
    return m_shoot.Delete();
}

IScenarioElement* MetadataElement::GetScenario()
{
    return m_scenario.Get();
}

HRESULT MetadataElement::CreateScenario(IScenarioElement** ppOut)
{
    return m_scenario.Create<ScenarioElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteScenario()
{
    return m_scenario.Delete();
}

INewsElement* MetadataElement::GetNews()
{
    return m_news.Get();
}

HRESULT MetadataElement::CreateNews(INewsElement** ppOut)
{
    return m_news.Create<NewsElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteNews()
{
    return m_news.Delete();
}

// Returns the same list for the whole life of the element, whether or not it holds memos.
IDataElementList* MetadataElement::GetMemoList()
{
    return m_memoList.Get();
}

IThumbnailElement* MetadataElement::GetThumbnail()
{
    return m_thumbnail.Get();
}

HRESULT MetadataElement::CreateThumbnail(IThumbnailElement** ppOut)
{
    return m_thumbnail.Create<ThumbnailElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteThumbnail()
{
    return m_thumbnail.Delete();
}

IProxyElement* MetadataElement::GetProxy()
{
    return m_proxy.Get();
}

// The new child is itself a parent: the ProxyElement constructor builds an audio list, so each
// proxy created here comes with one.
HRESULT MetadataElement::CreateProxy(IProxyElement** ppOut)
{
    return m_proxy.Create<ProxyElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MetadataElement::DeleteProxy()
{
    return m_proxy.Delete();
}

} // namespace Trellick::SDK
