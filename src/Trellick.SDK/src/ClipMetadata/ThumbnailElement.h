/*
 * Declares an element of one text and three numbers, without children.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IThumbnailElement.h"

namespace Trellick::SDK {

// The thumbnail picture of a clip.
class ThumbnailElement : public DataElementImpl<IThumbnailElement, IID_IThumbnailElement>
{
public:
    explicit ThumbnailElement(IDataElement* pParent);

    long long GetFrameOffset() override;
    HRESULT SetFrameOffset(long long value) override;
    const char* GetThumbnailFormat() override;
    HRESULT SetThumbnailFormat(const char* value) override;
    int GetWidth() override;
    HRESULT SetWidth(int value) override;
    int GetHeight() override;
    HRESULT SetHeight(int value) override;

private:
    // A long long, unlike the int sizes below; code that copies the offset must keep that width.
    // It starts at 0, which also is a valid value to set.
    long long m_frameOffset = 0;
    TextValue m_thumbnailFormat;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Trellick::SDK
