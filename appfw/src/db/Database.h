/*
 * Declares the base class that driver-specific databases derive from: callers use the IDatabase
 * methods, and a derived class supplies the protected hooks behind them. The hooks can rely on the
 * checks made before they are called, and they report failure by HRESULT alone.
 */
#pragma once

#include <atomic>

#include "appfw/Unknown.h"
#include "appfw/db/IDatabase.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

namespace appfw::db {

// Checks arguments and state, counts transactions and retries failed
// statements; the database work itself is done by the hooks. A query hook
// hands out its result with one reference, which goes to the caller.
class Database : public Unknown, public IDatabase, public logging::ISetLogManager
{
public:
    Database(const char* name, DatabaseType type);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT SetLogManager(logging::ILogManager* pManager) override;

    HRESULT GetDatabaseType(DatabaseType* pType) override;
    HRESULT Open(const char* host, const char* databaseName, const char* user, const char* password) override;
    HRESULT Close() override;
    HRESULT ExecuteNonQuery(const char* sql, int* pAffected) override;
    HRESULT ExecuteQuery(const char* sql, IQueryResult** ppResult) override;
    HRESULT BeginTransaction() override;
    HRESULT CommitTransaction() override;
    HRESULT RollbackTransaction() override;
    HRESULT ExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count, int* pAffected) override;
    HRESULT ExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                   IQueryResult** ppResult) override;

protected:
    // Called only while the object is not open; the strings are passed on unchecked and may be
    // null.
    virtual HRESULT OnOpen(const char* host, const char* databaseName, const char* user, const char* password) = 0;
    virtual HRESULT OnClose() = 0;
    // Used for statements without values. It may run several times for one call, with affected set
    // to 0 before each attempt.
    virtual HRESULT OnExecuteNonQuery(const char* sql, int& affected) = 0;
    // The pointer behind ppResult is null at the start of each attempt; a failing attempt must not
    // leave a reference there, since the next one overwrites it.
    virtual HRESULT OnExecuteQuery(const char* sql, IQueryResult** ppResult) = 0;
    virtual HRESULT OnBeginTransaction() = 0;
    virtual HRESULT OnCommitTransaction() = 0;
    // Like the commit hook, called only while at least one transaction is counted.
    virtual HRESULT OnRollbackTransaction() = 0;
    // values is null when count is 0.
    virtual HRESULT OnExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count,
                                                int& affected) = 0;
    virtual HRESULT OnExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                             IQueryResult** ppResult) = 0;

    // Null until SetLogManager has been called.
    logging::ILogManager* GetLogManager() const { return m_pLogManager.Get(); }

private:
    template <class Attempt>
    static HRESULT Retry(Attempt attempt);
    HRESULT CheckStatement(const char* sql, const BoundValue* values, int count) const;
    HRESULT EndTransaction(HRESULT (Database::*hook)());

    const DatabaseType m_type;
    std::atomic<bool> m_open;
    // Transactions begun on this object by all threads together and not yet ended.
    std::atomic<int> m_transactionDepth;
    ComPtr<logging::ILogManager> m_pLogManager;
};

} // namespace appfw::db
