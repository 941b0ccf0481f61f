#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "appfw/ComTypes.h"
#include "db/QtPreparedQuery.h"
#include "db/QtStatement.h"

namespace appfw::db {

// The prepared statements of one connection, kept by their text so that the
// next execution of a text skips its preparation. A kept statement is lent to
// one execution (and its result) at a time; an execution of a text whose
// statement is out prepares one of its own, so two open results never share
// a statement. Only idle statements are kept, at most capacity of them: the
// one given back longest ago goes first.
//
// A statement that creates, drops or alters a table may change the columns of
// the kept statements that read it, on any connection; every cache drops its
// statements at its next execution after one has run through the framework.
// (SQLite prepares a statement whose tables changed again within its
// execution, and Qt sizes its reading of the first row for the columns that
// the statement had before: more columns would overrun it.)
class QtStatementCache : public std::enable_shared_from_this<QtStatementCache>
{
public:
    explicit QtStatementCache(size_t capacity);

    QtStatementCache(const QtStatementCache&) = delete;
    QtStatementCache& operator=(const QtStatementCache&) = delete;

    // A query on db prepared with sql, lent out until query is released; the
    // mapped code of the driver's error when the text does not prepare.
    HRESULT Take(const QSqlDatabase& db, const char* sql, QtPreparedQuery& query);
    // Deletes the kept statements, and those lent out when they come back:
    // the connection is about to close, which ends its statements.
    void Clear();
    // Notes an executed statement that may have changed tables.
    static void NoteExecuted(const char* sql);

private:
    friend class QtPreparedQuery;
    void GiveBack(std::string sql, std::unique_ptr<QtStatement> pStatement, unsigned long long generation);

    struct Entry
    {
        std::string sql;
        std::unique_ptr<QtStatement> pStatement;
    };
    using Entries = std::list<Entry>;

    const size_t m_capacity;
    std::mutex m_mutex;
    // Most recently given back first; the index views the texts of the entries.
    Entries m_entries;
    std::unordered_map<std::string_view, Entries::iterator> m_index;
    // Counts the clears: a statement lent out before a clear is not taken back.
    unsigned long long m_generation = 0;
    // The changes of tables that the kept statements were prepared after.
    unsigned long long m_tableChanges;

    static std::atomic<unsigned long long> s_tableChanges;
};

} // namespace appfw::db
