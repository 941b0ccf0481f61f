#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/RepositoryResult.h"
#include "Trellick/Model/Repository/RepositoryType.h"

namespace appfw::db {
struct IDatabase;
}

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IRepository = {0x481A3D27, 0xEDA0, 0x462C, {0x86, 0xBB, 0x28, 0x24, 0xBC, 0xB6, 0xED, 0xF0}};

// A store of one kind of application data in a database that its owner hands over.
struct IRepository : public IUnknown
{
    virtual RepositoryType GetRepositoryType() = 0;
    virtual HRESULT CreateRepositoryData(RepositoryDataType type, IRepositoryData** ppOut) = 0;
    virtual HRESULT CreateRepositoryData(RepositoryDataType type, const GUID& iid, void** ppOut) = 0;
    virtual void SetDatabase(appfw::db::IDatabase* pDatabase) = 0;
    virtual HRESULT Open(const char* host, const char* databaseName, const char* user, const char* password) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT BeginTransaction() = 0;
    virtual HRESULT CommitTransaction() = 0;
    virtual HRESULT RollbackTransaction() = 0;
    // S_OK while a transaction begun here is open, else MODEL_E_INVALID_STATE.
    virtual HRESULT IsBeginTransaction() = 0;
};

} // namespace Trellick::Model::Repository
