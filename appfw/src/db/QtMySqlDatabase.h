#pragma once

#include "db/QtDatabase.h"

namespace appfw::db {

// A MySQL/MariaDB database on a server: host, database name and user are required.
class QtMySqlDatabase : public QtDatabase
{
public:
    QtMySqlDatabase();

protected:
    HRESULT OnOpen(const char* host, const char* databaseName, const char* user, const char* password) override;
    HRESULT OpenConnection(QSqlDatabase& db, const OpenArguments& arguments) override;
};

} // namespace appfw::db
