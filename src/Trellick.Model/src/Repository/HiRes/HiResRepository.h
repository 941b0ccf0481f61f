#pragma once

#include "Repository/Base/Repository.h"
#include "Trellick/Model/Repository/IHiResRepository.h"

namespace Trellick::Model::Repository {

// Creates the tables for hi-res media, shots, metadata and clips; offers no data operations.
class HiResRepository : public Repository, public IHiResRepository
{
public:
    HiResRepository();

    DECLARE_REPOSITORY

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT CreateTable(appfw::db::IDatabase* pDatabase);

protected:
    HRESULT OnOpen(appfw::db::IDatabase* pDatabase) override;
    HRESULT OnClose() override;
    IRepositoryData* OnCreateRepositoryData(RepositoryDataType type) override;
};

} // namespace Trellick::Model::Repository
