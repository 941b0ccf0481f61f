#pragma once

#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IFileDownloadValidator = {0x5B0E7C41, 0x9D2A, 0x4F63, {0xB1, 0x57, 0x2E, 0x8C, 0x60, 0xD4, 0x1A, 0x93}};

// Optional interface of a file downloader, found through QueryInterface: the
// validator of the server's version of the file whose bytes the local file
// holds (its strong ETag, else its Last-Modified date). A resumed request
// carries it as If-Range, so that the server sends the rest of that version or,
// when the file has changed, the whole new one, which replaces the bytes on disk.
struct IFileDownloadValidator : public IUnknown
{
    // Before StartDownload with a start position above 0: the validator of the
    // bytes already in the file, as an earlier download left it (null or empty:
    // unknown, and the resume goes by the bytes on disk alone). S_FALSE while a
    // download runs, and nothing changes.
    virtual HRESULT SetValidator(const char* validator) = 0;
    // The validator of the bytes written to the file so far (empty: unknown), by
    // the getter convention: a null buffer asks for the length; a buffer too small
    // (one without room for the terminator) gives E_OUTOFMEMORY; otherwise the
    // text and its terminator are copied.
    virtual HRESULT GetValidator(char* buffer, int size, int* pLength) = 0;
};

} // namespace Trellick::SDK
