/*
 * Keeps the children in a vector of counted references and gets new ones from the derived class's
 * OnCreateElement. Inserting, removing a child that was found, and clearing the list all reset the
 * validity flag, which stops running enumerators until it is set again. A removed child leaves the
 * vector before the list's reference to it is dropped.
 */
#include "Element/DataElementList.h"

#include <cstring>

#include "Element/DataElementEnumerator.h"

namespace Trellick::SDK {

DataElementList::DataElementList(const char* className, DataElementType type, IDataElement* pParent)
    : DataElementImpl(className, type, pParent)
{
}

DataElementList::~DataElementList()
{
    RemoveAllElements();
}

int DataElementList::GetElementCount()
{
    return static_cast<int>(m_children.size());
}

// The pointer is lent without a reference, so a caller that keeps it must add one, as the
// enumerator's Next does.
IDataElement* DataElementList::GetElement(int index)
{
    if (index < 0 || index >= GetElementCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].Get();
}

HRESULT DataElementList::InsertElement(int index, IDataElement** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = nullptr;
    DataElement* pNew = OnCreateElement();
    // The new element starts with a count of zero. This reference frees it if FinalConstruct
    // fails, with the list untouched; on success Detach passes it to the caller, beside the one
    // the vector holds.
    ComPtr<IDataElement> child(pNew->AsElement());
    const HRESULT hr = pNew->FinalConstruct();
    if (FAILED(hr))
        return hr;
    // With three children, index 1 inserts before the second one, while 3 or -1 appends.
    if (index >= 0 && index < GetElementCount())
        m_children.insert(m_children.begin() + index, child);
    else
        m_children.push_back(child);
    m_enumerationValid = false;
    *ppOut = child.Detach();
    return S_OK;
}

HRESULT DataElementList::InsertElement(int index, const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    ComPtr<IDataElement> child;
    const HRESULT hr = InsertElement(index, &child);
    if (FAILED(hr))
        return hr;
    child->QueryInterface(iid, ppOut);
    return S_OK;
}

HRESULT DataElementList::RemoveElement(IDataElement* pElement)
{
    if (pElement == nullptr)
        return E_POINTER;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        if (Unknown::IsEqualObject(m_children[i].Get(), pElement))
        {
            Erase(i);
            return S_OK;
        }
    }
    return S_FALSE;
}

// Only the first child with exactly this name goes, case included; later ones of the same name
// stay.
HRESULT DataElementList::RemoveElement(const char* name)
{
    if (name == nullptr)
        return E_POINTER;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        if (std::strcmp(m_children[i]->GetElementName(), name) == 0)
        {
            Erase(i);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT DataElementList::RemoveElement(int index)
{
    if (index < 0 || index >= GetElementCount())
        return E_INVALIDARG;
    Erase(static_cast<size_t>(index));
    return S_OK;
}

void DataElementList::RemoveAllElements()
{
    // Taken out first, so that nothing a child's destruction does can meet a
    // half-emptied list.
    std::vector<ComPtr<IDataElement>> children;
    children.swap(m_children);
    m_enumerationValid = false;
    for (auto& child : children)
        child.Reset();
}

HRESULT DataElementList::EnumerateElements(IDataElementEnumerator** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    // The enumerator adds its own reference to this list. Setting the flag below also lets older
    // enumerators of the list go on from their old positions.
    auto* pEnumerator = new DataElementEnumerator(this);
    pEnumerator->NonDelegatingQueryInterface(IID_IDataElementEnumerator, reinterpret_cast<void**>(ppOut));
    m_enumerationValid = true;
    return S_OK;
}

void DataElementList::Erase(size_t position)
{
    // Holds the child until the function returns, so if this is the last reference, its
    // destruction runs after the vector is closed up and the flag cleared.
    ComPtr<IDataElement> removed = std::move(m_children[position]);
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(position));
    m_enumerationValid = false;
}

} // namespace Trellick::SDK
