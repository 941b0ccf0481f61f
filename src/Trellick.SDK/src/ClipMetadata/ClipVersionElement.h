#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipVersionElement.h"

namespace Trellick::SDK {

// The namespace of a clip-metadata document and the schema variant and version read from it.
class ClipVersionElement : public DataElementImpl<IClipVersionElement, IID_IClipVersionElement>
{
public:
    explicit ClipVersionElement(IDataElement* pParent);

    MetadataSpecType GetMetadataSpecType() override;
    HRESULT SetMetadataSpecType(MetadataSpecType value) override;
    const char* GetURN() override;
    HRESULT SetURN(const char* value) override;
    const char* GetVersion() override;
    HRESULT SetVersion(const char* value) override;

private:
    MetadataSpecType m_metadataSpecType = MetadataSpecType::NotRecognised;
    TextValue m_urn;
    TextValue m_version;
};

} // namespace Trellick::SDK
