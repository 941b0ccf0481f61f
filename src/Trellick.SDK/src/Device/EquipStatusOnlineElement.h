/*
 * Declares the status node as one time value plus four child slots, each with a Get, Create and
 * Delete method. Signatures and slots use interface types, so the concrete child classes stay a
 * detail of the .cpp file. A further child needs a slot here, three methods, and matching
 * declarations in the interface, since override is refused without them.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IEquipStatusOnlineElement.h"

namespace Trellick::SDK {

// The status of a camcorder in its detailed description.
class EquipStatusOnlineElement : public DataElementImpl<IEquipStatusOnlineElement, IID_IEquipStatusOnlineElement>
{
public:
    explicit EquipStatusOnlineElement(IDataElement* pParent);

    DateTimeOffset GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    IEquipStatusSummaryElement* GetSummary() override;
    HRESULT CreateSummary(IEquipStatusSummaryElement** ppOut) override;
    HRESULT DeleteSummary() override;
    IEquipStatusPropertiesElement* GetProperties() override;
    HRESULT CreateProperties(IEquipStatusPropertiesElement** ppOut) override;
    HRESULT DeleteProperties() override;
    IEquipStatusStreamingElement* GetStreaming() override;
    HRESULT CreateStreaming(IEquipStatusStreamingElement** ppOut) override;
    HRESULT DeleteStreaming() override;
    IEquipStatusFtpElement* GetFtp() override;
    HRESULT CreateFtp(IEquipStatusFtpElement** ppOut) override;
    HRESULT DeleteFtp() override;

private:
    // Has no initializer here or in the constructor, so its value before the first SetUpdated is
    // whatever DateTimeOffset's default initialization gives.
    DateTimeOffset m_updated;
    // Members are destroyed before the base class part, so the four holders go while the element's
    // base still exists.
    ChildElement<IEquipStatusSummaryElement> m_summary;
    ChildElement<IEquipStatusPropertiesElement> m_properties;
    ChildElement<IEquipStatusStreamingElement> m_streaming;
    ChildElement<IEquipStatusFtpElement> m_ftp;
};

} // namespace Trellick::SDK
