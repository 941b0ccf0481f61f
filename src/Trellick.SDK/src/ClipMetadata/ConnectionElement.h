/*
 * Declares the one class that RelationElement creates for all three of its clip links, so a field
 * added here appears in each of them.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IConnectionElement.h"

namespace Trellick::SDK {

// A neighbouring clip of the same shot (top, previous or next).
class ConnectionElement : public DataElementImpl<IConnectionElement, IID_IConnectionElement>
{
public:
    explicit ConnectionElement(IDataElement* pParent);

    const char* GetSerialNo() override;
    HRESULT SetSerialNo(const char* value) override;
    const char* GetClipName() override;
    HRESULT SetClipName(const char* value) override;
    const char* GetGlobalClipID() override;
    HRESULT SetGlobalClipID(const char* value) override;

private:
    // The three identifiers are set by separate calls, and this class does not compare them with
    // one another.
    TextValue m_serialNo;
    TextValue m_clipName;
    TextValue m_globalClipID;
};

} // namespace Trellick::SDK
