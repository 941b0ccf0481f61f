/*
 * Declares the summary as five independent text properties without child elements.
 * EquipStatusOnlineElement creates it through CreateSummary and exposes it by its interface, so
 * its callers do not depend on this class.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipStatusSummaryElement.h"

namespace Trellick::SDK {

// The summary of a camcorder's status: functions and user.
class EquipStatusSummaryElement : public DataElementImpl<IEquipStatusSummaryElement, IID_IEquipStatusSummaryElement>
{
public:
    explicit EquipStatusSummaryElement(IDataElement* pParent);

    const char* GetVersion() override;
    HRESULT SetVersion(const char* value) override;
    const char* GetAvailableFunctions() override;
    HRESULT SetAvailableFunctions(const char* value) override;
    const char* GetEnabledFunctions() override;
    HRESULT SetEnabledFunctions(const char* value) override;
    const char* GetUser() override;
    HRESULT SetUser(const char* value) override;
    const char* GetCustomizedBits() override;
    HRESULT SetCustomizedBits(const char* value) override;

private:
    // This version belongs to the summary alone. The streaming and equipment elements have version
    // fields of their own, and nothing here keeps them equal.
    TextValue m_version;
    TextValue m_availableFunctions;
    TextValue m_enabledFunctions;
    TextValue m_user;
    TextValue m_customizedBits;
};

} // namespace Trellick::SDK
