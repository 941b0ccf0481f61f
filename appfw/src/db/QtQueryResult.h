#pragma once

#include <memory>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "db/QtPreparedQuery.h"
#include "db/QueryResult.h"

namespace appfw::db {

// The rows of an executed Qt SQL query, which the result holds until it is
// released. A query executed to be read forward holds only its current row; the
// first move back, to the last row or for the count runs it again for random
// access (while the first run still reads, so that on SQLite both see the same
// rows).
class QtQueryResult : public QueryResult
{
public:
    QtQueryResult(IDatabase* pDatabase, QtPreparedQuery query);
    ~QtQueryResult() override;

protected:
    HRESULT OnGetColumnIndex(const char* name, int& column) override;
    HRESULT OnGetCount(int& count) override;
    HRESULT OnNext() override;
    HRESULT OnPrevious() override;
    HRESULT OnFirst() override;
    HRESULT OnLast() override;
    HRESULT OnGetValue(int column, int& value) override;
    HRESULT OnGetValue(const char* name, int& value) override;
    HRESULT OnGetValue(int column, unsigned int& value) override;
    HRESULT OnGetValue(const char* name, unsigned int& value) override;
    HRESULT OnGetValue(int column, long long& value) override;
    HRESULT OnGetValue(const char* name, long long& value) override;
    HRESULT OnGetValue(int column, unsigned long long& value) override;
    HRESULT OnGetValue(const char* name, unsigned long long& value) override;
    HRESULT OnGetValue(int column, float& value) override;
    HRESULT OnGetValue(const char* name, float& value) override;
    HRESULT OnGetValue(int column, double& value) override;
    HRESULT OnGetValue(const char* name, double& value) override;
    HRESULT OnGetValue(int column, bool& value) override;
    HRESULT OnGetValue(const char* name, bool& value) override;
    HRESULT OnGetValue(int column, std::string& value) override;
    HRESULT OnGetValue(const char* name, std::string& value) override;
    HRESULT OnGetValue(int column, DateTime& value) override;
    HRESULT OnGetValue(const char* name, DateTime& value) override;

private:
    // The column's value in the current row; the mapped error when there is none.
    HRESULT Value(int column, QVariant& value);
    HRESULT Value(const char* name, QVariant& value);
    template <class Key, class T>
    HRESULT Convert(Key key, T& value);
    // The result of a move, noting how far the rows have been read.
    HRESULT Moved(bool onRow);
    // The query that the result moves on: the executed one, or the one that
    // replaced it for random access.
    QSqlQuery& Query() const { return m_pRandom ? *m_pRandom : *m_query; }
    HRESULT AllowRandomAccess();
    bool IsKnownEmpty() const;

    QtPreparedQuery m_query;
    std::unique_ptr<QSqlQuery> m_pRandom;
    // The result's columns, taken once: the query builds a new record with
    // every column on each call, which made a read by name cost a whole row.
    QSqlRecord m_columns;
    // Whether the statement's column look-ups have taken this result's columns.
    bool m_columnsUsed = false;
    // The number of rows that Qt holds with the executed query, when it is not
    // read forward (it keeps every row read, until the query runs again).
    int m_rowsHeld = 0;
    // Whether the result has been on a row.
    bool m_rowSeen = false;
};

} // namespace appfw::db
