/*
 * Declares a repository whose work is done by its hooks: OnOpen creates the tables, and
 * OnCreateRepositoryData supplies the matching record object.
 */
#pragma once

#include "Repository/Base/Repository.h"
#include "Trellick/Model/Repository/IDownloaderRepository.h"

namespace Trellick::Model::Repository {

// Creates the tables for download entries; offers no data operations.
class DownloaderRepository : public Repository, public IDownloaderRepository
{
public:
    DownloaderRepository();

    DECLARE_REPOSITORY

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT GetAllData(IRepositoryDataList** ppOut) override;
    HRESULT GetMedias(const char* name, IRepositoryDataList** ppOut) override;
    // A literal 0 fits both this overload and the one taking a name, so pass a typed id such as
    // 0LL.
    HRESULT GetMedias(long long id, IRepositoryDataList** ppOut) override;
    HRESULT GetMedia(const char* first, const char* second, const char* third, IRepositoryData** ppOut) override;
    HRESULT GetMedia(const char* name, IRepositoryData** ppOut) override;
    HRESULT SetMedia(IRepositoryData* pData) override;
    HRESULT UpdateMedia(long long id, IRepositoryData* pData) override;
    HRESULT DeleteMedia(long long id) override;
    HRESULT DeleteAllData() override;

    // Can be repeated on the same database, since existing tables are left as they are. The
    // database must not be null.
    HRESULT CreateTable(appfw::db::IDatabase* pDatabase);

protected:
    HRESULT OnOpen(appfw::db::IDatabase* pDatabase) override;
    HRESULT OnClose() override;
    IRepositoryData* OnCreateRepositoryData(RepositoryDataType type) override;
};

} // namespace Trellick::Model::Repository
