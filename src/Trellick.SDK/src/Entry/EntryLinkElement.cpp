/*
 * Keeps the four texts of a link as they are given, with no check that an address is well formed
 * or that the fields agree.
 */
#include "Entry/EntryLinkElement.h"

namespace Trellick::SDK {

EntryLinkElement::EntryLinkElement(IDataElement* pParent)
    : DataElementImpl("EntryLinkElement", DataElementType::EntryLink, pParent)
{
}

const char* EntryLinkElement::GetRel()
{
    return m_rel.Get();
}

HRESULT EntryLinkElement::SetRel(const char* value)
{
    return m_rel.Set(value);
}

const char* EntryLinkElement::GetHref()
{
    return m_href.Get();
}

HRESULT EntryLinkElement::SetHref(const char* value)
{
    // Copies the text, so the caller may free its buffer afterwards; null returns E_POINTER and
    // keeps the old address.
    return m_href.Set(value);
}

const char* EntryLinkElement::GetSrc()
{
    return m_src.Get();
}

HRESULT EntryLinkElement::SetSrc(const char* value)
{
    return m_src.Set(value);
}

const char* EntryLinkElement::GetType()
{
    return m_type.Get();
}

HRESULT EntryLinkElement::SetType(const char* value)
{
    return m_type.Set(value);
}

} // namespace Trellick::SDK
