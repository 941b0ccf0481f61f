/*
 * Keeps a frame rate as text beside a separate drop-frame bool, with neither derived from the
 * other.
 */
#include "ClipMetadata/FrameRateElement.h"

namespace Trellick::SDK {

FrameRateElement::FrameRateElement(IDataElement* pParent)
    : DataElementImpl("FrameRateElement", DataElementType::FrameRate, pParent)
{
}

const char* FrameRateElement::GetFrameRate()
{
    return m_frameRate.Get();
}

HRESULT FrameRateElement::SetFrameRate(const char* value)
{
    return m_frameRate.Set(value);
}

bool FrameRateElement::GetDropFrameFlag()
{
    return m_dropFrameFlag;
}

// Only stores the bool, so it cannot fail, and it leaves the frame rate text as it is.
HRESULT FrameRateElement::SetDropFrameFlag(bool value)
{
    m_dropFrameFlag = value;
    return S_OK;
}

} // namespace Trellick::SDK
