/*
 * Declares the memo element that MemoElementList is typed on, combining plain values with one
 * child slot.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IMemoElement.h"

namespace Trellick::SDK {

// One memo of a clip's memo list, with an optional voice memo.
class MemoElement : public DataElementImpl<IMemoElement, IID_IMemoElement>
{
public:
    explicit MemoElement(IDataElement* pParent);

    int GetMemoID() override;
    HRESULT SetMemoID(int value) override;
    const char* GetOffset() override;
    HRESULT SetOffset(const char* value) override;
    const char* GetPerson() override;
    HRESULT SetPerson(const char* value) override;
    const char* GetText() override;
    HRESULT SetText(const char* value) override;
    IVoiceElement* GetVoice() override;
    HRESULT CreateVoice(IVoiceElement** ppOut) override;
    HRESULT DeleteVoice() override;

private:
    // Zero until SetMemoID is called. The setter does not look at other memos, so this class does
    // not keep the numbers distinct.
    int m_memoID = 0;
    TextValue m_offset;
    TextValue m_person;
    TextValue m_text;
    // The only child, so there is no teardown order to fix, and the class declares no destructor,
    // unlike MetadataElement and ProxyElement.
    ChildElement<IVoiceElement> m_voice;
};

} // namespace Trellick::SDK
