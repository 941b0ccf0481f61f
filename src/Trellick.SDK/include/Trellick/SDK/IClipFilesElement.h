/*
 * Declares a clip's set of files as seven named slots, all of the type IFileEntryElement and all
 * with the same three methods to get, create and delete the entry. Code that handles one kind of
 * file can therefore handle the others in the same way.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IFileEntryElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipFilesElement = {0x99301C7E, 0x3C8E, 0x4789, {0x82, 0xCE, 0x37, 0x20, 0xE3, 0xD8, 0x37, 0xED}};

// The files of one clip, one slot per kind of file.
struct IClipFilesElement : public IDataElement
{
    virtual IFileEntryElement* GetJpgIcon() = 0;
    virtual HRESULT CreateJpgIcon(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteJpgIcon() = 0;
    // This slot is separate from the JPG icon's above, with its own Create and Delete.
    virtual IFileEntryElement* GetIcon() = 0;
    virtual HRESULT CreateIcon(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteIcon() = 0;
    virtual IFileEntryElement* GetBin() = 0;
    virtual HRESULT CreateBin(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteBin() = 0;
    virtual IFileEntryElement* GetPreview() = 0;
    virtual HRESULT CreatePreview(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeletePreview() = 0;
    virtual IFileEntryElement* GetProxy() = 0;
    virtual HRESULT CreateProxy(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteProxy() = 0;
    // Gives a file entry, not the metadata tree that the method of the same name returns on
    // IClipContentElement.
    virtual IFileEntryElement* GetClip() = 0;
    virtual HRESULT CreateClip(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteClip() = 0;
    virtual IFileEntryElement* GetVideo() = 0;
    virtual HRESULT CreateVideo(IFileEntryElement** ppOut) = 0;
    virtual HRESULT DeleteVideo() = 0;
};

} // namespace Trellick::SDK
