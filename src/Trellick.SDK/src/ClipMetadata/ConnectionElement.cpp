/*
 * Holds three texts that identify one related clip and passes the TextValue result of each setter
 * straight back to the caller.
 */
#include "ClipMetadata/ConnectionElement.h"

namespace Trellick::SDK {

// The type tag is the same for a top, previous or next clip; only the RelationElement slot that
// holds the element tells them apart.
ConnectionElement::ConnectionElement(IDataElement* pParent)
    : DataElementImpl("ConnectionElement", DataElementType::Connection, pParent)
{
}

const char* ConnectionElement::GetSerialNo()
{
    return m_serialNo.Get();
}

HRESULT ConnectionElement::SetSerialNo(const char* value)
{
    return m_serialNo.Set(value);
}

const char* ConnectionElement::GetClipName()
{
    return m_clipName.Get();
}

HRESULT ConnectionElement::SetClipName(const char* value)
{
    return m_clipName.Set(value);
}

const char* ConnectionElement::GetGlobalClipID()
{
    return m_globalClipID.Get();
}

HRESULT ConnectionElement::SetGlobalClipID(const char* value)
{
    return m_globalClipID.Set(value);
}

} // namespace Trellick::SDK
