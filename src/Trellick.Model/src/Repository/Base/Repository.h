/*
 * Declares the shared base through which a concrete repository gets its connection handling, its
 * transaction state and its record creation. The owner calls SetDatabase first, since Open and the
 * transaction calls answer MODEL_E_INVALID_STATE without a database. The macro at the end serves
 * derived classes whose own interface brings in IRepository a second time: one override there
 * covers both bases, and its qualified call reaches the body in Repository instead of calling
 * itself.
 */
#pragma once

#include <atomic>

#include "Trellick/Model/Repository/IRepository.h"
#include "appfw/Unknown.h"

namespace Trellick::Model::Repository {

// Base of the repositories: the database that the owner hands over, opening and
// closing it, one explicit transaction and the record factory. A derived class
// creates its tables in OnOpen and makes its records in OnCreateRepositoryData.
class Repository : public Unknown, public IRepository
{
public:
    Repository(const char* name, RepositoryType type);
    // Closes and releases the database if one was set, whether or not Close was called before.
    ~Repository() override;

    // Answers IID_IRepository and leaves other identifiers to Unknown; a derived class tests its
    // own interface first and then delegates here.
    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    RepositoryType GetRepositoryType() override;
    HRESULT CreateRepositoryData(RepositoryDataType type, IRepositoryData** ppOut) override;
    // Creates the record through the overload above and then queries it for iid, so an interface
    // the record does not support fails with the error of QueryInterface.
    HRESULT CreateRepositoryData(RepositoryDataType type, const GUID& iid, void** ppOut) override;
    // Takes a reference of its own; null lets go of the database held. The previous database is
    // released but not closed.
    void SetDatabase(appfw::db::IDatabase* pDatabase) override;
    HRESULT Open(const char* host, const char* databaseName, const char* user, const char* password) override;
    // S_FALSE without a database, which still passes SUCCEEDED. The pointer is kept, so Open can
    // follow again without another SetDatabase.
    HRESULT Close() override;
    HRESULT BeginTransaction() override;
    HRESULT CommitTransaction() override;
    HRESULT RollbackTransaction() override;
    // Answers S_OK while a transaction is open and MODEL_E_INVALID_STATE otherwise, so test it
    // with SUCCEEDED and not as a bool.
    HRESULT IsBeginTransaction() override;

protected:
    // Called by Open once the database is connected; a failure code closes the database again and
    // becomes the result of Open.
    virtual HRESULT OnOpen(appfw::db::IDatabase* pDatabase);
    virtual HRESULT OnClose();
    // A new record of the kind with no reference counted yet, or null.
    virtual IRepositoryData* OnCreateRepositoryData(RepositoryDataType type);

    // The pointer is borrowed, without an added reference, and is null until SetDatabase has
    // supplied one.
    appfw::db::IDatabase* GetDatabase() const { return m_pDatabase; }

private:
    RepositoryType m_type;
    appfw::db::IDatabase* m_pDatabase = nullptr;
    // Set by a successful begin and cleared by a successful commit or rollback; after a failed
    // commit it stays set, so a rollback is still accepted.
    std::atomic<bool> m_transactionOpen{false};
};

} // namespace Trellick::Model::Repository

// The IRepository part of a derived repository interface answers as the base.
#define DECLARE_REPOSITORY                                                                                   \
    DECLARE_IUNKNOWN                                                                                       \
    RepositoryType GetRepositoryType() override { return Repository::GetRepositoryType(); }                \
    HRESULT CreateRepositoryData(RepositoryDataType type, IRepositoryData** ppOut) override                \
    {                                                                                                      \
        return Repository::CreateRepositoryData(type, ppOut);                                              \
    }                                                                                                      \
    HRESULT CreateRepositoryData(RepositoryDataType type, const GUID& iid, void** ppOut) override          \
    {                                                                                                      \
        return Repository::CreateRepositoryData(type, iid, ppOut);                                         \
    }                                                                                                      \
    void SetDatabase(appfw::db::IDatabase* pDatabase) override { Repository::SetDatabase(pDatabase); }     \
    HRESULT Open(const char* host, const char* databaseName, const char* user, const char* password) override \
    {                                                                                                      \
        return Repository::Open(host, databaseName, user, password);                                       \
    }                                                                                                      \
    HRESULT Close() override { return Repository::Close(); }                                               \
    HRESULT BeginTransaction() override { return Repository::BeginTransaction(); }                         \
    HRESULT CommitTransaction() override { return Repository::CommitTransaction(); }                       \
    HRESULT RollbackTransaction() override { return Repository::RollbackTransaction(); }                   \
    HRESULT IsBeginTransaction() override { return Repository::IsBeginTransaction(); }
