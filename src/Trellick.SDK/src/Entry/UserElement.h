/*
 * Declares the element that holds a person's name and URI as two independent texts behind
 * IUserElement.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK {

// An Atom person: the author of an entry.
class UserElement : public DataElementImpl<IUserElement, IID_IUserElement>
{
public:
    explicit UserElement(IDataElement* pParent);

    const char* GetName() override;
    HRESULT SetName(const char* value) override;
    const char* GetURI() override;
    HRESULT SetURI(const char* value) override;

private:
    // Both texts are members by value, so they live as long as the element.
    TextValue m_name;
    TextValue m_uri;
};

} // namespace Trellick::SDK
