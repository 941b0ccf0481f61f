/*
 * Splits a query result into a public interface that deals with raw pointers and a protected set
 * of pure hooks that deal with references. A backend derives from the class and implements the
 * hooks; it need not repeat the checks on column names, negative indexes or null outputs. Values
 * come in pairs of overloads, one by index and one by name.
 */
#pragma once

#include <string>

#include "appfw/Unknown.h"
#include "appfw/db/IDatabase.h"
#include "appfw/db/IQueryColumns.h"
#include "appfw/db/IQueryResult.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

namespace appfw::db {

// Checks arguments, zeroes outputs and applies the string getter convention;
// the hooks read the values. Keeps the database that produced the result
// alive for the result's whole life.
class QueryResult : public Unknown, public IQueryResult, public IQueryColumns, public logging::ISetLogManager
{
public:
    // Takes no log manager: GetLogManager has none to give until SetLogManager has succeeded.
    QueryResult(const char* name, IDatabase* pDatabase);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT SetLogManager(logging::ILogManager* pManager) override;

    HRESULT GetCount(int* pCount) override;
    HRESULT Next() override;
    HRESULT Previous() override;
    HRESULT First() override;
    HRESULT Last() override;
    HRESULT GetValue(int column, int* pValue) override;
    HRESULT GetValue(const char* name, int* pValue) override;
    HRESULT GetValue(int column, unsigned int* pValue) override;
    HRESULT GetValue(const char* name, unsigned int* pValue) override;
    HRESULT GetValue(int column, long long* pValue) override;
    HRESULT GetValue(const char* name, long long* pValue) override;
    HRESULT GetValue(int column, unsigned long long* pValue) override;
    HRESULT GetValue(const char* name, unsigned long long* pValue) override;
    HRESULT GetValue(int column, float* pValue) override;
    HRESULT GetValue(const char* name, float* pValue) override;
    HRESULT GetValue(int column, double* pValue) override;
    HRESULT GetValue(const char* name, double* pValue) override;
    HRESULT GetValue(int column, bool* pValue) override;
    HRESULT GetValue(const char* name, bool* pValue) override;
    HRESULT GetValue(int column, char* buffer, int size, int* pLength) override;
    HRESULT GetValue(const char* name, char* buffer, int size, int* pLength) override;
    HRESULT GetValue(int column, DateTime* pValue) override;
    HRESULT GetValue(const char* name, DateTime* pValue) override;

    // A caller that reads many rows can resolve a name once here and then use the index with
    // GetValue.
    HRESULT GetColumnIndex(const char* name, int* pColumn) override;

protected:
    // The name is neither null nor empty, and column comes in as -1. What the hook stores counts
    // only when it returns a success code.
    virtual HRESULT OnGetColumnIndex(const char* name, int& column) = 0;
    virtual HRESULT OnGetCount(int& count) = 0;
    // The result of a move is the hook's alone to define: its code goes to the caller without
    // translation.
    virtual HRESULT OnNext() = 0;
    virtual HRESULT OnPrevious() = 0;
    virtual HRESULT OnFirst() = 0;
    virtual HRESULT OnLast() = 0;
    // The column is at least 0 but may lie past the last one, which only the hook can tell. The
    // value arrives zeroed, false or empty, according to its type.
    virtual HRESULT OnGetValue(int column, int& value) = 0;
    virtual HRESULT OnGetValue(const char* name, int& value) = 0;
    virtual HRESULT OnGetValue(int column, unsigned int& value) = 0;
    virtual HRESULT OnGetValue(const char* name, unsigned int& value) = 0;
    virtual HRESULT OnGetValue(int column, long long& value) = 0;
    virtual HRESULT OnGetValue(const char* name, long long& value) = 0;
    virtual HRESULT OnGetValue(int column, unsigned long long& value) = 0;
    virtual HRESULT OnGetValue(const char* name, unsigned long long& value) = 0;
    virtual HRESULT OnGetValue(int column, float& value) = 0;
    virtual HRESULT OnGetValue(const char* name, float& value) = 0;
    virtual HRESULT OnGetValue(int column, double& value) = 0;
    virtual HRESULT OnGetValue(const char* name, double& value) = 0;
    virtual HRESULT OnGetValue(int column, bool& value) = 0;
    virtual HRESULT OnGetValue(const char* name, bool& value) = 0;
    // Text is handed over whole, with no knowledge of the caller's buffer size; ReadText does the
    // copying afterwards.
    virtual HRESULT OnGetValue(int column, std::string& value) = 0;
    virtual HRESULT OnGetValue(const char* name, std::string& value) = 0;
    virtual HRESULT OnGetValue(int column, DateTime& value) = 0;
    virtual HRESULT OnGetValue(const char* name, DateTime& value) = 0;

    // The pointer is borrowed from the member, so it carries no reference for the caller to
    // release, and it can be null.
    logging::ILogManager* GetLogManager() const { return m_pLogManager.Get(); }

private:
    // Defined in the source file, which holds all the calls, so the header needs no template
    // bodies.
    template <class Key, class T>
    HRESULT Read(Key key, T* pValue);
    template <class Key>
    HRESULT ReadText(Key key, char* buffer, int size, int* pLength);

    // Members of a derived class are destroyed before those of this base, so a statement held
    // there is gone before this reference to its database is released.
    ComPtr<IDatabase> m_pDatabase;
    ComPtr<logging::ILogManager> m_pLogManager;
};

} // namespace appfw::db
