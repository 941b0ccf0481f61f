/*
 * Lends prepared statements out by their text and takes them back for the next execution. Take
 * removes a statement from the cache, so two running queries never share one, and prepares a new
 * one when none is there. Each loan carries the generation it was made in; Clear and noticed table
 * changes raise it, and GiveBack deletes statements from an older one.
 */
#include "db/QtStatementCache.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <utility>

#include "db/QtSqlError.h"

namespace appfw::db {

namespace {

// Whether the statement's first word is CREATE, DROP or ALTER.
bool ChangesTables(const char* sql)
{
    while (std::isspace(static_cast<unsigned char>(*sql)))
        ++sql;
    for (const char* word : {"CREATE", "DROP", "ALTER"})
    {
        const size_t length = std::strlen(word);
        // The character after the word must end it: "create table" matches, "CREATED" does not.
        if (strncasecmp(sql, word, length) == 0 && !std::isalnum(static_cast<unsigned char>(sql[length])))
            return true;
    }
    return false;
}

} // namespace

std::atomic<unsigned long long> QtStatementCache::s_tableChanges{0};

QtStatementCache::QtStatementCache(size_t capacity) : m_capacity(capacity), m_tableChanges(s_tableChanges.load()) {}

void QtStatementCache::NoteExecuted(const char* sql)
{
    // The counter is shared by all caches, so a change made on one connection makes the others
    // drop their statements at their next Take.
    if (ChangesTables(sql))
        ++s_tableChanges;
}

HRESULT QtStatementCache::Take(const QSqlDatabase& db, const char* sql, QtPreparedQuery& query)
{
    std::unique_ptr<QtStatement> pStatement;
    std::string text;
    unsigned long long generation = 0;
    // Declared outside the locked block, so that dropped statements are deleted after the mutex is
    // released.
    Entries stale;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const unsigned long long tableChanges = s_tableChanges.load();
        if (tableChanges != m_tableChanges)
        {
            m_tableChanges = tableChanges;
            ++m_generation;
            m_index.clear();
            stale.swap(m_entries);
        }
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
        // On failure the caller's query keeps what it held.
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
    // The key comes from the stored entry because sql has been moved from.
    m_index.emplace(m_entries.front().sql, m_entries.begin());
    if (m_entries.size() > m_capacity)
    {
        // Returned statements enter at the front, so the back is the one unused longest: with
        // capacity 64, the 65th pushes it out.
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
        // A statement lent in generation 3 comes back to generation 4 and is deleted.
        ++m_generation;
        m_index.clear();
        entries.swap(m_entries);
    }
}

} // namespace appfw::db
