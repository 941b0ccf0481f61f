/*
 * Declares the element that describes a stretch of a file by two integers, its start and its size.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IIndexElement.h"

namespace Trellick::SDK {

// Where an essence lies in the clip file.
class IndexElement : public DataElementImpl<IIndexElement, IID_IIndexElement>
{
public:
    explicit IndexElement(IDataElement* pParent);

    long long GetStartByteOffset() override;
    HRESULT SetStartByteOffset(long long value) override;
    long long GetDataSize() override;
    HRESULT SetDataSize(long long value) override;

private:
    // Zero until set, so an offset of 0 reads the same as one never set. A long long has at least
    // 64 bits, so an offset beyond 4 GB, such as 5000000000, fits.
    long long m_startByteOffset = 0;
    long long m_dataSize = 0;
};

} // namespace Trellick::SDK
