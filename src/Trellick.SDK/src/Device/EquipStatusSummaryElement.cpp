/*
 * Implements a leaf node of five texts about a camcorder's version, functions, user and customized
 * bits. Each accessor forwards to its own TextValue, and the setters return that call's HRESULT.
 */
#include "Device/EquipStatusSummaryElement.h"

namespace Trellick::SDK {

EquipStatusSummaryElement::EquipStatusSummaryElement(IDataElement* pParent)
    : DataElementImpl("EquipStatusSummaryElement", DataElementType::EquipStatusSummary, pParent)
{
}

const char* EquipStatusSummaryElement::GetVersion()
{
    return m_version.Get();
}

HRESULT EquipStatusSummaryElement::SetVersion(const char* value)
{
    return m_version.Set(value);
}

const char* EquipStatusSummaryElement::GetAvailableFunctions()
{
    return m_availableFunctions.Get();
}

HRESULT EquipStatusSummaryElement::SetAvailableFunctions(const char* value)
{
    return m_availableFunctions.Set(value);
}

const char* EquipStatusSummaryElement::GetEnabledFunctions()
{
    return m_enabledFunctions.Get();
}

// No check is made that the enabled functions also appear among the available ones, so the order
// of the two setter calls does not matter.
HRESULT EquipStatusSummaryElement::SetEnabledFunctions(const char* value)
{
    return m_enabledFunctions.Set(value);
}

const char* EquipStatusSummaryElement::GetUser()
{
    return m_user.Get();
}

HRESULT EquipStatusSummaryElement::SetUser(const char* value)
{
    return m_user.Set(value);
}

// Returned as text. A caller that needs the single bits has to decode them itself.
const char* EquipStatusSummaryElement::GetCustomizedBits()
{
    return m_customizedBits.Get();
}

HRESULT EquipStatusSummaryElement::SetCustomizedBits(const char* value)
{
    return m_customizedBits.Set(value);
}

} // namespace Trellick::SDK
