/*
 * Declares the class that places a clip within a shot. The three links share one interface, so the
 * role of a linked clip lies in the slot that holds it and not in the object.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IRelationElement.h"

namespace Trellick::SDK {

// Where a clip stands in its shot and which clips surround it.
class RelationElement : public DataElementImpl<IRelationElement, IID_IRelationElement>
{
public:
    explicit RelationElement(IDataElement* pParent);
    ~RelationElement() override;

    long long GetOffsetInShot() override;
    HRESULT SetOffsetInShot(long long value) override;
    const char* GetGlobalShotID() override;
    HRESULT SetGlobalShotID(const char* value) override;
    IConnectionElement* GetTop() override;
    HRESULT CreateTop(IConnectionElement** ppOut) override;
    HRESULT DeleteTop() override;
    IConnectionElement* GetPrevious() override;
    HRESULT CreatePrevious(IConnectionElement** ppOut) override;
    HRESULT DeletePrevious() override;
    IConnectionElement* GetNext() override;
    HRESULT CreateNext(IConnectionElement** ppOut) override;
    HRESULT DeleteNext() override;

private:
    // Zero until set, which reads the same as a clip that was explicitly given offset 0.
    long long m_offsetInShot = 0;
    TextValue m_globalShotID;
    // The three slots are independent, so a relation can have a next clip without a previous one.
    // The destructor deletes them in this order, and a further child field needs a matching call
    // there.
    ChildElement<IConnectionElement> m_top;
    ChildElement<IConnectionElement> m_previous;
    ChildElement<IConnectionElement> m_next;
};

} // namespace Trellick::SDK
