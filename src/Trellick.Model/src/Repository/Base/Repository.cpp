/*
 * Runs a repository's life around a counted database pointer: SetDatabase stores it, Open connects
 * and then lets the derived class prepare, and Close goes the other way. The transaction flag
 * changes only after the database has reported success, so a failed call leaves the previous state
 * in force.
 */
#include "Repository/Base/Repository.h"

#include "appfw/db/IDatabase.h"

namespace Trellick::Model::Repository {

Repository::Repository(const char* name, RepositoryType type) : Unknown(name, nullptr), m_type(type) {}

Repository::~Repository()
{
    // OnClose is not reached from here, because the derived part is already destroyed; a class
    // that relies on its OnClose needs Close called before the last Release.
    if (m_pDatabase != nullptr)
    {
        m_pDatabase->Close();
        m_pDatabase->Release();
    }
}

HRESULT Repository::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IRepository)
        return GetInterface(static_cast<IRepository*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

RepositoryType Repository::GetRepositoryType()
{
    return m_type;
}

HRESULT Repository::CreateRepositoryData(RepositoryDataType type, IRepositoryData** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    *ppOut = OnCreateRepositoryData(type);
    // The null has already been stored in *ppOut, so a caller gets no stale pointer for an unknown
    // kind.
    if (*ppOut == nullptr)
        return E_INVALIDARG;
    (*ppOut)->AddRef();
    return S_OK;
}

HRESULT Repository::CreateRepositoryData(RepositoryDataType type, const GUID& iid, void** ppOut)
{
    IRepositoryData* pData = nullptr;
    HRESULT hr = CreateRepositoryData(type, &pData);
    if (FAILED(hr))
        return hr;
    hr = pData->QueryInterface(iid, ppOut);
    // Drops the reference from the first step. After a successful query the caller's reference
    // remains; after a failed one the record is destroyed here.
    pData->Release();
    return hr;
}

void Repository::SetDatabase(appfw::db::IDatabase* pDatabase)
{
    // The new pointer is counted before the old one is released, so passing the database already
    // held cannot bring its count to zero in between.
    if (pDatabase != nullptr)
        pDatabase->AddRef();
    appfw::db::IDatabase* pPrevious = m_pDatabase;
    m_pDatabase = pDatabase;
    if (pPrevious != nullptr)
        pPrevious->Release();
}

HRESULT Repository::Open(const char* host, const char* databaseName, const char* user, const char* password)
{
    if (m_pDatabase == nullptr)
        return MODEL_E_INVALID_STATE;
    HRESULT hr = m_pDatabase->Open(host, databaseName, user, password);
    if (FAILED(hr))
        return hr;
    hr = OnOpen(m_pDatabase);
    if (FAILED(hr))
    {
        // A failed OnOpen must not leave a connected database behind an Open that reported
        // failure.
        m_pDatabase->Close();
        return hr;
    }
    return S_OK;
}

HRESULT Repository::Close()
{
    if (m_pDatabase == nullptr)
        return S_FALSE;
    // The hook runs while the database is still open, and its failure keeps it open.
    const HRESULT hr = OnClose();
    if (FAILED(hr))
        return hr;
    m_pDatabase->Close();
    return S_OK;
}

HRESULT Repository::BeginTransaction()
{
    if (m_pDatabase == nullptr)
        return MODEL_E_INVALID_STATE;
    const HRESULT hr = m_pDatabase->BeginTransaction();
    if (FAILED(hr))
        return hr;
    m_transactionOpen = true;
    return S_OK;
}

HRESULT Repository::CommitTransaction()
{
    if (m_pDatabase == nullptr || !m_transactionOpen)
        return MODEL_E_INVALID_STATE;
    const HRESULT hr = m_pDatabase->CommitTransaction();
    if (FAILED(hr))
        return hr;
    m_transactionOpen = false;
    return S_OK;
}

HRESULT Repository::RollbackTransaction()
{
    if (m_pDatabase == nullptr || !m_transactionOpen)
        return MODEL_E_INVALID_STATE;
    const HRESULT hr = m_pDatabase->RollbackTransaction();
    if (FAILED(hr))
        return hr;
    m_transactionOpen = false;
    return S_OK;
}

HRESULT Repository::IsBeginTransaction()
{
    if (m_pDatabase == nullptr || !m_transactionOpen)
        return MODEL_E_INVALID_STATE;
    return S_OK;
}

HRESULT Repository::OnOpen(appfw::db::IDatabase* /*pDatabase*/)
{
    return S_OK;
}

HRESULT Repository::OnClose()
{
    return S_OK;
}

IRepositoryData* Repository::OnCreateRepositoryData(RepositoryDataType /*type*/)
{
    return nullptr;
}

} // namespace Trellick::Model::Repository
