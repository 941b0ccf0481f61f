/*
 * Declares the element that groups an entry's clip data, from simple flags and names to child
 * elements for access, shooting, scenario, news and memos. Signatures and slots use interfaces
 * only, so code that includes this does not need the concrete child classes.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntryContentClipMetadataElement.h"

namespace Trellick::SDK {

// The clip metadata block of a metadata entry.
class EntryContentClipMetadataElement
    : public DataElementImpl<IEntryContentClipMetadataElement, IID_IEntryContentClipMetadataElement>
{
public:
    explicit EntryContentClipMetadataElement(IDataElement* pParent);

    bool GetConfirm() override;
    HRESULT SetConfirm(bool value) override;
    bool GetImmediate() override;
    HRESULT SetImmediate(bool value) override;
    const char* GetMetaName() override;
    HRESULT SetMetaName(const char* value) override;
    const char* GetUserClipName() override;
    HRESULT SetUserClipName(const char* value) override;
    IClipMetaAccessElement* GetAccess() override;
    HRESULT CreateAccess(IClipMetaAccessElement** ppOut) override;
    HRESULT DeleteAccess() override;
    IClipMetaShootElement* GetShoot() override;
    HRESULT CreateShoot(IClipMetaShootElement** ppOut) override;
    HRESULT DeleteShoot() override;
    IClipMetaScenarioElement* GetScenario() override;
    HRESULT CreateScenario(IClipMetaScenarioElement** ppOut) override;
    HRESULT DeleteScenario() override;
    IClipMetaNewsElement* GetNews() override;
    HRESULT CreateNews(IClipMetaNewsElement** ppOut) override;
    HRESULT DeleteNews() override;
    IClipMetaMemoListElement* GetMemoList() override;
    HRESULT CreateMemoList(IClipMetaMemoListElement** ppOut) override;
    HRESULT DeleteMemoList() override;

private:
    // Both flags start as false, so an element whose flag setters were never called reads the same
    // as one set to false.
    bool m_confirm = false;
    bool m_immediate = false;
    TextValue m_metaName;
    TextValue m_userClipName;
    // One slot for each kind of child, so there is at most one of each, and deleting one leaves
    // the other slots untouched.
    ChildElement<IClipMetaAccessElement> m_access;
    ChildElement<IClipMetaShootElement> m_shoot;
    ChildElement<IClipMetaScenarioElement> m_scenario;
    ChildElement<IClipMetaNewsElement> m_news;
    ChildElement<IClipMetaMemoListElement> m_memoList;
};

} // namespace Trellick::SDK
