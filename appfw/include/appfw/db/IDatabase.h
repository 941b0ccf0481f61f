#pragma once

#include "appfw/IUnknown.h"
#include "appfw/db/BoundValue.h"
#include "appfw/db/DatabaseType.h"
#include "appfw/db/IQueryResult.h"

namespace appfw::db {

inline constexpr GUID IID_IDatabase = {0x90BFCBF9, 0x84E7, 0x4CB9, {0xB0, 0xD7, 0x91, 0xDC, 0x83, 0x03, 0x59, 0xD3}};
inline constexpr GUID CLSID_QtSqliteDatabase = {0x89BF335C, 0x1267, 0x4861, {0x91, 0xEF, 0x2B, 0x9A, 0xA3, 0xF4, 0xAD, 0x89}};
inline constexpr GUID CLSID_QtPgSqlDatabase = {0xFF2A806F, 0xC560, 0x433A, {0x91, 0xE1, 0x39, 0xA1, 0x7B, 0x7B, 0x08, 0x19}};
inline constexpr GUID CLSID_QtMySqlDatabase = {0xD79A853E, 0x4D40, 0x4081, {0xB2, 0x3C, 0x1F, 0x8B, 0xEA, 0xD3, 0x3C, 0x58}};

// An SQL database: statements, queries and transactions. Statements and
// queries that fail are retried (ten attempts, 10 ms apart) before their
// failure is returned.
struct IDatabase : public IUnknown
{
    virtual HRESULT GetDatabaseType(DatabaseType* pType) = 0;
    virtual HRESULT Open(const char* host, const char* databaseName, const char* user, const char* password) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT ExecuteNonQuery(const char* sql, int* pAffected) = 0;
    virtual HRESULT ExecuteQuery(const char* sql, IQueryResult** ppResult) = 0;
    virtual HRESULT BeginTransaction() = 0;
    virtual HRESULT CommitTransaction() = 0;
    virtual HRESULT RollbackTransaction() = 0;

    // The same as ExecuteNonQuery and ExecuteQuery for a statement with
    // positional "?" placeholders, which receive the count values in order.
    // The values never become part of the statement text. A count of 0 (values
    // may then be null) runs the statement without values.
    virtual HRESULT ExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count, int* pAffected) = 0;
    virtual HRESULT ExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                           IQueryResult** ppResult) = 0;
};

} // namespace appfw::db
