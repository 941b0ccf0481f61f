#include "db/QtMySqlDatabase.h"

#include <QSqlQuery>

#include "db/QtSqlError.h"

namespace appfw::db {

QtMySqlDatabase::QtMySqlDatabase() : QtDatabase("QtMySqlDatabase", DatabaseType::MySQL, "QMYSQL") {}

HRESULT QtMySqlDatabase::OnOpen(const char* host, const char* databaseName, const char* user, const char* password)
{
    if (host == nullptr || *host == '\0' || databaseName == nullptr || *databaseName == '\0' || user == nullptr ||
        *user == '\0')
        return E_INVALIDARG;
    QtDatabase::OnOpen(host, databaseName, user, password);
    return OpenThreadConnection();
}

HRESULT QtMySqlDatabase::OpenConnection(QSqlDatabase& db, const OpenArguments& arguments)
{
    db.setHostName(QString::fromStdString(arguments.host));
    db.setDatabaseName(QString::fromStdString(arguments.databaseName));
    db.setUserName(QString::fromStdString(arguments.user));
    db.setPassword(QString::fromStdString(arguments.password));
    if (!db.open())
        return QtSqlError(db.lastError()).GetCode();
    // The driver asks for three-byte UTF-8, which refuses the letters and
    // symbols outside the basic plane; the server stores all of them in
    // utf8mb4. A server too old to know it keeps its character set.
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return S_OK;
}

} // namespace appfw::db
