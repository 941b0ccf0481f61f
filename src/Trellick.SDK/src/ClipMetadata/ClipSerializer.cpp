/*
 * Provides the format-independent half of a clip serializer: it checks arguments, moves text to
 * and from files or caller buffers, and parses simple values. Both Serialize overloads obtain the
 * whole text from OnSerialize first and only then deliver it. Deserialize takes text directly or
 * loads it from a file, then passes it to OnDeserialize, which builds the tree. The static parse
 * functions keep no state and answer with the caller's default when a text cannot be read.
 */
#include "ClipMetadata/ClipSerializer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "Util/XmlBodyCheck.h"

namespace Trellick::SDK {

ClipSerializer::ClipSerializer(const char* className) : Unknown(className, nullptr) {}

HRESULT ClipSerializer::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IClipSerializer)
        return GetInterface(static_cast<IClipSerializer*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ClipSerializer::Serialize(IClipElement* pClip, const char* path)
{
    if (pClip == nullptr || path == nullptr)
        return E_POINTER;
    if (*path == '\0')
        return E_INVALIDARG;
    // The text is complete before the file is opened, since mode "w" empties an existing file and
    // a failed OnSerialize should not cost its contents.
    std::string text;
    const HRESULT hr = OnSerialize(pClip, text);
    if (FAILED(hr))
        return hr;
    std::FILE* pFile = std::fopen(path, "w");
    if (pFile == nullptr)
        return E_FAIL;
    const bool written = std::fwrite(text.data(), 1, text.size(), pFile) == text.size();
    // fclose flushes buffered data, so a full disk may show only here. It is called whether or not
    // the write succeeded, so the stream is closed in both cases.
    const bool closed = std::fclose(pFile) == 0;
    return written && closed ? S_OK : E_FAIL;
}

HRESULT ClipSerializer::Serialize(IClipElement* pClip, char* buffer, int size, int* pNeeded)
{
    if (pClip == nullptr)
        return E_POINTER;
    std::string text;
    const HRESULT hr = OnSerialize(pClip, text);
    if (FAILED(hr))
        return hr;
    const int length = static_cast<int>(text.size());
    // A null buffer asks for the length only, which does not count the terminator.
    if (buffer == nullptr)
    {
        if (pNeeded == nullptr)
            return E_POINTER;
        *pNeeded = length;
        return S_OK;
    }
    // A text of 10 bytes needs a size of at least 11. On refusal neither the buffer nor pNeeded is
    // touched.
    if (size < length + 1)
        return E_OUTOFMEMORY;
    // Zeroing the whole buffer also supplies the terminator after the copied text.
    std::fill(buffer, buffer + size, '\0');
    std::copy(text.begin(), text.end(), buffer);
    if (pNeeded != nullptr)
        *pNeeded = length;
    return S_OK;
}

HRESULT ClipSerializer::Deserialize(bool fromFile, const char* pathOrText, IClipElement** ppOut, IDataElement* pParent)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = nullptr;
    // The output is already null here, so the early returns below leave no stale pointer with the
    // caller.
    if (pathOrText == nullptr)
        return E_POINTER;
    if (*pathOrText == '\0')
        return E_INVALIDARG;
    if (!fromFile)
        return OnDeserialize(pathOrText, ppOut, pParent);

    std::string text;
    std::FILE* pFile = std::fopen(pathOrText, "rb");
    if (pFile == nullptr)
        return E_FAIL;
    char chunk[4096];
    size_t count = 0;
    // A file larger than any clip document is refused without reading it all.
    const size_t limit = Util::XmlBodyCheck::MaxBytes(Util::XmlBodyCheck::Kind::ClipDocument);
    // The size is tested before each read, so at most one chunk beyond the limit is held. With a
    // limit of 10000, full chunks would bring the text to 12288 bytes, and the loop would stop
    // there.
    while (text.size() <= limit && (count = std::fread(chunk, 1, sizeof(chunk), pFile)) > 0)
        text.append(chunk, count);
    // A path that opens but cannot be read (a directory, an I/O error) is a
    // failure, not an empty document.
    const bool readFailed = std::ferror(pFile) != 0 || text.size() > limit;
    // The error flag had to be read before this call, as the stream is unusable afterwards.
    std::fclose(pFile);
    if (readFailed)
        return E_FAIL;
    return OnDeserialize(text.c_str(), ppOut, pParent);
}

namespace {

// The number at the start of text; false when no digit is read or the value
// leaves the signed 64-bit range.
bool ReadInteger(const char* text, int base, long long& value)
{
    if (text == nullptr)
        return false;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a failed parse.
    errno = 0;
    value = std::strtoll(text, &pEnd, base);
    // Characters after the digits are accepted: "25p" in base 10 gives 25. The value may have been
    // changed even when the result is false.
    return pEnd != text && errno == 0;
}

} // namespace

long long ClipSerializer::IntParse64(const char* text, long long defaultValue, int base)
{
    long long value = 0;
    return ReadInteger(text, base, value) ? value : defaultValue;
}

int ClipSerializer::IntParse(const char* text, int defaultValue, int base)
{
    long long value = 0;
    if (!ReadInteger(text, base, value))
        return defaultValue;
    // Values beyond 32 bits are cut rather than refused: 4294967301 gives 5, and "FFFFFFFF" in
    // base 16 gives -1.
    return static_cast<int>(static_cast<uint32_t>(value));
}

bool ClipSerializer::BoolParse(const char* text, bool defaultValue)
{
    if (text == nullptr)
        return defaultValue;
    // The whole text must match, so "1" or "true" with a space around it gives the default.
    if (strcasecmp(text, "true") == 0)
        return true;
    if (strcasecmp(text, "false") == 0)
        return false;
    return defaultValue;
}

} // namespace Trellick::SDK
