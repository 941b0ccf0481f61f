/*
 * Manages seven independent slots, each empty or holding one FileEntryElement whose parent is this
 * object. Every slot has the same three operations, which forward to ChildElement: look at the
 * entry, make it if absent, and let it go. No slot affects another, so a clip may have any mix of
 * them filled.
 */
#include "Entry/ClipFilesElement.h"

#include "Entry/FileEntryElement.h"

namespace Trellick::SDK {

ClipFilesElement::ClipFilesElement(IDataElement* pParent)
    : DataElementImpl("ClipFilesElement", DataElementType::ClipFiles, pParent)
{
}

ClipFilesElement::~ClipFilesElement()
{
    // Children go in field order.
    m_jpgIcon.Delete();
    // The explicit calls set the order; left to the compiler, the members would go in reverse,
    // video first and JPG icon last.
    m_icon.Delete();
    m_bin.Delete();
    m_preview.Delete();
    m_proxy.Delete();
    m_clip.Delete();
    m_video.Delete();
}

// Lends the entry without adding a reference, or returns null while the slot is empty. A caller
// that needs it beyond a later DeleteJpgIcon must add its own.
IFileEntryElement* ClipFilesElement::GetJpgIcon()
{
    return m_jpgIcon.Get();
}

HRESULT ClipFilesElement::CreateJpgIcon(IFileEntryElement** ppOut)
{
    return m_jpgIcon.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeleteJpgIcon()
{
    return m_jpgIcon.Delete();
}

IFileEntryElement* ClipFilesElement::GetIcon()
{
    return m_icon.Get();
}

// Called twice, this returns S_OK and then S_FALSE, with the same entry both times and one more
// reference for the caller on each call.
HRESULT ClipFilesElement::CreateIcon(IFileEntryElement** ppOut)
{
    return m_icon.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeleteIcon()
{
    return m_icon.Delete();
}

IFileEntryElement* ClipFilesElement::GetBin()
{
    return m_bin.Get();
}

HRESULT ClipFilesElement::CreateBin(IFileEntryElement** ppOut)
{
    return m_bin.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

// Returns S_FALSE when the slot is already empty, which is a success code, so FAILED does not
// report it.
HRESULT ClipFilesElement::DeleteBin()
{
    return m_bin.Delete();
}

IFileEntryElement* ClipFilesElement::GetPreview()
{
    return m_preview.Get();
}

HRESULT ClipFilesElement::CreatePreview(IFileEntryElement** ppOut)
{
    return m_preview.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeletePreview()
{
    return m_preview.Delete();
}

IFileEntryElement* ClipFilesElement::GetProxy()
{
    return m_proxy.Get();
}

HRESULT ClipFilesElement::CreateProxy(IFileEntryElement** ppOut)
{
    return m_proxy.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeleteProxy()
{
    return m_proxy.Delete();
}

IFileEntryElement* ClipFilesElement::GetClip()
{
    return m_clip.Get();
}

// After DeleteClip this makes a new entry with blank fields; the earlier one is not brought back,
// even if a caller still holds it.
HRESULT ClipFilesElement::CreateClip(IFileEntryElement** ppOut)
{
    return m_clip.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeleteClip()
{
    return m_clip.Delete();
}

IFileEntryElement* ClipFilesElement::GetVideo()
{
    return m_video.Get();
}

HRESULT ClipFilesElement::CreateVideo(IFileEntryElement** ppOut)
{
    return m_video.Create<FileEntryElement>(AsElement(), ppOut, CreateRule::Entry);
}

HRESULT ClipFilesElement::DeleteVideo()
{
    return m_video.Delete();
}

} // namespace Trellick::SDK
