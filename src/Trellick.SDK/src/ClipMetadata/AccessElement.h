/*
 * Holds who made and who last changed a clip's metadata as four independent text fields.
 * ClipDocumentReader::ReadAccess fills them through the setters, in whatever order the XML gives
 * them.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IAccessElement.h"

namespace Trellick::SDK {

// Who created and last changed a clip's metadata, and when.
class AccessElement : public DataElementImpl<IAccessElement, IID_IAccessElement>
{
public:
    explicit AccessElement(IDataElement* pParent);

    const char* GetCreator() override;
    HRESULT SetCreator(const char* value) override;
    const char* GetCreationDate() override;
    HRESULT SetCreationDate(const char* value) override;
    const char* GetLastUpdatePerson() override;
    HRESULT SetLastUpdatePerson(const char* value) override;
    const char* GetLastUpdateDate() override;
    HRESULT SetLastUpdateDate(const char* value) override;

private:
    TextValue m_creator;
    // Text like the names, so a date goes back out in the form it was read.
    TextValue m_creationDate;
    TextValue m_lastUpdatePerson;
    TextValue m_lastUpdateDate;
};

} // namespace Trellick::SDK
