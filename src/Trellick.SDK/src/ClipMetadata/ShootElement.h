/*
 * Declares an element that mixes plain texts with one child, the location, which has its own get,
 * create and delete calls.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IShootElement.h"

namespace Trellick::SDK {

// Who shot a clip, when and where.
class ShootElement : public DataElementImpl<IShootElement, IID_IShootElement>
{
public:
    explicit ShootElement(IDataElement* pParent);

    const char* GetShooter() override;
    HRESULT SetShooter(const char* value) override;
    const char* GetStartDate() override;
    HRESULT SetStartDate(const char* value) override;
    const char* GetEndDate() override;
    HRESULT SetEndDate(const char* value) override;
    ILocationElement* GetLocation() override;
    HRESULT CreateLocation(ILocationElement** ppOut) override;
    HRESULT DeleteLocation() override;

private:
    TextValue m_shooter;
    // Both dates are kept as text: nothing in this class parses them or compares the start with
    // the end.
    TextValue m_startDate;
    TextValue m_endDate;
    ChildElement<ILocationElement> m_location;
};

} // namespace Trellick::SDK
