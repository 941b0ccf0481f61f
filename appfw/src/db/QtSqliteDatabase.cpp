#include "db/QtSqliteDatabase.h"

#include "appfw/db/DatabaseErrors.h"
#include "db/QtSqlError.h"

namespace appfw::db {

namespace {

// How long a statement waits for another connection's write to finish.
constexpr int kBusyTimeoutMilliseconds = 5000;

} // namespace

QtSqliteDatabase::QtSqliteDatabase() : QtDatabase("QtSqliteDatabase", DatabaseType::SQLite, "QSQLITE") {}

HRESULT QtSqliteDatabase::OnOpen(const char* host, const char* databaseName, const char* user, const char* password)
{
    if (databaseName == nullptr || *databaseName == '\0')
        return E_INVALIDARG;
    QtDatabase::OnOpen(host, databaseName, user, password);
    return OpenThreadConnection();
}

HRESULT QtSqliteDatabase::OpenConnection(QSqlDatabase& db, const OpenArguments& arguments)
{
    db.setDatabaseName(QString::fromStdString(arguments.databaseName));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMilliseconds));
    if (!db.open())
        return QtSqlError(db.lastError()).GetCode();
    // Readers no longer block the writer. A database that cannot switch (one
    // in memory, or a read-only file) keeps its journal and still works.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // With the write-ahead log a commit need not wait for the disk: a crash
    // of the program loses nothing and a power cut can only take back the
    // last commits, never corrupt the file. Every row written one by one
    // would otherwise cost a disk flush each.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return S_OK;
}

HRESULT QtSqliteDatabase::StartTransaction(QSqlDatabase& db)
{
    // Take the write lock at the start (waiting for it while busy): a
    // transaction that reads first could otherwise not write later once
    // another connection has written in between.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("BEGIN IMMEDIATE")) ? S_OK : AFW_DATABASE_E_TRANSACTION;
}

// SQLite prepares every statement before it runs it: keeping the prepared one
// costs nothing extra. (Servers prepare only some kinds of statement, and a
// failed preparation would end a transaction on PostgreSQL.)
bool QtSqliteDatabase::PreparesEveryStatement() const
{
    return true;
}

// SQLite steps each statement on demand, several at a time on a connection.
// (The server drivers read forward by streaming the rows, and the next
// statement on the connection would cut the stream off.)
bool QtSqliteDatabase::StreamsRows() const
{
    return true;
}

} // namespace appfw::db
