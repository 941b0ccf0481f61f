/*
 * Stores a byte offset and a size as plain integers, with setters that take the value as given and
 * always return S_OK.
 */
#include "ClipMetadata/IndexElement.h"

namespace Trellick::SDK {

IndexElement::IndexElement(IDataElement* pParent)
    : DataElementImpl("IndexElement", DataElementType::Index, pParent)
{
}

long long IndexElement::GetStartByteOffset()
{
    return m_startByteOffset;
}

HRESULT IndexElement::SetStartByteOffset(long long value)
{
    m_startByteOffset = value;
    return S_OK;
}

long long IndexElement::GetDataSize()
{
    return m_dataSize;
}

// Leaves the start offset alone, so a caller describing a different stretch of the file sets both
// values.
HRESULT IndexElement::SetDataSize(long long value)
{
    m_dataSize = value;
    return S_OK;
}

} // namespace Trellick::SDK
