/*
 * Declares the element for a single note item, holding its name and value as two separate texts,
 * so that setting one leaves the other as it was.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IUserNoteItemElement.h"

namespace Trellick::SDK {

// One name and value of a vCard's note.
class UserNoteItemElement : public DataElementImpl<IUserNoteItemElement, IID_IUserNoteItemElement>
{
public:
    explicit UserNoteItemElement(IDataElement* pParent);

    const char* GetName() override;
    HRESULT SetName(const char* value) override;
    const char* GetValue() override;
    HRESULT SetValue(const char* value) override;

private:
    TextValue m_name;
    TextValue m_value;
};

} // namespace Trellick::SDK
