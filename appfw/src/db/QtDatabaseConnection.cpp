#include "db/QtDatabaseConnection.h"

namespace appfw::db {

long long QtDatabaseConnection::m_number = 0;
std::mutex QtDatabaseConnection::m_numberMutex;

QtDatabaseConnection::QtDatabaseConnection(const char* driver)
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
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase QtDatabaseConnection::GetDatabase() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace appfw::db
