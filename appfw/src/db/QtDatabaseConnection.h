#pragma once

#include <memory>
#include <mutex>

#include <QSqlDatabase>
#include <QString>

#include "db/QtStatementCache.h"

namespace appfw::db {

// One named Qt SQL connection, used by one thread for one database object,
// with what that object knows of it and the statements prepared on it. The
// connection is removed with this.
class QtDatabaseConnection
{
public:
    explicit QtDatabaseConnection(const char* driver);
    ~QtDatabaseConnection();

    QtDatabaseConnection(const QtDatabaseConnection&) = delete;
    QtDatabaseConnection& operator=(const QtDatabaseConnection&) = delete;

    const QString& GetName() const { return m_name; }
    QSqlDatabase GetDatabase() const;
    // Closes the connection; its prepared statements and transaction end with it.
    void Close();

    // The statements prepared on the connection, kept for their next execution.
    QtStatementCache& GetStatements() { return *m_pStatements; }

    // Which of its owner's opens the connection was opened for.
    unsigned long long GetGeneration() const { return m_generation; }
    void SetGeneration(unsigned long long generation) { m_generation = generation; }
    // Whether the owner began a transaction on the connection.
    bool IsInTransaction() const { return m_inTransaction; }
    void SetInTransaction(bool inTransaction) { m_inTransaction = inTransaction; }

    static long long m_number;
    static std::mutex m_numberMutex;

private:
    QString m_name;
    std::shared_ptr<QtStatementCache> m_pStatements;
    unsigned long long m_generation = 0;
    bool m_inTransaction = false;
};

} // namespace appfw::db
