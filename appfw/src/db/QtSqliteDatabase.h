#pragma once

#include "db/QtDatabase.h"

namespace appfw::db {

// An SQLite file (the database name is its path). Connections use
// write-ahead logging and wait for a busy database, so that writers on
// several threads take turns instead of failing.
class QtSqliteDatabase : public QtDatabase
{
public:
    QtSqliteDatabase();

protected:
    HRESULT OnOpen(const char* host, const char* databaseName, const char* user, const char* password) override;
    HRESULT OpenConnection(QSqlDatabase& db, const OpenArguments& arguments) override;
    HRESULT StartTransaction(QSqlDatabase& db) override;
    bool PreparesEveryStatement() const override;
    bool StreamsRows() const override;
};

} // namespace appfw::db
