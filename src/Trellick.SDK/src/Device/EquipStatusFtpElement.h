/*
 * Declares an element that holds texts only, and no child elements.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEquipStatusFtpElement.h"

namespace Trellick::SDK {

// A camcorder's FTP transfer state.
class EquipStatusFtpElement : public DataElementImpl<IEquipStatusFtpElement, IID_IEquipStatusFtpElement>
{
public:
    explicit EquipStatusFtpElement(IDataElement* pParent);

    const char* GetProtocol() override;
    HRESULT SetProtocol(const char* value) override;
    const char* GetContentNotification() override;
    HRESULT SetContentNotification(const char* value) override;
    const char* GetRemainedProxy() override;
    HRESULT SetRemainedProxy(const char* value) override;
    const char* GetRemainedPlayList() override;
    HRESULT SetRemainedPlayList(const char* value) override;

private:
    TextValue m_protocol;
    TextValue m_contentNotification;
    // The two remained values are texts and not numbers, matching the record strings they are
    // filled from; code that wants to count with them has to convert them first.
    TextValue m_remainedProxy;
    TextValue m_remainedPlayList;
};

} // namespace Trellick::SDK
