/*
 * Implements the part of a database object that does not depend on the driver: public calls are
 * checked here, passed to the On... hooks, and the object's state changes only after a hook has
 * succeeded. Statements go through Retry, while opening, closing and transactions are tried once.
 * The open flag and the transaction count belong to the object as a whole, not to a thread.
 */
#include "db/Database.h"

#include <chrono>
#include <thread>

namespace appfw::db {

namespace {

constexpr int kAttempts = 10;
constexpr std::chrono::milliseconds kRetryPause(10);

} // namespace

Database::Database(const char* name, DatabaseType type)
    : Unknown(name, nullptr), m_type(type), m_open(false), m_transactionDepth(0)
{
}

HRESULT Database::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IDatabase)
        return GetInterface(static_cast<IDatabase*>(this), ppOut);
    if (iid == logging::IID_ISetLogManager)
        return GetInterface(static_cast<logging::ISetLogManager*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT Database::SetLogManager(logging::ILogManager* pManager)
{
    if (pManager == nullptr)
        return E_POINTER;
    m_pLogManager = pManager;
    return S_OK;
}

HRESULT Database::GetDatabaseType(DatabaseType* pType)
{
    if (pType == nullptr)
        return E_POINTER;
    *pType = m_type;
    return S_OK;
}

// On an open object the hook is not called and the arguments are ignored; S_FALSE tells the caller
// so. Changing to another database therefore takes a Close first.
HRESULT Database::Open(const char* host, const char* databaseName, const char* user, const char* password)
{
    if (m_open)
        return S_FALSE;
    const HRESULT hr = OnOpen(host, databaseName, user, password);
    if (FAILED(hr))
        return hr;
    m_open = true;
    return S_OK;
}

HRESULT Database::Close()
{
    if (!m_open)
        return S_FALSE;
    // When the hook fails the object still counts as open, so Close can be called again.
    const HRESULT hr = OnClose();
    if (FAILED(hr))
        return hr;
    m_open = false;
    return S_OK;
}

// Repeats on any failure code, whatever its cause, and returns the last one. The pauses block the
// calling thread: a statement that keeps failing costs 10 x 10 ms = 100 ms on top of its own run
// time.
template <class Attempt>
HRESULT Database::Retry(Attempt attempt)
{
    HRESULT hr = S_OK;
    for (int i = 0; i < kAttempts; ++i)
    {
        hr = attempt();
        if (SUCCEEDED(hr))
            return hr;
        std::this_thread::sleep_for(kRetryPause);
    }
    return hr;
}

HRESULT Database::CheckStatement(const char* sql, const BoundValue* values, int count) const
{
    if (sql == nullptr || *sql == '\0' || count < 0)
        return E_INVALIDARG;
    // Null values are accepted with a count of 0, which is how the calls without values arrive
    // here.
    if (count > 0 && values == nullptr)
        return E_POINTER;
    return m_open ? S_OK : AFW_E_NOT_OPEN;
}

HRESULT Database::ExecuteNonQuery(const char* sql, int* pAffected)
{
    return ExecuteNonQueryWithValues(sql, nullptr, 0, pAffected);
}

HRESULT Database::ExecuteQuery(const char* sql, IQueryResult** ppResult)
{
    return ExecuteQueryWithValues(sql, nullptr, 0, ppResult);
}

HRESULT Database::ExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count, int* pAffected)
{
    HRESULT hr = CheckStatement(sql, values, count);
    if (FAILED(hr))
        return hr;
    if (pAffected != nullptr)
        *pAffected = 0;
    int affected = 0;
    hr = Retry([&] {
        // Reset for each attempt, so that a count left by a failed one is not reported.
        affected = 0;
        return count == 0 ? OnExecuteNonQuery(sql, affected)
                          : OnExecuteNonQueryWithValues(sql, values, count, affected);
    });
    if (FAILED(hr))
        return hr;
    if (pAffected != nullptr)
        *pAffected = affected;
    return S_OK;
}

HRESULT Database::ExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                         IQueryResult** ppResult)
{
    // Checked ahead of ppResult so that a bad statement yields E_INVALIDARG even when ppResult is
    // null too.
    if (sql == nullptr || *sql == '\0' || count < 0)
        return E_INVALIDARG;
    if (ppResult == nullptr)
        return E_POINTER;
    HRESULT hr = CheckStatement(sql, values, count);
    if (FAILED(hr))
        return hr;
    IQueryResult* pResult = nullptr;
    hr = Retry([&] {
        pResult = nullptr;
        return count == 0 ? OnExecuteQuery(sql, &pResult) : OnExecuteQueryWithValues(sql, values, count, &pResult);
    });
    if (FAILED(hr))
        return hr;
    *ppResult = pResult;
    return S_OK;
}

HRESULT Database::BeginTransaction()
{
    if (!m_open)
        return AFW_E_NOT_OPEN;
    const HRESULT hr = OnBeginTransaction();
    if (FAILED(hr))
        return hr;
    ++m_transactionDepth;
    return S_OK;
}

// The hook is a pointer to a virtual member, so the call reaches the derived class's override. The
// count goes down only after the hook has succeeded: a failed commit leaves the transaction
// counted, and it can still be rolled back.
HRESULT Database::EndTransaction(HRESULT (Database::*hook)())
{
    if (m_transactionDepth.load() <= 0)
        return AFW_E_NOT_OPEN;
    const HRESULT hr = (this->*hook)();
    if (FAILED(hr))
        return hr;
    // Two threads ending the last transaction at once must not go below zero.
    int depth = m_transactionDepth.load();
    // When two threads both read 1, one exchange stores 0; the other fails, reloads depth as 0 and
    // leaves the loop without subtracting.
    while (depth > 0 && !m_transactionDepth.compare_exchange_weak(depth, depth - 1))
    {
    }
    return S_OK;
}

HRESULT Database::CommitTransaction()
{
    return EndTransaction(&Database::OnCommitTransaction);
}

HRESULT Database::RollbackTransaction()
{
    return EndTransaction(&Database::OnRollbackTransaction);
}

} // namespace appfw::db
