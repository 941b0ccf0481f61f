/*
 * Keeps one memo's number and texts and manages an optional voice child; the text calls go to
 * TextValue fields, while the voice calls go to a ChildElement slot that creates, hands out and
 * deletes the child.
 */
#include "ClipMetadata/MemoElement.h"

#include "ClipMetadata/VoiceElement.h"

namespace Trellick::SDK {

MemoElement::MemoElement(IDataElement* pParent)
    : DataElementImpl("MemoElement", DataElementType::Memo, pParent)
{
}

int MemoElement::GetMemoID()
{
    return m_memoID;
}

HRESULT MemoElement::SetMemoID(int value)
{
    m_memoID = value;
    return S_OK;
}

const char* MemoElement::GetOffset()
{
    return m_offset.Get();
}

HRESULT MemoElement::SetOffset(const char* value)
{
    return m_offset.Set(value);
}

const char* MemoElement::GetPerson()
{
    return m_person.Get();
}

HRESULT MemoElement::SetPerson(const char* value)
{
    return m_person.Set(value);
}

const char* MemoElement::GetText()
{
    return m_text.Get();
}

HRESULT MemoElement::SetText(const char* value)
{
    return m_text.Set(value);
}

IVoiceElement* MemoElement::GetVoice()
{
    return m_voice.Get();
}

// The concrete VoiceElement is needed only for this call, which is why its header is included in
// this source while the class declaration deals in IVoiceElement.
HRESULT MemoElement::CreateVoice(IVoiceElement** ppOut)
{
    return m_voice.Create<VoiceElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT MemoElement::DeleteVoice()
{
    return m_voice.Delete();
}

} // namespace Trellick::SDK
