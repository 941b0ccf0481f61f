#include "db/QtQueryResult.h"

#include <initializer_list>

#include <QDateTime>
#include <QSqlRecord>

#include "appfw/db/DatabaseErrors.h"
#include "db/QtSqlError.h"

namespace appfw::db {

namespace {

bool IsOneOf(const QVariant& variant, std::initializer_list<QVariant::Type> types)
{
    for (QVariant::Type type : types)
    {
        if (variant.type() == type)
            return true;
    }
    return false;
}

// Reads an accepted variant into value; false for a type that T does not accept.
bool FromVariant(const QVariant& variant, int& value)
{
    if (!IsOneOf(variant, {QVariant::Int, QVariant::UInt, QVariant::LongLong, QVariant::ULongLong}))
        return false;
    value = variant.toInt();
    return true;
}

bool FromVariant(const QVariant& variant, unsigned int& value)
{
    if (!IsOneOf(variant, {QVariant::UInt, QVariant::LongLong, QVariant::ULongLong}))
        return false;
    value = variant.toUInt();
    return true;
}

bool FromVariant(const QVariant& variant, long long& value)
{
    if (!IsOneOf(variant, {QVariant::LongLong, QVariant::ULongLong}))
        return false;
    value = variant.toLongLong();
    return true;
}

bool FromVariant(const QVariant& variant, unsigned long long& value)
{
    if (!IsOneOf(variant, {QVariant::LongLong, QVariant::ULongLong}))
        return false;
    value = variant.toULongLong();
    return true;
}

bool FromVariant(const QVariant& variant, float& value)
{
    if (variant.type() != QVariant::Double)
        return false;
    value = variant.toFloat();
    return true;
}

bool FromVariant(const QVariant& variant, double& value)
{
    if (variant.type() != QVariant::Double)
        return false;
    value = variant.toDouble();
    return true;
}

bool FromVariant(const QVariant& variant, bool& value)
{
    if (!IsOneOf(variant, {QVariant::Int, QVariant::UInt, QVariant::LongLong, QVariant::ULongLong}))
        return false;
    value = variant.toULongLong() != 0;
    return true;
}

bool FromVariant(const QVariant& variant, std::string& value)
{
    if (variant.type() != QVariant::String)
        return false;
    value = variant.toString().toStdString();
    return true;
}

void SetDate(const QDate& date, DateTime& value)
{
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
}

void SetTime(const QTime& time, DateTime& value)
{
    value.hour = time.hour();
    value.minute = time.minute();
    value.second = time.second();
}

// By index only values of the date and time types are read.
bool FromVariant(const QVariant& variant, DateTime& value)
{
    switch (variant.type())
    {
    case QVariant::Date:
        SetDate(variant.toDate(), value);
        return true;
    case QVariant::Time:
        SetTime(variant.toTime(), value);
        return true;
    case QVariant::DateTime:
        SetDate(variant.toDateTime().date(), value);
        SetTime(variant.toDateTime().time(), value);
        return true;
    default:
        return false;
    }
}

} // namespace

QtQueryResult::QtQueryResult(IDatabase* pDatabase, QSqlQuery* pQuery)
    : QueryResult("QtQueryResult", pDatabase), m_pQuery(pQuery), m_columns(pQuery->record())
{
}

// The query goes before the base releases the database that owns its connection.
QtQueryResult::~QtQueryResult() = default;

HRESULT QtQueryResult::OnGetCount(int& count)
{
    const int position = m_pQuery->at();
    count = m_pQuery->last() ? m_pQuery->at() + 1 : 0;
    if (position == QSql::AfterLastRow)
    {
        m_pQuery->last();
        m_pQuery->next();
    }
    else
    {
        // A negative position puts the result before the first row.
        m_pQuery->seek(position);
    }
    return S_OK;
}

HRESULT QtQueryResult::OnNext()
{
    return m_pQuery->next() ? S_OK : S_FALSE;
}

HRESULT QtQueryResult::OnPrevious()
{
    return m_pQuery->previous() ? S_OK : S_FALSE;
}

HRESULT QtQueryResult::OnFirst()
{
    return m_pQuery->first() ? S_OK : S_FALSE;
}

HRESULT QtQueryResult::OnLast()
{
    return m_pQuery->last() ? S_OK : S_FALSE;
}

HRESULT QtQueryResult::Value(int column, QVariant& value)
{
    value = m_pQuery->value(column);
    return value.isValid() ? S_OK : QtSqlError(m_pQuery->lastError()).GetCode();
}

HRESULT QtQueryResult::Value(const char* name, QVariant& value)
{
    const int column = m_columns.indexOf(QString::fromUtf8(name));
    if (column < 0)
    {
        value = QVariant();
        return QtSqlError(m_pQuery->lastError()).GetCode();
    }
    return Value(column, value);
}

template <class Key, class T>
HRESULT QtQueryResult::Convert(Key key, T& value)
{
    QVariant variant;
    const HRESULT hr = Value(key, variant);
    if (FAILED(hr))
        return hr;
    return FromVariant(variant, value) ? S_OK : AFW_DATABASE_E_TYPE_MISMATCH;
}

HRESULT QtQueryResult::OnGetValue(int column, int& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, int& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, unsigned int& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, unsigned int& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, long long& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, long long& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, unsigned long long& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, unsigned long long& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, float& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, float& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, double& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, double& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, bool& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, bool& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, std::string& value)
{
    return Convert(column, value);
}

HRESULT QtQueryResult::OnGetValue(const char* name, std::string& value)
{
    return Convert(name, value);
}

HRESULT QtQueryResult::OnGetValue(int column, DateTime& value)
{
    return Convert(column, value);
}

// By name any value that converts to a date and time, or else to a date, is read.
HRESULT QtQueryResult::OnGetValue(const char* name, DateTime& value)
{
    QVariant variant;
    const HRESULT hr = Value(name, variant);
    if (FAILED(hr))
        return hr;
    const QDateTime dateTime = variant.toDateTime();
    if (dateTime.isValid())
    {
        SetDate(dateTime.date(), value);
        SetTime(dateTime.time(), value);
        return S_OK;
    }
    const QDate date = variant.toDate();
    if (!date.isValid())
        return AFW_DATABASE_E_TYPE_MISMATCH;
    SetDate(date, value);
    return S_OK;
}

} // namespace appfw::db
