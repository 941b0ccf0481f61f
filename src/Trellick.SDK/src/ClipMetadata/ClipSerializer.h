#pragma once

#include <string>

#include "Trellick/SDK/IClipSerializer.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

// The argument checks, file handling and buffer rules of a clip serializer;
// a concrete serializer supplies the document format.
class ClipSerializer : public Unknown, public IClipSerializer
{
public:
    explicit ClipSerializer(const char* className);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Serialize(IClipElement* pClip, const char* path) override;
    HRESULT Serialize(IClipElement* pClip, char* buffer, int size, int* pNeeded) override;
    HRESULT Deserialize(bool fromFile, const char* pathOrText, IClipElement** ppOut, IDataElement* pParent) override;

    // Leading white space and a sign, then the digits of base as far as they
    // go; defaultValue when no digit is read or the value leaves 64 bits.
    static long long IntParse64(const char* text, long long defaultValue, int base);
    // IntParse64 cut to its low 32 bits.
    static int IntParse(const char* text, int defaultValue, int base);
    // "true" or "false" in any case; defaultValue for anything else.
    static bool BoolParse(const char* text, bool defaultValue);

protected:
    virtual HRESULT OnSerialize(IClipElement* pClip, std::string& text) = 0;
    // Reads text into a new tree whose root has pParent as parent; on success
    // ppOut holds the root with one reference for the caller.
    virtual HRESULT OnDeserialize(const char* text, IClipElement** ppOut, IDataElement* pParent) = 0;
};

} // namespace Trellick::SDK
