/*
 * Stores the values of a thumbnail behind IThumbnailElement. The format text is handed to a
 * TextValue and its answer returned, while offset, width and height are assigned as given, with no
 * range check, and their setters answer S_OK.
 */
#include "ClipMetadata/ThumbnailElement.h"

namespace Trellick::SDK {

ThumbnailElement::ThumbnailElement(IDataElement* pParent)
    : DataElementImpl("ThumbnailElement", DataElementType::Thumbnail, pParent)
{
}

long long ThumbnailElement::GetFrameOffset()
{
    return m_frameOffset;
}

HRESULT ThumbnailElement::SetFrameOffset(long long value)
{
    m_frameOffset = value;
    return S_OK;
}

const char* ThumbnailElement::GetThumbnailFormat()
{
    return m_thumbnailFormat.Get();
}

HRESULT ThumbnailElement::SetThumbnailFormat(const char* value)
{
    return m_thumbnailFormat.Set(value);
}

int ThumbnailElement::GetWidth()
{
    return m_width;
}

HRESULT ThumbnailElement::SetWidth(int value)
{
    m_width = value;
    return S_OK;
}

int ThumbnailElement::GetHeight()
{
    return m_height;
}

HRESULT ThumbnailElement::SetHeight(int value)
{
    m_height = value;
    return S_OK;
}

} // namespace Trellick::SDK
