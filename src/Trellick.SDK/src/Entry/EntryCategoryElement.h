/*
 * Declares the category child that clip entries and shot entries make on request, a leaf element
 * with three independent texts.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntryCategoryElement.h"

namespace Trellick::SDK {

// The category of an Atom entry.
class EntryCategoryElement : public DataElementImpl<IEntryCategoryElement, IID_IEntryCategoryElement>
{
public:
    explicit EntryCategoryElement(IDataElement* pParent);

    const char* GetScheme() override;
    HRESULT SetScheme(const char* value) override;
    const char* GetTerm() override;
    HRESULT SetTerm(const char* value) override;
    const char* GetOptions() override;
    HRESULT SetOptions(const char* value) override;

private:
    // The texts start empty, so a getter called before its setter returns empty text, not null.
    TextValue m_scheme;
    TextValue m_term;
    TextValue m_options;
};

} // namespace Trellick::SDK
