#include "db/QtPreparedQuery.h"

#include <utility>

#include "db/QtStatementCache.h"

namespace appfw::db {

QtPreparedQuery::QtPreparedQuery(std::unique_ptr<QtStatement> pStatement) : m_pStatement(std::move(pStatement)) {}

QtPreparedQuery::QtPreparedQuery(std::unique_ptr<QtStatement> pStatement, std::weak_ptr<QtStatementCache> cache,
                                 std::string sql, unsigned long long generation)
    : m_pStatement(std::move(pStatement)), m_cache(std::move(cache)), m_sql(std::move(sql)), m_generation(generation)
{
}

QtPreparedQuery& QtPreparedQuery::operator=(QtPreparedQuery&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_pStatement = std::move(other.m_pStatement);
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
    if (!m_pStatement || !cache)
    {
        m_pStatement.reset();
        return;
    }
    // A statement left in the middle of its rows would hold on to its read
    // (in SQLite, the snapshot that keeps the write-ahead log from being
    // checkpointed) while it waits in the cache.
    m_pStatement->query.finish();
    cache->GiveBack(std::move(m_sql), std::move(m_pStatement), m_generation);
}

} // namespace appfw::db
