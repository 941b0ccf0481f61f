/*
 * Declares the holder of a clip's file entries, with a separate optional child for each kind of
 * file. All slots share one element class, so only the slot an entry sits in tells which kind of
 * file it stands for.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IClipFilesElement.h"

namespace Trellick::SDK {

// The files of one clip, one slot per kind of file.
class ClipFilesElement : public DataElementImpl<IClipFilesElement, IID_IClipFilesElement>
{
public:
    // Starts with all slots empty; the parent pointer is stored without a reference.
    explicit ClipFilesElement(IDataElement* pParent);
    ~ClipFilesElement() override;

    IFileEntryElement* GetJpgIcon() override;
    // A null ppOut is allowed and just fills the slot. Otherwise the caller gets a reference that
    // it must release.
    HRESULT CreateJpgIcon(IFileEntryElement** ppOut) override;
    HRESULT DeleteJpgIcon() override;
    // Independent of the JPG icon: either one can exist without the other.
    IFileEntryElement* GetIcon() override;
    HRESULT CreateIcon(IFileEntryElement** ppOut) override;
    HRESULT DeleteIcon() override;
    IFileEntryElement* GetBin() override;
    HRESULT CreateBin(IFileEntryElement** ppOut) override;
    HRESULT DeleteBin() override;
    IFileEntryElement* GetPreview() override;
    HRESULT CreatePreview(IFileEntryElement** ppOut) override;
    HRESULT DeletePreview() override;
    IFileEntryElement* GetProxy() override;
    HRESULT CreateProxy(IFileEntryElement** ppOut) override;
    HRESULT DeleteProxy() override;
    IFileEntryElement* GetClip() override;
    HRESULT CreateClip(IFileEntryElement** ppOut) override;
    HRESULT DeleteClip() override;
    IFileEntryElement* GetVideo() override;
    HRESULT CreateVideo(IFileEntryElement** ppOut) override;
    HRESULT DeleteVideo() override;

private:
    // The destructor empties the slots in this declaration order by naming each one, so a new slot
    // needs its own line there to keep to that order.
    ChildElement<IFileEntryElement> m_jpgIcon;
    ChildElement<IFileEntryElement> m_icon;
    ChildElement<IFileEntryElement> m_bin;
    ChildElement<IFileEntryElement> m_preview;
    ChildElement<IFileEntryElement> m_proxy;
    ChildElement<IFileEntryElement> m_clip;
    ChildElement<IFileEntryElement> m_video;
};

} // namespace Trellick::SDK
