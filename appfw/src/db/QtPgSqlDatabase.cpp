/*
 * Opens PostgreSQL connections through Qt's QPSQL driver: an open refuses missing arguments, has
 * the base store the rest, then opens the calling thread's connection, for which OpenConnection
 * supplies the driver's parameters.
 */
#include "db/QtPgSqlDatabase.h"

#include "db/QtSqlError.h"

namespace appfw::db {

QtPgSqlDatabase::QtPgSqlDatabase() : QtDatabase("QtPgSqlDatabase", DatabaseType::PostgreSQL, "QPSQL") {}

HRESULT QtPgSqlDatabase::OnOpen(const char* host, const char* databaseName, const char* user, const char* password)
{
    if (host == nullptr || *host == '\0' || databaseName == nullptr || *databaseName == '\0' || user == nullptr ||
        *user == '\0')
        return E_INVALIDARG;
    // The base answers E_NOTIMPL even after storing the arguments, so its result is not returned.
    QtDatabase::OnOpen(host, databaseName, user, password);
    return OpenThreadConnection();
}

HRESULT QtPgSqlDatabase::OpenConnection(QSqlDatabase& db, const OpenArguments& arguments)
{
    db.setHostName(QString::fromStdString(arguments.host));
    db.setDatabaseName(QString::fromStdString(arguments.databaseName));
    db.setUserName(QString::fromStdString(arguments.user));
    db.setPassword(QString::fromStdString(arguments.password));
    return db.open() ? S_OK : QtSqlError(db.lastError()).GetCode();
}

} // namespace appfw::db
