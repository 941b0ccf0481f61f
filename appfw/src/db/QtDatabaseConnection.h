#pragma once

#include <mutex>

#include <QSqlDatabase>
#include <QString>

namespace appfw::db {

// One named Qt SQL connection, used by one thread for one database object,
// with what that object knows of it. The connection is removed with this.
class QtDatabaseConnection
{
public:
    explicit QtDatabaseConnection(const char* driver);
    ~QtDatabaseConnection();

    QtDatabaseConnection(const QtDatabaseConnection&) = delete;
    QtDatabaseConnection& operator=(const QtDatabaseConnection&) = delete;

    const QString& GetName() const { return m_name; }
    QSqlDatabase GetDatabase() const;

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
    unsigned long long m_generation = 0;
    bool m_inTransaction = false;
};

} // namespace appfw::db
