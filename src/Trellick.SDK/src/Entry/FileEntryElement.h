/*
 * Declares the element that fills each slot of ClipFilesElement. It has no children of its own, so
 * it needs no destructor to order their release.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IFileEntryElement.h"

namespace Trellick::SDK {

// One file of a clip as the clip's file feed lists it.
class FileEntryElement : public DataElementImpl<IFileEntryElement, IID_IFileEntryElement>
{
public:
    explicit FileEntryElement(IDataElement* pParent);

    const char* GetTitle() override;
    HRESULT SetTitle(const char* value) override;
    const char* GetID() override;
    HRESULT SetID(const char* value) override;
    const char* GetContentType() override;
    HRESULT SetContentType(const char* value) override;
    // Handed out by value, unlike the texts, which are lent as pointers into the element.
    DateTimeOffset GetUpdated() override;
    HRESULT SetUpdated(const DateTimeOffset& value) override;
    const char* GetContentSrc() override;
    HRESULT SetContentSrc(const char* value) override;

private:
    TextValue m_title;
    TextValue m_id;
    TextValue m_contentType;
    DateTimeOffset m_updated;
    // Set apart from the content type: changing one leaves the other as it was.
    TextValue m_contentSrc;
};

} // namespace Trellick::SDK
