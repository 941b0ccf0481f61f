#pragma once

#include <memory>
#include <string>

#include <QSqlQuery>

namespace appfw::db {

class QtStatementCache;

// A query for one execution and the life of its result: either lent out by a
// connection's statement cache, to which it goes back (reset) when released,
// or a query of its own, deleted when released.
class QtPreparedQuery
{
public:
    QtPreparedQuery() = default;
    explicit QtPreparedQuery(std::unique_ptr<QSqlQuery> pQuery);
    QtPreparedQuery(std::unique_ptr<QSqlQuery> pQuery, std::weak_ptr<QtStatementCache> cache, std::string sql,
                    unsigned long long generation);
    QtPreparedQuery(QtPreparedQuery&& other) noexcept = default;
    QtPreparedQuery& operator=(QtPreparedQuery&& other) noexcept;
    ~QtPreparedQuery();

    QSqlQuery& operator*() const { return *m_pQuery; }
    QSqlQuery* operator->() const { return m_pQuery.get(); }

    // The query is deleted when released instead of going back: its execution
    // failed, and whatever failed is not kept for the next one.
    void Discard() { m_cache.reset(); }

private:
    void Release();

    std::unique_ptr<QSqlQuery> m_pQuery;
    std::weak_ptr<QtStatementCache> m_cache;
    std::string m_sql;
    unsigned long long m_generation = 0;
};

} // namespace appfw::db
