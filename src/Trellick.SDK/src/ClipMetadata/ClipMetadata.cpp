/*
 * Implements the shared text storage of the metadata record, where a null pointer stands for an
 * absent value in both directions.
 */
#include "ClipMetadata/ClipMetadata.h"

#include <cstring>

namespace Trellick::SDK {

ClipMetadata::ClipMetadata() : Unknown("ClipMetadata", nullptr) {}

HRESULT ClipMetadata::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IClipMetadata)
        return GetInterface(static_cast<IClipMetadata*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ClipMetadata::SetSceneNumber(unsigned int number)
{
    m_sceneNumber = number;
    return S_OK;
}

HRESULT ClipMetadata::SetTakeNumber(unsigned int number)
{
    m_takeNumber = number;
    return S_OK;
}

const char* ClipMetadata::Get(const std::optional<std::string>& field)
{
    // The pointer leads into the field's own string, so it goes stale once that field is set again
    // or the record is destroyed.
    return field ? field->c_str() : nullptr;
}

HRESULT ClipMetadata::Set(std::optional<std::string>& field, const char* text, size_t limit)
{
    if (text == nullptr)
    {
        field.reset();
        return S_OK;
    }
    // The limit is inclusive, and a refused text leaves the previous value in place.
    if (std::strlen(text) > limit)
        return E_INVALIDARG;
    field = text;
    return S_OK;
}

} // namespace Trellick::SDK
