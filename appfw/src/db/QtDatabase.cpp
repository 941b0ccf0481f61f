/*
 * Runs the hooks of Database on Qt's SQL classes, with one connection per thread. OnOpen only
 * records the arguments under a generation number; a thread's connection is opened or reopened
 * when it is next needed, through OpenedConnection. Statements pass through Run, which executes
 * them directly or takes a prepared one from the connection's cache. Arguments and generation are
 * shared between threads and guarded by m_argumentsMutex, whereas the transaction flag belongs to
 * a thread's connection.
 */
#include "db/QtDatabase.h"

#include <utility>

#include <QVariant>

#include "appfw/db/DatabaseErrors.h"
#include "db/QtConnectionRegistry.h"
#include "db/QtQueryResult.h"
#include "db/QtSqlError.h"

namespace appfw::db {

namespace {

// A null text becomes a null of string type, so the parameter keeps its type; the Null type
// becomes an invalid QVariant, which carries none.
QVariant ToVariant(const BoundValue& value)
{
    switch (value.type)
    {
    case BoundValueType::Integer:
        return QVariant(static_cast<qlonglong>(value.integer));
    case BoundValueType::Real:
        return QVariant(value.real);
    case BoundValueType::Text:
        return value.text != nullptr ? QVariant(QString::fromUtf8(value.text)) : QVariant(QVariant::String);
    case BoundValueType::Null:
        break;
    }
    return QVariant();
}

} // namespace

QtDatabase::QtDatabase(const char* name, DatabaseType type, const char* driver) : Database(name, type), m_driver(driver)
{
}

// The registry is keyed by this object's address, so its connections must go before the address
// can be reused by another object. No other thread may still be using the object.
QtDatabase::~QtDatabase()
{
    QtConnectionRegistry::Remove(this);
}

QtDatabaseConnection& QtDatabase::ThreadConnection()
{
    return QtConnectionRegistry::Get(this, m_driver);
}

// A new generation makes the other threads' connections outdated without touching them. If a
// connection carries 1 and the arguments change so that m_generation becomes 2, its own thread
// notices the difference at the next use and reopens it. Equal arguments leave the generation
// alone.
HRESULT QtDatabase::OnOpen(const char* host, const char* databaseName, const char* user, const char* password)
{
    OpenArguments arguments;
    arguments.host = host != nullptr ? host : "";
    arguments.databaseName = databaseName != nullptr ? databaseName : "";
    arguments.user = user != nullptr ? user : "";
    arguments.password = password != nullptr ? password : "";
    std::lock_guard<std::mutex> lock(m_argumentsMutex);
    // Connections already open on the same database stay as they are: closing
    // them would roll back what their threads are in the middle of.
    if (arguments != m_arguments)
    {
        m_arguments = std::move(arguments);
        ++m_generation;
    }
    return E_NOTIMPL;
}

// Returns S_FALSE when the thread's connection is already open for the current arguments. The
// arguments are copied under the lock and the connection is opened outside it, so a slow server
// does not hold up other threads.
HRESULT QtDatabase::OpenThreadConnection()
{
    OpenArguments arguments;
    unsigned long long generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_argumentsMutex);
        arguments = m_arguments;
        generation = m_generation;
    }
    QtDatabaseConnection& connection = ThreadConnection();
    // A QSqlDatabase is a handle: opening this copy opens the connection that the registry keeps.
    QSqlDatabase db = connection.GetDatabase();
    if (db.isOpen())
    {
        if (connection.GetGeneration() == generation)
            return S_FALSE;
        // Opened for an earlier open of this object, perhaps on another database.
        connection.Close();
    }
    const HRESULT hr = OpenConnection(db, arguments);
    if (FAILED(hr))
    {
        connection.Close();
        return hr;
    }
    // Uses the number copied together with the arguments, not the current one: if they changed
    // while the connection was being opened, it counts as outdated and is reopened at its next
    // use.
    connection.SetGeneration(generation);
    return S_OK;
}

// Compares the generation first, so the usual case copies no arguments. S_FALSE from
// OpenThreadConnection is turned into S_OK.
HRESULT QtDatabase::OpenedConnection(QtDatabaseConnection*& pConnection)
{
    pConnection = &ThreadConnection();
    bool current = false;
    {
        std::lock_guard<std::mutex> lock(m_argumentsMutex);
        current = pConnection->GetGeneration() == m_generation;
    }
    if (current && pConnection->GetDatabase().isOpen())
        return S_OK;
    const HRESULT hr = OpenThreadConnection();
    return FAILED(hr) ? hr : S_OK;
}

// Closes the calling thread's connection only; those of other threads stay until their thread ends
// or this object is destroyed.
HRESULT QtDatabase::OnClose()
{
    ThreadConnection().Close();
    return S_OK;
}

// False lets Run execute statements without values directly; true sends them through the statement
// cache as well.
bool QtDatabase::PreparesEveryStatement() const
{
    return false;
}

// Decides whether Run makes a prepared statement forward-only, in which case its rows can be read
// just once, from first to last.
bool QtDatabase::StreamsRows() const
{
    return false;
}

// Database's Retry comes through here on each attempt, so the connection is checked, and reopened
// if needed, before every try.
HRESULT QtDatabase::Run(const char* sql, const BoundValue* values, int count, QtPreparedQuery& query)
{
    QtDatabaseConnection* pConnection = nullptr;
    HRESULT hr = OpenedConnection(pConnection);
    if (FAILED(hr))
        return hr;
    const QSqlDatabase db = pConnection->GetDatabase();
    if (count == 0 && !PreparesEveryStatement())
    {
        query = QtPreparedQuery(std::make_unique<QtStatement>(db));
        if (!query->exec(QString::fromUtf8(sql)))
            return QtSqlError(query->lastError()).GetCode();
        QtStatementCache::NoteExecuted(sql);
        return S_OK;
    }
    hr = pConnection->GetStatements().Take(db, sql, query);
    if (FAILED(hr))
        return hr;
    // Values are bound by position, starting at 0, so their order must be that of the placeholders
    // in the text.
    for (int i = 0; i < count; ++i)
        query->bindValue(i, ToVariant(values[i]));
    // Has to precede exec(), because the mode applies to the result that exec() produces.
    query->setForwardOnly(StreamsRows());
    if (query->exec())
    {
        QtStatementCache::NoteExecuted(sql);
        return S_OK;
    }
    // Whatever failed (the statement, the connection under it) is not kept:
    // the next execution prepares the text anew.
    query.Discard();
    return QtSqlError(query->lastError()).GetCode();
}

HRESULT QtDatabase::OnExecuteNonQuery(const char* sql, int& affected)
{
    return OnExecuteNonQueryWithValues(sql, nullptr, 0, affected);
}

HRESULT QtDatabase::OnExecuteQuery(const char* sql, IQueryResult** ppResult)
{
    return OnExecuteQueryWithValues(sql, nullptr, 0, ppResult);
}

HRESULT QtDatabase::OnExecuteNonQueryWithValues(const char* sql, const BoundValue* values, int count, int& affected)
{
    QtPreparedQuery query;
    const HRESULT hr = Run(sql, values, count, query);
    if (FAILED(hr))
        return hr;
    affected = query->numRowsAffected();
    return S_OK;
}

HRESULT QtDatabase::OnExecuteQueryWithValues(const char* sql, const BoundValue* values, int count,
                                             IQueryResult** ppResult)
{
    QtPreparedQuery query;
    const HRESULT hr = Run(sql, values, count, query);
    if (FAILED(hr))
        return hr;
    // The statement moves into the result, since the rows are read from it after this method has
    // returned.
    auto* pResult = new QtQueryResult(this, std::move(query));
    // This is the one reference that passes to the caller.
    pResult->AddRef();
    *ppResult = pResult;
    return S_OK;
}

HRESULT QtDatabase::StartTransaction(QSqlDatabase& db)
{
    return db.transaction() ? S_OK : QtSqlError(db.lastError()).GetCode();
}

HRESULT QtDatabase::OnBeginTransaction()
{
    QtDatabaseConnection* pConnection = nullptr;
    HRESULT hr = OpenedConnection(pConnection);
    if (FAILED(hr))
        return hr;
    // Transactions do not nest: a second begin would be ignored by some
    // servers and silently commit the first on others.
    if (pConnection->IsInTransaction())
        return AFW_DATABASE_E_TRANSACTION;
    QSqlDatabase db = pConnection->GetDatabase();
    hr = StartTransaction(db);
    if (FAILED(hr))
        return hr;
    // Set only after the server has accepted the begin. The flag is per thread, so two threads can
    // each have a transaction on this object, which Database then counts as 2.
    pConnection->SetInTransaction(true);
    return S_OK;
}

// When the commit or rollback fails the flag stays set, so the same thread can still roll back.
HRESULT QtDatabase::EndTransaction(bool commit)
{
    QtDatabaseConnection* pConnection = nullptr;
    const HRESULT hr = OpenedConnection(pConnection);
    if (FAILED(hr))
        return hr;
    // A thread ends only the transaction that it began itself.
    if (!pConnection->IsInTransaction())
        return AFW_E_NOT_OPEN;
    QSqlDatabase db = pConnection->GetDatabase();
    if (!(commit ? db.commit() : db.rollback()))
        return QtSqlError(db.lastError()).GetCode();
    pConnection->SetInTransaction(false);
    return S_OK;
}

HRESULT QtDatabase::OnCommitTransaction()
{
    return EndTransaction(true);
}

HRESULT QtDatabase::OnRollbackTransaction()
{
    return EndTransaction(false);
}

} // namespace appfw::db
