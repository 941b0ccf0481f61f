/*
 * Holds the clip part of an entry as two flags, two names and five child elements. The flags are
 * plain members, the names go through TextValue, and each child lives in its own ChildElement slot
 * with the same trio of get, create and delete. Nested values are reached from the top down: a
 * child is created here first and then filled through the interface handed out.
 */
#include "MetadataEntry/EntryContentClipMetadataElement.h"

#include "MetadataEntry/ClipMetaAccessElement.h"
#include "MetadataEntry/ClipMetaMemoListElement.h"
#include "MetadataEntry/ClipMetaNewsElement.h"
#include "MetadataEntry/ClipMetaScenarioElement.h"
#include "MetadataEntry/ClipMetaShootElement.h"

namespace Trellick::SDK {

EntryContentClipMetadataElement::EntryContentClipMetadataElement(IDataElement* pParent)
    : DataElementImpl("EntryContentClipMetadataElement", DataElementType::EntryContentClipMetadata, pParent)
{
}

bool EntryContentClipMetadataElement::GetConfirm()
{
    return m_confirm;
}

HRESULT EntryContentClipMetadataElement::SetConfirm(bool value)
{
    // A bool has no invalid value, so this setter, like SetImmediate, has no failing path and
    // reports S_OK every time.
    m_confirm = value;
    return S_OK;
}

bool EntryContentClipMetadataElement::GetImmediate()
{
    return m_immediate;
}

HRESULT EntryContentClipMetadataElement::SetImmediate(bool value)
{
    m_immediate = value;
    return S_OK;
}

const char* EntryContentClipMetadataElement::GetMetaName()
{
    return m_metaName.Get();
}

HRESULT EntryContentClipMetadataElement::SetMetaName(const char* value)
{
    // Unlike the flag setters, the name setters have no fixed result: what TextValue reports goes
    // back to the caller.
    return m_metaName.Set(value);
}

const char* EntryContentClipMetadataElement::GetUserClipName()
{
    return m_userClipName.Get();
}

HRESULT EntryContentClipMetadataElement::SetUserClipName(const char* value)
{
    return m_userClipName.Set(value);
}

IClipMetaAccessElement* EntryContentClipMetadataElement::GetAccess()
{
    return m_access.Get();
}

HRESULT EntryContentClipMetadataElement::CreateAccess(IClipMetaAccessElement** ppOut)
{
    // The template argument picks the class to build, while the slot exposes it by interface. The
    // other create calls in this class follow the same pattern and pass the same ShotEntry rule,
    // so a new child kind should match them.
    return m_access.Create<ClipMetaAccessElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentClipMetadataElement::DeleteAccess()
{
    return m_access.Delete();
}

IClipMetaShootElement* EntryContentClipMetadataElement::GetShoot()
{
    return m_shoot.Get();
}

HRESULT EntryContentClipMetadataElement::CreateShoot(IClipMetaShootElement** ppOut)
{
    return m_shoot.Create<ClipMetaShootElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentClipMetadataElement::DeleteShoot()
{
    return m_shoot.Delete();
}

IClipMetaScenarioElement* EntryContentClipMetadataElement::GetScenario()
{
    return m_scenario.Get();
}

HRESULT EntryContentClipMetadataElement::CreateScenario(IClipMetaScenarioElement** ppOut)
{
    return m_scenario.Create<ClipMetaScenarioElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentClipMetadataElement::DeleteScenario()
{
    return m_scenario.Delete();
}

IClipMetaNewsElement* EntryContentClipMetadataElement::GetNews()
{
    return m_news.Get();
}

HRESULT EntryContentClipMetadataElement::CreateNews(IClipMetaNewsElement** ppOut)
{
    return m_news.Create<ClipMetaNewsElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentClipMetadataElement::DeleteNews()
{
    return m_news.Delete();
}

IClipMetaMemoListElement* EntryContentClipMetadataElement::GetMemoList()
{
    return m_memoList.Get();
}

HRESULT EntryContentClipMetadataElement::CreateMemoList(IClipMetaMemoListElement** ppOut)
{
    // The list is itself a container: the memo takes a second step, CreateMemo on the element
    // returned here.
    return m_memoList.Create<ClipMetaMemoListElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT EntryContentClipMetadataElement::DeleteMemoList()
{
    return m_memoList.Delete();
}

} // namespace Trellick::SDK
