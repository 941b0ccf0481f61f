#include "ClipMetadata/ClipVersionElement.h"

#include <string>
#include <vector>

#include "util/String.h"

namespace Trellick::SDK {

namespace {

// The namespace that SetMetadataSpecType writes for each recognised variant.
const char* NamespaceOf(MetadataSpecType variant)
{
    switch (variant)
    {
    case MetadataSpecType::ClipMetadata:
        return "urn:schemas-Tessmark:Quor:ClipMetadata:v3.1";
    case MetadataSpecType::Dorvex:
        return "urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0";
    case MetadataSpecType::Silvane:
        return "urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0";
    default:
        return nullptr;
    }
}

} // namespace

ClipVersionElement::ClipVersionElement(IDataElement* pParent)
    : DataElementImpl("ClipVersionElement", DataElementType::ClipVersion, pParent)
{
}

MetadataSpecType ClipVersionElement::GetMetadataSpecType()
{
    return m_metadataSpecType;
}

HRESULT ClipVersionElement::SetMetadataSpecType(MetadataSpecType value)
{
    const char* urn = NamespaceOf(value);
    if (urn == nullptr)
        return E_INVALIDARG;
    return SetURN(urn);
}

const char* ClipVersionElement::GetURN()
{
    return m_urn.Get();
}

// The variant and version follow from the parts of the namespace between ":":
// five parts are the plain variant, six name the variant in the fifth part;
// the last part is the version.
HRESULT ClipVersionElement::SetURN(const char* value)
{
    if (value == nullptr)
        return E_POINTER;
    m_metadataSpecType = MetadataSpecType::NotRecognised;
    m_version.Set("");
    const std::vector<std::string> parts = util::String::split(value, ":");
    if (parts.size() == 5)
    {
        m_metadataSpecType = MetadataSpecType::ClipMetadata;
        m_version.Set(parts[4].c_str());
    }
    else if (parts.size() == 6 && (parts[4] == "Dorvex" || parts[4] == "Silvane"))
    {
        m_metadataSpecType = parts[4] == "Dorvex" ? MetadataSpecType::Dorvex : MetadataSpecType::Silvane;
        m_version.Set(parts[5].c_str());
    }
    return m_urn.Set(value);
}

const char* ClipVersionElement::GetVersion()
{
    return m_version.Get();
}

HRESULT ClipVersionElement::SetVersion(const char* value)
{
    return m_version.Set(value);
}

} // namespace Trellick::SDK
