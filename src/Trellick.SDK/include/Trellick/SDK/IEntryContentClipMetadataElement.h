/*
 * Declares the node that gathers a metadata entry's clip description: two flags, two names and
 * five child nodes for access, shoot, scenario, news and memos. The children follow one pattern,
 * in which a getter reads the child, a Create method returns a new one through ppOut and a Delete
 * method drops it.
 */
#pragma once

#include "Trellick/SDK/IClipMetaAccessElement.h"
#include "Trellick/SDK/IClipMetaMemoListElement.h"
#include "Trellick/SDK/IClipMetaNewsElement.h"
#include "Trellick/SDK/IClipMetaScenarioElement.h"
#include "Trellick/SDK/IClipMetaShootElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntryContentClipMetadataElement = {0x5C449A06, 0xA237, 0x4414, {0x8A, 0x37, 0x49, 0xF6, 0xCF, 0x0D, 0x83, 0x1C}};

// The clip metadata block of a metadata entry.
struct IEntryContentClipMetadataElement : public IDataElement
{
    // Confirm and Immediate are real bools here, unlike flags elsewhere in the element interfaces
    // that travel as texts, so they can be tested directly but cannot express "not given".
    virtual bool GetConfirm() = 0;
    virtual HRESULT SetConfirm(bool value) = 0;
    virtual bool GetImmediate() = 0;
    virtual HRESULT SetImmediate(bool value) = 0;
    virtual const char* GetMetaName() = 0;
    virtual HRESULT SetMetaName(const char* value) = 0;
    virtual const char* GetUserClipName() = 0;
    virtual HRESULT SetUserClipName(const char* value) = 0;
    virtual IClipMetaAccessElement* GetAccess() = 0;
    virtual HRESULT CreateAccess(IClipMetaAccessElement** ppOut) = 0;
    virtual HRESULT DeleteAccess() = 0;
    virtual IClipMetaShootElement* GetShoot() = 0;
    virtual HRESULT CreateShoot(IClipMetaShootElement** ppOut) = 0;
    virtual HRESULT DeleteShoot() = 0;
    virtual IClipMetaScenarioElement* GetScenario() = 0;
    virtual HRESULT CreateScenario(IClipMetaScenarioElement** ppOut) = 0;
    virtual HRESULT DeleteScenario() = 0;
    virtual IClipMetaNewsElement* GetNews() = 0;
    virtual HRESULT CreateNews(IClipMetaNewsElement** ppOut) = 0;
    virtual HRESULT DeleteNews() = 0;
    // The memos hang below a list node of their own, not directly below this block.
    virtual IClipMetaMemoListElement* GetMemoList() = 0;
    virtual HRESULT CreateMemoList(IClipMetaMemoListElement** ppOut) = 0;
    virtual HRESULT DeleteMemoList() = 0;
};

} // namespace Trellick::SDK
