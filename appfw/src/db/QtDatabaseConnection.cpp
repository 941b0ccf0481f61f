#include "db/QtDatabaseConnection.h"

namespace appfw::db {

namespace {

// Statement texts kept per connection. The repository's statements differ
// only in their values, which are bound: a thread uses a few dozen texts.
constexpr size_t kKeptStatements = 64;

} // namespace

long long QtDatabaseConnection::m_number = 0;
std::mutex QtDatabaseConnection::m_numberMutex;

QtDatabaseConnection::QtDatabaseConnection(const char* driver)
    : m_pStatements(std::make_shared<QtStatementCache>(kKeptStatements))
{
    long long number = 0;
    {
        std::lock_guard<std::mutex> lock(m_numberMutex);
        number = m_number++;
    }
    m_name = QStringLiteral("QtDatabaseConnection_%1").arg(number);
    QSqlDatabase::addDatabase(QString::fromLatin1(driver), m_name);
}

QtDatabaseConnection::~QtDatabaseConnection()
{
    // The statements go before the connection that they were prepared on.
    m_pStatements->Clear();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase QtDatabaseConnection::GetDatabase() const
{
    return QSqlDatabase::database(m_name, false);
}

void QtDatabaseConnection::Close()
{
    m_pStatements->Clear();
    GetDatabase().close();
    m_inTransaction = false;
}

} // namespace appfw::db
