#pragma once

#include "Repository/Base/Repository.h"
#include "Trellick/Model/Repository/ISequenceRepository.h"

namespace Trellick::Model::Repository {

// Creates the tables for sequences with their video and audio tracks and items, and requests; offers no data operations.
class SequenceRepository : public Repository, public ISequenceRepository
{
public:
    SequenceRepository();

    DECLARE_REPOSITORY

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT CreateTable(appfw::db::IDatabase* pDatabase);

protected:
    HRESULT OnOpen(appfw::db::IDatabase* pDatabase) override;
    HRESULT OnClose() override;
    IRepositoryData* OnCreateRepositoryData(RepositoryDataType type) override;
};

} // namespace Trellick::Model::Repository
