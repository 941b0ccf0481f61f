/*
 * Stores a codec and its three attributes as text in one element of the metadata tree; each setter
 * hands its argument to one TextValue and returns that call's HRESULT, and the matching getter
 * reads the same TextValue.
 */
#include "ClipMetadata/CodecElement.h"

namespace Trellick::SDK {

CodecElement::CodecElement(IDataElement* pParent)
    : DataElementImpl("CodecElement", DataElementType::Codec, pParent)
{
}

const char* CodecElement::GetCodec()
{
    return m_codec.Get();
}

HRESULT CodecElement::SetCodec(const char* value)
{
    return m_codec.Set(value);
}

const char* CodecElement::GetAttrConsumerDVFlag()
{
    return m_attrConsumerDVFlag.Get();
}

HRESULT CodecElement::SetAttrConsumerDVFlag(const char* value)
{
    return m_attrConsumerDVFlag.Set(value);
}

const char* CodecElement::GetAttrClass()
{
    return m_attrClass.Get();
}

HRESULT CodecElement::SetAttrClass(const char* value)
{
    return m_attrClass.Set(value);
}

const char* CodecElement::GetAttrBitRate()
{
    return m_attrBitRate.Get();
}

// The bit rate is not parsed here, so a caller that needs a number has to convert the text itself.
HRESULT CodecElement::SetAttrBitRate(const char* value)
{
    return m_attrBitRate.Set(value);
}

} // namespace Trellick::SDK
