/*
 * Keeps the three texts of an entry's category, each passed through to its own TextValue without
 * being parsed or compared.
 */
#include "Entry/EntryCategoryElement.h"

namespace Trellick::SDK {

EntryCategoryElement::EntryCategoryElement(IDataElement* pParent)
    : DataElementImpl("EntryCategoryElement", DataElementType::EntryCategory, pParent)
{
}

const char* EntryCategoryElement::GetScheme()
{
    return m_scheme.Get();
}

HRESULT EntryCategoryElement::SetScheme(const char* value)
{
    // A null value is refused with E_POINTER and the old scheme stays, as with the other setters
    // here.
    return m_scheme.Set(value);
}

const char* EntryCategoryElement::GetTerm()
{
    return m_term.Get();
}

HRESULT EntryCategoryElement::SetTerm(const char* value)
{
    return m_term.Set(value);
}

const char* EntryCategoryElement::GetOptions()
{
    return m_options.Get();
}

HRESULT EntryCategoryElement::SetOptions(const char* value)
{
    return m_options.Set(value);
}

} // namespace Trellick::SDK
