/*
 * Stores four texts behind IEquipStatusFtpElement, each in its own TextValue whose answer the
 * setter returns. The element does no work on the texts: it neither parses them nor checks one
 * against another, so what a reply record held is passed to TextValue as it came.
 */
#include "Device/EquipStatusFtpElement.h"

namespace Trellick::SDK {

EquipStatusFtpElement::EquipStatusFtpElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusFtpElement", DataElementType::EquipStatusFtp, pParent)
{
}

const char* EquipStatusFtpElement::GetProtocol()
{
    return m_protocol.Get();
}

HRESULT EquipStatusFtpElement::SetProtocol(const char* value)
{
    return m_protocol.Set(value);
}

const char* EquipStatusFtpElement::GetContentNotification()
{
    return m_contentNotification.Get();
}

HRESULT EquipStatusFtpElement::SetContentNotification(const char* value)
{
    return m_contentNotification.Set(value);
}

const char* EquipStatusFtpElement::GetRemainedProxy()
{
    return m_remainedProxy.Get();
}

HRESULT EquipStatusFtpElement::SetRemainedProxy(const char* value)
{
    return m_remainedProxy.Set(value);
}

const char* EquipStatusFtpElement::GetRemainedPlayList()
{
    return m_remainedPlayList.Get();
}

HRESULT EquipStatusFtpElement::SetRemainedPlayList(const char* value)
{
    return m_remainedPlayList.Set(value);
}

} // namespace Trellick::SDK
