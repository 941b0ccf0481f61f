#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "db/Database.h"
#include "db/QtDatabaseConnection.h"
#include "db/QtPreparedQuery.h"

namespace appfw::db {

// A database on Qt SQL. Every thread gets a connection of its own for this
// object, opened with the arguments of the last Open when the thread first
// uses it (and again after a later Open with new arguments).
class QtDatabase : public Database
{
public:
    QtDatabase(const char* name, DatabaseType type, const char* driver);
    ~QtDatabase() override;

protected:
    // The arguments of the last open.
    struct OpenArguments
    {
        std::string host;
        std::string databaseName;
        std::string user;
        std::string password;

        bool operator!=(const OpenArguments& other) const
        {
            return host != other.host || databaseName != other.databaseName || user != other.user ||
                   password != other.password;
        }
    };

    // Stores the arguments for the connections; E_NOTIMPL. Drivers call it
    // first and then open the calling thread's connection.
    HRESULT OnOpen(const char* host, const char* databaseName, const char* user, const char* password) override;
    HRESULT OnClose() override;
    HRESULT OnExecuteNonQuery(const char* sql, int& affected) override;
    HRESULT OnExecuteQuery(const char* sql, IQueryResult** ppResult) override;
    HRESULT OnBeginTransaction() override;
    HRESULT OnCommitTransaction() override;
    HRESULT OnRollbackTransaction() override;
    HRESULT OnExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count, int& affected) override;
    HRESULT OnExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                     IQueryResult** ppResult) override;

    // Opens the calling thread's connection with the stored arguments; S_FALSE
    // when it is already open with them.
    HRESULT OpenThreadConnection();
    // Sets the driver's connection parameters and opens db.
    virtual HRESULT OpenConnection(QSqlDatabase& db, const OpenArguments& arguments) = 0;
    // Begins a transaction on db.
    virtual HRESULT StartTransaction(QSqlDatabase& db);
    // Whether every statement can be prepared and kept for its next execution;
    // otherwise only statements with values are (the others run as they are).
    virtual bool PreparesEveryStatement() const;
    // Whether a query's rows can be fetched one by one while other statements
    // run on the connection: queries are then executed to be read forward,
    // holding only their current row.
    virtual bool StreamsRows() const;

private:
    QtDatabaseConnection& ThreadConnection();
    // The calling thread's connection, opened first when needed.
    HRESULT OpenedConnection(QtDatabaseConnection*& pConnection);
    // Executes sql with its values on the calling thread's connection, with
    // the statement kept for the text when there is one.
    HRESULT Run(const char* sql, const BoundValue* values, int count, QtPreparedQuery& query);
    HRESULT EndTransaction(bool commit);

    const char* const m_driver;
    std::mutex m_argumentsMutex;
    OpenArguments m_arguments;
    unsigned long long m_generation = 0;
};

} // namespace appfw::db
