/*
 * Declares the contract for reading and changing download entries by text or by numeric id, on top
 * of what IRepository offers. Lists and single records come back through out pointers, which
 * leaves the return value free for the HRESULT.
 */
#pragma once

#include "Trellick/Model/Repository/IRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"

namespace Trellick::Model::Repository {

inline constexpr GUID CLSID_DownloaderRepository = {0x9838D160, 0x1D6D, 0x48A8, {0xA4, 0xC9, 0x05, 0x32, 0x7B, 0x12, 0xCA, 0x25}};
inline constexpr GUID IID_IDownloaderRepository = {0x5D085956, 0x18FB, 0x4BAF, {0x84, 0xB6, 0x76, 0x43, 0x4A, 0x58, 0xD8, 0x6D}};

// A repository that creates the tables for download entries.
struct IDownloaderRepository : public IRepository
{
    // Not implemented: each answers E_NOTIMPL.
    virtual HRESULT GetAllData(IRepositoryDataList** ppOut) = 0;
    virtual HRESULT GetMedias(const char* name, IRepositoryDataList** ppOut) = 0;
    // A literal 0 as the first argument converts equally well to this overload and to the text
    // one, so the call is ambiguous; 0LL selects this one.
    virtual HRESULT GetMedias(long long id, IRepositoryDataList** ppOut) = 0;
    virtual HRESULT GetMedia(const char* first, const char* second, const char* third, IRepositoryData** ppOut) = 0;
    virtual HRESULT GetMedia(const char* name, IRepositoryData** ppOut) = 0;
    virtual HRESULT SetMedia(IRepositoryData* pData) = 0;
    virtual HRESULT UpdateMedia(long long id, IRepositoryData* pData) = 0;
    virtual HRESULT DeleteMedia(long long id) = 0;
    virtual HRESULT DeleteAllData() = 0;
};

} // namespace Trellick::Model::Repository
