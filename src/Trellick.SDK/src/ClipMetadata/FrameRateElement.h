#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IFrameRateElement.h"

namespace Trellick::SDK {

// The frame rate of a clip's video and whether it drops frames.
class FrameRateElement : public DataElementImpl<IFrameRateElement, IID_IFrameRateElement>
{
public:
    explicit FrameRateElement(IDataElement* pParent);

    const char* GetFrameRate() override;
    HRESULT SetFrameRate(const char* value) override;
    bool GetDropFrameFlag() override;
    HRESULT SetDropFrameFlag(bool value) override;

private:
    TextValue m_frameRate;
    bool m_dropFrameFlag = false;
};

} // namespace Trellick::SDK
