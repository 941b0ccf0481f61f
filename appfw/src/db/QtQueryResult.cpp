/*
 * Reads the rows of an executed query and turns column values into the caller's types. Moves go
 * through Moved, which records how far the rows have been read. Next steps the query as it is,
 * while moves that may go back, and the count, first have AllowRandomAccess put a second run in
 * place of a forward-only one. Reads go through Value, by position or by name, and then mostly to
 * the FromVariant of the target type, which refuses unsuitable variants. On destruction the
 * statement goes back to its cache unless it holds too many rows.
 */
#include "db/QtQueryResult.h"

#include <initializer_list>
#include <utility>

#include <QDateTime>
#include <QSqlDriver>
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

// Only 64-bit variants are accepted: a column that the driver delivers as Int can be read as int
// or bool, but is a type mismatch here.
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
    // Any integer but 0 is true; -1 becomes a large unsigned number and so reads as true too.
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
    // A date sets only year, month and day, and a time only hour, minute and second; the other
    // fields keep what the caller had in them.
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

// A statement whose result held more rows than this is not kept for the next
// execution of its text: Qt would keep the rows with it until then.
constexpr int kKeptRows = 32;

} // namespace

// The record is taken from m_query, since the parameter has been moved from by then. This relies
// on m_query being declared before m_columns.
QtQueryResult::QtQueryResult(IDatabase* pDatabase, QtPreparedQuery query)
    : QueryResult("QtQueryResult", pDatabase), m_query(std::move(query)), m_columns(m_query->record())
{
}

// The query goes (back to its connection's statements) before the base
// releases the database that owns the connection.
QtQueryResult::~QtQueryResult()
{
    // Discard cuts the tie to the cache, so m_query deletes the statement with its rows when it is
    // destroyed after this body. 32 rows are still kept, 33 are not.
    if (m_rowsHeld > kKeptRows)
        m_query.Discard();
}

HRESULT QtQueryResult::Moved(bool onRow)
{
    m_rowSeen = m_rowSeen || onRow;
    // The count only grows: reaching index 9 means ten rows held, and going back to index 3 leaves
    // it at ten. The random-access query is not counted because it never goes to the cache.
    if (onRow && !m_pRandom && !m_query->isForwardOnly() && m_query->at() >= m_rowsHeld)
        m_rowsHeld = m_query->at() + 1;
    return onRow ? S_OK : S_FALSE;
}

// A query read forward stands after its last row without having been on one
// only when it has none; Qt puts an empty result there when it executes it.
bool QtQueryResult::IsKnownEmpty() const
{
    return !m_pRandom && m_query->isForwardOnly() && m_query->at() == QSql::AfterLastRow && !m_rowSeen;
}

// Runs the statement again with the same values, moves the new query to the current row and lets
// it replace the forward one. m_pRandom is set only at the end, so after a failure the result
// still stands where it was on the first query. Later calls return at once, as the new query is
// not forward-only.
HRESULT QtQueryResult::AllowRandomAccess()
{
    if (!Query().isForwardOnly())
        return S_OK;
    auto pRandom = std::make_unique<QSqlQuery>(m_query->driver()->createResult());
    if (!pRandom->prepare(m_query->lastQuery()))
        return QtSqlError(pRandom->lastError()).GetCode();
    const int values = m_query->boundValues().size();
    for (int i = 0; i < values; ++i)
        pRandom->bindValue(i, m_query->boundValue(i));
    if (!pRandom->exec())
        return QtSqlError(pRandom->lastError()).GetCode();
    // Index 4 is restored by seeking to the fifth row. The position after the last row is reached
    // by stepping past it, and before the first row nothing is needed, since a fresh query stands
    // there.
    const int position = m_query->at();
    if (position >= 0)
    {
        pRandom->seek(position);
    }
    else if (position == QSql::AfterLastRow)
    {
        pRandom->last();
        pRandom->next();
    }
    m_pRandom = std::move(pRandom);
    return S_OK;
}

HRESULT QtQueryResult::OnGetCount(int& count)
{
    if (IsKnownEmpty())
    {
        count = 0;
        return S_OK;
    }
    const HRESULT hr = AllowRandomAccess();
    if (FAILED(hr))
        return hr;
    QSqlQuery& query = Query();
    const int position = query.at();
    // On the last row at() is its zero-based index, so twelve rows give 11 + 1; without rows
    // last() fails and the count is 0. Moved also notes that a query not read forward now holds
    // all of them.
    count = Moved(query.last()) == S_OK ? query.at() + 1 : 0;
    // The caller's position must survive the count. AfterLastRow is negative, so seeking to it
    // would end up before the first row instead.
    if (position == QSql::AfterLastRow)
    {
        query.last();
        query.next();
    }
    else
    {
        // A negative position puts the result before the first row.
        query.seek(position);
    }
    return S_OK;
}

HRESULT QtQueryResult::OnNext()
{
    // Both kinds of query can step forward, so this never causes a second run.
    return Moved(Query().next());
}

HRESULT QtQueryResult::OnPrevious()
{
    // With no row to go to, the statement need not run a second time.
    if (IsKnownEmpty())
        return S_FALSE;
    const HRESULT hr = AllowRandomAccess();
    return FAILED(hr) ? hr : Moved(Query().previous());
}

// From before the first row a query read forward moves on as it is.
HRESULT QtQueryResult::OnFirst()
{
    if (IsKnownEmpty())
        return S_FALSE;
    // Any other position, even the first row itself, needs random access.
    const HRESULT hr = Query().at() == QSql::BeforeFirstRow ? S_OK : AllowRandomAccess();
    return FAILED(hr) ? hr : Moved(Query().first());
}

HRESULT QtQueryResult::OnLast()
{
    if (IsKnownEmpty())
        return S_FALSE;
    const HRESULT hr = AllowRandomAccess();
    return FAILED(hr) ? hr : Moved(Query().last());
}

// Looked up as QSqlRecord::indexOf does, through the look-ups kept with the
// statement.
HRESULT QtQueryResult::OnGetColumnIndex(const char* name, int& column)
{
    // The look-ups live with the statement and can outlast this result, so each result hands over
    // its own columns before its first search. One read only by index never does.
    if (!m_columnsUsed)
    {
        m_query.Columns().Use(m_columns);
        m_columnsUsed = true;
    }
    column = m_query.Columns().Find(name);
    // An unknown name is not a Qt error in itself; with none recorded, GetCode gives
    // AFW_E_UNEXPECTED.
    if (column < 0)
        return QtSqlError(Query().lastError()).GetCode();
    return S_OK;
}

HRESULT QtQueryResult::Value(int column, QVariant& value)
{
    value = Query().value(column);
    // Qt returns an invalid variant when the query is not on a row or the column is out of range.
    return value.isValid() ? S_OK : QtSqlError(Query().lastError()).GetCode();
}

HRESULT QtQueryResult::Value(const char* name, QVariant& value)
{
    int column = -1;
    const HRESULT hr = OnGetColumnIndex(name, column);
    if (FAILED(hr))
    {
        value = QVariant();
        return hr;
    }
    return Value(column, value);
}

// The key's type selects the Value overload and T the FromVariant overload. On failure the
// caller's value stays untouched, whether the read or the conversion failed.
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

// Text is a mismatch here even when it spells a date; the read by name below converts it if it
// can.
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
    // A plain date converts to midnight of its day, so by name its time fields become 0, where the
    // read by index leaves them alone.
    const QDateTime dateTime = variant.toDateTime();
    if (dateTime.isValid())
    {
        SetDate(dateTime.date(), value);
        SetTime(dateTime.time(), value);
        return S_OK;
    }
    const QDate date = variant.toDate();
    // A plain time converts to neither, so by name it is a mismatch.
    if (!date.isValid())
        return AFW_DATABASE_E_TYPE_MISMATCH;
    SetDate(date, value);
    return S_OK;
}

} // namespace appfw::db
