#include "db/QtPreparedQuery.h"

#include <utility>

#include "db/QtStatementCache.h"

namespace appfw::db {

QtPreparedQuery::QtPreparedQuery(std::unique_ptr<QSqlQuery> pQuery) : m_pQuery(std::move(pQuery)) {}

QtPreparedQuery::QtPreparedQuery(std::unique_ptr<QSqlQuery> pQuery, std::weak_ptr<QtStatementCache> cache,
                                 std::string sql, unsigned long long generation)
    : m_pQuery(std::move(pQuery)), m_cache(std::move(cache)), m_sql(std::move(sql)), m_generation(generation)
{
}

QtPreparedQuery& QtPreparedQuery::operator=(QtPreparedQuery&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_pQuery = std::move(other.m_pQuery);
        m_cache = std::move(other.m_cache);
        m_sql = std::move(other.m_sql);
        m_generation = other.m_generation;
    }
    return *this;
}

QtPreparedQuery::~QtPreparedQuery()
{
    Release();
}

void QtPreparedQuery::Release()
{
    std::shared_ptr<QtStatementCache> cache = m_cache.lock();
    m_cache.reset();
    if (!m_pQuery || !cache)
    {
        m_pQuery.reset();
        return;
    }
    // A statement left in the middle of its rows would hold on to its read
    // (in SQLite, the snapshot that keeps the write-ahead log from being
    // checkpointed) while it waits in the cache.
    m_pQuery->finish();
    cache->GiveBack(std::move(m_sql), std::move(m_pQuery), m_generation);
}

} // namespace appfw::db
