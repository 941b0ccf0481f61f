/*
 * Checks how a query result over SQLite converts column values, reports errors and moves through
 * its rows. The fixture writes one row with differing column types to a database in a temporary
 * directory and leaves m_result on that row, so a test can read values at once. Columns are then
 * read by name, by index, through the column-index interface and through the throwing helper
 * templates. GoogleTest builds a new fixture for each test, so rows added or positions moved in
 * one test do not reach another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QTemporaryDir>

#include "SqlTestSupport.h"
#include "appfw/db/DatabaseErrors.h"
#include "appfw/db/IQueryColumns.h"
#include "appfw/db/QueryResultHelper.h"

using appfw::db::AFW_DATABASE_E_TYPE_MISMATCH;
using appfw::db::DateTime;
using appfw::db::IQueryColumns;
using appfw::db::IQueryResult;
using appfw::db::QueryResultHelper;

namespace {

// Stands in for the model's repository exception.
class ColumnException : public std::runtime_error
{
public:
    ColumnException(const std::string& message, HRESULT code) : std::runtime_error(message), m_code(code) {}
    HRESULT GetCode() const { return m_code; }

private:
    HRESULT m_code;
};

// One SQLite row of every kind of column, and a result on it.
class SqlQueryResultTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body, so the tests may use
    // m_result without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = sqltest::CreateDatabase(appfw::db::CLSID_QtSqliteDatabase);
        ASSERT_EQ(m_db->Open(nullptr, m_dir.filePath("values.sqlite").toUtf8().constData(), nullptr, nullptr), S_OK);
        ASSERT_EQ(m_db->ExecuteNonQuery("CREATE TABLE v(Number INTEGER, Big INTEGER, Negative INTEGER, Real REAL, "
                                        "Text TEXT, Stamp TEXT, Day TEXT, Empty TEXT)",
                                        nullptr),
                  S_OK);
        // 5000000000 does not fit into 32 bits, so Big needs a 64-bit getter. Empty holds NULL,
        // not a text of length zero.
        ASSERT_EQ(m_db->ExecuteNonQuery("INSERT INTO v VALUES(42, 5000000000, -7, 2.5, 'Grüße', "
                                        "'2024-03-05 10:20:30', '2024-03-05', NULL)",
                                        nullptr),
                  S_OK);
        // SELECT * keeps the order of CREATE TABLE, which fixes the indexes used below: Number 0,
        // Big 1, Negative 2, Real 3, Text 4, Stamp 5, Day 6, Empty 7.
        ASSERT_EQ(m_db->ExecuteQuery("SELECT * FROM v", &m_result), S_OK);
        ASSERT_EQ(m_result->First(), S_OK);
    }

    // Members are destroyed in reverse order, so the result and the database are released before
    // the directory is deleted.
    QTemporaryDir m_dir;
    ComPtr<appfw::db::IDatabase> m_db;
    ComPtr<IQueryResult> m_result;
};

TEST_F(SqlQueryResultTest, NumbersAcceptOnlyTheirValueTypes)
{
    int i = 0;
    unsigned int u = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    // SQLite hands every integer over as a 64-bit integer.
    EXPECT_EQ(m_result->GetValue("Number", &i), S_OK);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(m_result->GetValue("Number", &u), S_OK);
    EXPECT_EQ(u, 42u);
    EXPECT_EQ(m_result->GetValue(1, &ll), S_OK);
    EXPECT_EQ(ll, 5000000000LL);
    EXPECT_EQ(m_result->GetValue(1, &ull), S_OK);
    EXPECT_EQ(ull, 5000000000ULL);
    // A bool is read from an integer column by testing for non-zero, so -7 gives true.
    EXPECT_EQ(m_result->GetValue("Negative", &b), S_OK);
    EXPECT_TRUE(b);
    EXPECT_EQ(m_result->GetValue("Real", &f), S_OK);
    // 2.5 has an exact binary form, so float and double can be compared without a tolerance.
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(m_result->GetValue("Real", &d), S_OK);
    EXPECT_EQ(d, 2.5);

    // Values of other types are refused and leave the output zero.
    i = 9;
    // The variable held 9, so the zero must come from the refused call. The value is not cut down
    // to 2 either.
    EXPECT_EQ(m_result->GetValue("Real", &i), AFW_DATABASE_E_TYPE_MISMATCH);
    EXPECT_EQ(i, 0);
    d = 9;
    EXPECT_EQ(m_result->GetValue("Number", &d), AFW_DATABASE_E_TYPE_MISMATCH);
    EXPECT_EQ(d, 0);
    ll = 9;
    EXPECT_EQ(m_result->GetValue("Text", &ll), AFW_DATABASE_E_TYPE_MISMATCH);
    EXPECT_EQ(ll, 0);
    int length = -1;
    // The string getter differs from the numeric ones: on a type mismatch it leaves the length as
    // it was.
    EXPECT_EQ(m_result->GetValue("Number", nullptr, 0, &length), AFW_DATABASE_E_TYPE_MISMATCH);
    EXPECT_EQ(length, -1);
}

TEST_F(SqlQueryResultTest, MissingColumnsAndRowsFailAndZeroTheOutput)
{
    long long value = 9;
    EXPECT_TRUE(FAILED(m_result->GetValue("Nope", &value)));
    EXPECT_EQ(value, 0);
    value = 9;
    EXPECT_TRUE(FAILED(m_result->GetValue(99, &value)));
    EXPECT_EQ(value, 0);
    // The table has a single row, so this step goes past the end. Reading column 0 then fails
    // although the column exists.
    EXPECT_EQ(m_result->Next(), S_FALSE);
    EXPECT_TRUE(FAILED(m_result->GetValue(0, &value)));

    // A bad column is reported before a null output: -1 with a null pointer gives E_INVALIDARG,
    // while a valid column with a null pointer gives E_POINTER, even now that there is no current
    // row.
    EXPECT_EQ(m_result->GetValue(-1, static_cast<long long*>(nullptr)), E_INVALIDARG);
    EXPECT_EQ(m_result->GetValue(-1, nullptr, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_result->GetValue(static_cast<const char*>(nullptr), &value), E_INVALIDARG);
    EXPECT_EQ(m_result->GetValue("", &value), E_INVALIDARG);
    EXPECT_EQ(m_result->GetValue(0, static_cast<long long*>(nullptr)), E_POINTER);
    EXPECT_EQ(m_result->GetValue("Number", static_cast<DateTime*>(nullptr)), E_POINTER);
}

// Names are looked up as by the by-name getters: any case, the first column of
// a name, and a missing one fails with the getter's code.
TEST_F(SqlQueryResultTest, ColumnIndexesByName)
{
    ComPtr<IQueryColumns> columns;
    ASSERT_EQ(m_result->QueryInterface(appfw::db::IID_IQueryColumns, reinterpret_cast<void**>(&columns)), S_OK);
    int column = -1;
    EXPECT_EQ(columns->GetColumnIndex("Text", &column), S_OK);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(columns->GetColumnIndex("number", &column), S_OK);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(columns->GetColumnIndex("EMPTY", &column), S_OK);
    EXPECT_EQ(column, 7);
    long long value = 0;
    // Comparing with the getter's own result, not with a fixed code, ties the two lookups
    // together.
    EXPECT_EQ(columns->GetColumnIndex("Nope", &column), m_result->GetValue("Nope", &value));
    EXPECT_TRUE(FAILED(columns->GetColumnIndex("Nope", &column)));
    // The lookup of EMPTY had left 7 here, so the failed lookup wrote the -1.
    EXPECT_EQ(column, -1);
    EXPECT_EQ(columns->GetColumnIndex("", &column), E_INVALIDARG);
    EXPECT_EQ(columns->GetColumnIndex(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(columns->GetColumnIndex("Text", nullptr), E_POINTER);

    ComPtr<IQueryResult> twice;
    // The two column names differ only in case. Looking up "N" must take column 0 with -7,
    // although column 1 is spelled exactly so and holds 42.
    ASSERT_EQ(m_db->ExecuteQuery("SELECT Negative AS n, Number AS N FROM v", &twice), S_OK);
    ASSERT_EQ(twice->First(), S_OK);
    ComPtr<IQueryColumns> twiceColumns;
    ASSERT_EQ(twice->QueryInterface(appfw::db::IID_IQueryColumns, reinterpret_cast<void**>(&twiceColumns)), S_OK);
    EXPECT_EQ(twiceColumns->GetColumnIndex("N", &column), S_OK);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(twice->GetValue("N", &value), S_OK);
    EXPECT_EQ(value, -7);
}

TEST_F(SqlQueryResultTest, TextFollowsTheStringGetterConvention)
{
    const std::string text = "Grüße";
    // The size counts UTF-8 bytes: five characters, two of them two bytes long, make 7.
    const int size = static_cast<int>(text.size());
    int length = 0;
    // A null buffer asks for the length alone. Without a length pointer as well there is nowhere
    // to put an answer.
    EXPECT_EQ(m_result->GetValue("Text", nullptr, 0, &length), S_OK);
    EXPECT_EQ(length, size);
    EXPECT_EQ(m_result->GetValue("Text", nullptr, 0, nullptr), E_POINTER);

    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    // The size passed in leaves out the terminator. With 6 the text does not fit and the buffer
    // stays untouched; with 7 the call writes 8 bytes, so index 8 still holds '#'.
    EXPECT_EQ(m_result->GetValue(4, buffer, size - 1, &length), E_OUTOFMEMORY);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(m_result->GetValue(4, buffer, size, &length), S_OK);
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_EQ(buffer[size + 1], '#') << "nothing after the terminator is touched";

    // NULL reads as a successful empty text. One byte of the buffer is held back for the
    // terminator.
    EXPECT_EQ(m_result->GetValue("Empty", buffer, sizeof(buffer) - 1, &length), S_OK);
    EXPECT_EQ(length, 0);
}

TEST_F(SqlQueryResultTest, DatesByNameAndByIndex)
{
    DateTime stamp{};
    ASSERT_EQ(m_result->GetValue("Stamp", &stamp), S_OK);
    EXPECT_EQ(stamp.year, 2024);
    EXPECT_EQ(stamp.month, 3);
    EXPECT_EQ(stamp.day, 5);
    EXPECT_EQ(stamp.hour, 10);
    EXPECT_EQ(stamp.minute, 20);
    EXPECT_EQ(stamp.second, 30);

    DateTime day{};
    ASSERT_EQ(m_result->GetValue("Day", &day), S_OK);
    EXPECT_EQ(day.year, 2024);
    EXPECT_EQ(day.day, 5);
    // A text with a date alone gives midnight.
    EXPECT_EQ(day.hour + day.minute + day.second, 0);

    // Every field starts at 1, so a sum of zero shows that the failed call cleared the whole
    // structure.
    DateTime none{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(m_result->GetValue("Text", &none), AFW_DATABASE_E_TYPE_MISMATCH);
    EXPECT_EQ(none.year + none.month + none.day + none.hour + none.minute + none.second, 0);
    // By index only date and time values count; SQLite gives texts.
    EXPECT_EQ(m_result->GetValue(5, &none), AFW_DATABASE_E_TYPE_MISMATCH);
}

TEST_F(SqlQueryResultTest, CountKeepsThePosition)
{
    // Together with the fixture's 42 the ordered rows are 1, 2, 42.
    ASSERT_EQ(m_db->ExecuteNonQuery("INSERT INTO v(Number) VALUES(1),(2)", nullptr), S_OK);
    ComPtr<IQueryResult> result;
    ASSERT_EQ(m_db->ExecuteQuery("SELECT Number FROM v ORDER BY Number", &result), S_OK);
    int count = -1;
    // Counting before the first move must not use up a row: two Next calls afterwards have to end
    // on 2.
    EXPECT_EQ(result->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(result->Next(), S_OK);
    ASSERT_EQ(result->Next(), S_OK);
    EXPECT_EQ(result->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    int number = 0;
    EXPECT_EQ(result->GetValue(0, &number), S_OK);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(result->Previous(), S_OK);
    // The position is now before the first row, and Last must still work from there.
    EXPECT_EQ(result->Previous(), S_FALSE);
    EXPECT_EQ(result->Last(), S_OK);
    EXPECT_EQ(result->GetValue(0, &number), S_OK);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(result->GetCount(nullptr), E_POINTER);

    ComPtr<IQueryResult> empty;
    // WHERE 0 matches nothing, so the query succeeds with an empty result. The count must
    // overwrite the 3 left from above.
    ASSERT_EQ(m_db->ExecuteQuery("SELECT * FROM v WHERE 0", &empty), S_OK);
    EXPECT_EQ(empty->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(empty->First(), S_FALSE);
    EXPECT_EQ(empty->Next(), S_FALSE);
}

TEST_F(SqlQueryResultTest, AResultKeepsItsDatabase)
{
    // This drops the fixture's reference, so the read below depends on what the result itself
    // keeps alive.
    m_db.Reset();
    int number = 0;
    EXPECT_EQ(m_result->GetValue("Number", &number), S_OK);
    EXPECT_EQ(number, 42);
}

TEST_F(SqlQueryResultTest, HelperReadsTypedColumns)
{
    EXPECT_EQ(QueryResultHelper::GetValue<long long>(m_result, "Big"), 5000000000LL);
    EXPECT_EQ(QueryResultHelper::GetValue<int>(m_result, "Negative"), -7);
    EXPECT_TRUE(QueryResultHelper::GetValue<bool>(m_result, "Number"));
    EXPECT_EQ(QueryResultHelper::GetValue<DateTime>(m_result, "Stamp").minute, 20);
    EXPECT_EQ(QueryResultHelper::GetValue<std::string>(m_result, "Text"), "Grüße");
    // The helper turns NULL into an empty string and does not throw.
    EXPECT_EQ(QueryResultHelper::GetValue<std::string>(m_result, "Empty"), "");
}

TEST_F(SqlQueryResultTest, HelperThrowsForMissingColumns)
{
    try
    {
        // The second template argument names the exception type to throw for a missing column.
        QueryResultHelper::GetValue<long long, ColumnException>(m_result, "Nope");
        FAIL() << "no exception";
    }
    catch (const ColumnException& e)
    {
        EXPECT_STREQ(e.what(), "Not found column. (ColumnName=Nope)");
        EXPECT_EQ(e.GetCode(), AFW_E_UNEXPECTED);
    }
    try
    {
        // Without that argument a failed conversion arrives as DatabaseException, carrying the
        // getter's code.
        QueryResultHelper::GetValue<int>(m_result, "Text");
        FAIL() << "no exception";
    }
    catch (const appfw::db::DatabaseException& e)
    {
        EXPECT_EQ(e.GetCode(), AFW_DATABASE_E_TYPE_MISMATCH);
    }
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((QueryResultHelper::GetValue<bool, ColumnException>(m_result, "Nope")), ColumnException);
    EXPECT_THROW((QueryResultHelper::GetValue<DateTime, ColumnException>(m_result, "Nope")), ColumnException);
    try
    {
        // Strings take another path: the length is asked for first, and its failure throws
        // DatabaseException even though ColumnException was requested.
        QueryResultHelper::GetValue<std::string, ColumnException>(m_result, "Nope");
        FAIL() << "no exception";
    }
    catch (const appfw::db::DatabaseException& e)
    {
        EXPECT_STREQ(e.what(), "Failed to get string length. (ColumnName=Nope)");
        EXPECT_EQ(e.GetCode(), E_INVALIDARG);
    }
}

} // namespace
