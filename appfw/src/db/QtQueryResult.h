#pragma once

#include <memory>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "db/QueryResult.h"

namespace appfw::db {

// The rows of an executed Qt SQL query, which the result owns.
class QtQueryResult : public QueryResult
{
public:
    QtQueryResult(IDatabase* pDatabase, QSqlQuery* pQuery);
    ~QtQueryResult() override;

protected:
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

    std::unique_ptr<QSqlQuery> m_pQuery;
    // The result's columns, taken once: the query builds a new record with
    // every column on each call, which made a read by name cost a whole row.
    QSqlRecord m_columns;
};

} // namespace appfw::db
