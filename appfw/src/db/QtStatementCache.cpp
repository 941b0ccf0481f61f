#include "db/QtStatementCache.h"

#include <utility>

#include "db/QtSqlError.h"

namespace appfw::db {

QtStatementCache::QtStatementCache(size_t capacity) : m_capacity(capacity) {}

HRESULT QtStatementCache::Take(const QSqlDatabase& db, const char* sql, QtPreparedQuery& query)
{
    std::unique_ptr<QtStatement> pStatement;
    std::string text;
    unsigned long long generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        generation = m_generation;
        const auto found = m_index.find(std::string_view(sql));
        if (found != m_index.end())
        {
            const Entries::iterator entry = found->second;
            m_index.erase(found);
            pStatement = std::move(entry->pStatement);
            text = std::move(entry->sql);
            m_entries.erase(entry);
        }
    }
    if (!pStatement)
    {
        text = sql;
        pStatement = std::make_unique<QtStatement>(db);
        if (!pStatement->query.prepare(QString::fromUtf8(sql)))
            return QtSqlError(pStatement->query.lastError()).GetCode();
    }
    // Outside the lock: the query given up here may go back to this cache.
    query = QtPreparedQuery(std::move(pStatement), weak_from_this(), std::move(text), generation);
    return S_OK;
}

void QtStatementCache::GiveBack(std::string sql, std::unique_ptr<QtStatement> pStatement,
                                unsigned long long generation)
{
    // Deleted after the lock is released.
    std::unique_ptr<QtStatement> pSurplus;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second statement of a text whose first is back already is not kept.
    if (generation != m_generation || m_index.count(sql) != 0)
    {
        pSurplus = std::move(pStatement);
        return;
    }
    m_entries.push_front(Entry{std::move(sql), std::move(pStatement)});
    m_index.emplace(m_entries.front().sql, m_entries.begin());
    if (m_entries.size() > m_capacity)
    {
        Entry& oldest = m_entries.back();
        m_index.erase(oldest.sql);
        pSurplus = std::move(oldest.pStatement);
        m_entries.pop_back();
    }
}

void QtStatementCache::Clear()
{
    Entries entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        m_index.clear();
        entries.swap(m_entries);
    }
}

} // namespace appfw::db
