/*
 * Declares the element class behind ICodecElement, whose four values are independent text fields,
 * each with its own getter and setter.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/ICodecElement.h"

namespace Trellick::SDK {

// The codec of a video or audio essence with its attributes.
class CodecElement : public DataElementImpl<ICodecElement, IID_ICodecElement>
{
public:
    explicit CodecElement(IDataElement* pParent);

    const char* GetCodec() override;
    HRESULT SetCodec(const char* value) override;
    const char* GetAttrConsumerDVFlag() override;
    HRESULT SetAttrConsumerDVFlag(const char* value) override;
    const char* GetAttrClass() override;
    HRESULT SetAttrClass(const char* value) override;
    const char* GetAttrBitRate() override;
    HRESULT SetAttrBitRate(const char* value) override;

private:
    TextValue m_codec;
    // Unlike the bool drop-frame flag of FrameRateElement, this flag is text, so its spelling is
    // not reduced to true or false here.
    TextValue m_attrConsumerDVFlag;
    TextValue m_attrClass;
    TextValue m_attrBitRate;
};

} // namespace Trellick::SDK
