#pragma once

#include <memory>
#include <string>

#include <QSqlQuery>

#include "db/QtStatement.h"

namespace appfw::db {

class QtStatementCache;

// A query for one execution and the life of its result: either lent out by a
// connection's statement cache, to which it goes back (reset) when released,
// or a query of its own, deleted when released.
class QtPreparedQuery
{
public:
    QtPreparedQuery() = default;
    explicit QtPreparedQuery(std::unique_ptr<QtStatement> pStatement);
    QtPreparedQuery(std::unique_ptr<QtStatement> pStatement, std::weak_ptr<QtStatementCache> cache, std::string sql,
                    unsigned long long generation);
    QtPreparedQuery(QtPreparedQuery&& other) noexcept = default;
    QtPreparedQuery& operator=(QtPreparedQuery&& other) noexcept;
    ~QtPreparedQuery();

    QSqlQuery& operator*() const { return m_pStatement->query; }
    QSqlQuery* operator->() const { return &m_pStatement->query; }
    QtColumnIndex& Columns() const { return m_pStatement->columns; }

    // The query is deleted when released instead of going back: its execution
    // failed, and whatever failed is not kept for the next one.
    void Discard() { m_cache.reset(); }

private:
    void Release();

    std::unique_ptr<QtStatement> m_pStatement;
    std::weak_ptr<QtStatementCache> m_cache;
    std::string m_sql;
    unsigned long long m_generation = 0;
};

} // namespace appfw::db
