/*
 * Declares an ordered container node whose children are reached by position or through an
 * enumerator.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementEnumerator.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDataElementList = {0x5E06AE64, 0x94AB, 0x4854, {0xB7, 0x6B, 0x5A, 0xDA, 0x4F, 0x85, 0x86, 0xD4}};

// An ordered list of elements of one class; the list makes its children itself.
struct IDataElementList : public IDataElement
{
    virtual int GetElementCount() = 0;
    virtual IDataElement* GetElement(int index) = 0;
    virtual HRESULT InsertElement(int index, IDataElement** ppOut) = 0;
    // Same insertion, with the new child returned as the interface that iid names.
    virtual HRESULT InsertElement(int index, const GUID& iid, void** ppOut) = 0;
    // RemoveElement(nullptr) does not compile, being ambiguous between the two pointer overloads,
    // while RemoveElement(0) picks the index one.
    virtual HRESULT RemoveElement(IDataElement* pElement) = 0;
    virtual HRESULT RemoveElement(const char* name) = 0;
    virtual HRESULT RemoveElement(int index) = 0;
    virtual void RemoveAllElements() = 0;
    virtual HRESULT EnumerateElements(IDataElementEnumerator** ppOut) = 0;
};

} // namespace Trellick::SDK
