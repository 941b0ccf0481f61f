/*
 * Tests what the Database base class does around its hooks: argument checks, the open state,
 * retries and transaction counting. FakeDatabase replaces the hooks, so a public call passes the
 * base class checks and then reaches Next, which counts it and answers with the next scripted
 * result. Tests fill the script, make a call and compare the returned code and the number of hook
 * calls. The fixture's Open helper resets that number, so later counts leave the opening out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "appfw/db/DatabaseErrors.h"
#include "db/Database.h"

using appfw::db::BoundValue;
using appfw::db::IQueryResult;

namespace {

// The usual scripted failure; tests mix in other codes where they must see which attempt's result
// was returned.
constexpr HRESULT kFailure = appfw::db::AFW_DATABASE_E_STATEMENT;

// Hooks that answer from a script and count their calls.
class FakeDatabase : public appfw::db::Database
{
public:
    FakeDatabase() : Database("FakeDatabase", appfw::db::DatabaseType::SQLite) {}

    std::deque<HRESULT> results; // one per hook call; S_OK when empty
    int calls = 0;
    int boundCalls = 0;
    int lastCount = -1;

protected:
    // Takes one scripted result per hook call and succeeds once the script is used up. A script of
    // one failure thus means "fail once, then work".
    HRESULT Next()
    {
        ++calls;
        if (results.empty())
            return S_OK;
        const HRESULT hr = results.front();
        results.pop_front();
        return hr;
    }
    HRESULT OnOpen(const char*, const char*, const char*, const char*) override { return Next(); }
    HRESULT OnClose() override { return Next(); }
    HRESULT OnExecuteNonQuery(const char*, int& affected) override
    {
        // Set even when the scripted result is a failure, so tests can see that the base class
        // does not pass on the count of a failed statement. The value differs from the 3 of the
        // bound hook, which tells which of the two ran.
        affected = 7;
        return Next();
    }
    HRESULT OnExecuteQuery(const char*, IQueryResult**) override { return Next(); }
    HRESULT OnBeginTransaction() override { return Next(); }
    HRESULT OnCommitTransaction() override { return Next(); }
    HRESULT OnRollbackTransaction() override { return Next(); }
    HRESULT OnExecuteNonQueryWithValues(const char*, const BoundValue*, int count, int& affected) override
    {
        ++boundCalls;
        lastCount = count;
        affected = 3;
        return Next();
    }
    HRESULT OnExecuteQueryWithValues(const char*, const BoundValue*, int, IQueryResult**) override { return Next(); }
};

class DatabaseTest : public ::testing::Test
{
protected:
    // The object is reference counted: the fixture takes its own reference here and gives it back
    // in the destructor instead of deleting the object. m_db is already set, since member
    // initializers run before this body.
    DatabaseTest() { m_db->AddRef(); }
    ~DatabaseTest() override { m_db->Release(); }

    void Open()
    {
        ASSERT_EQ(m_db->Open("", "file", "", ""), S_OK);
        // Forgets the hook call made by opening.
        m_db->calls = 0;
    }

    FakeDatabase* m_db = new FakeDatabase();
};

TEST_F(DatabaseTest, OpenAndClose)
{
    EXPECT_EQ(m_db->Close(), S_FALSE);
    m_db->results = {kFailure};
    // A failed open leaves the database closed, so the second call reaches the hook again. The
    // third finds it open and answers S_FALSE without a hook call, which makes two calls in all.
    EXPECT_EQ(m_db->Open(nullptr, "file", nullptr, nullptr), kFailure);
    EXPECT_EQ(m_db->Open(nullptr, "file", nullptr, nullptr), S_OK);
    EXPECT_EQ(m_db->Open(nullptr, "file", nullptr, nullptr), S_FALSE);
    EXPECT_EQ(m_db->calls, 2);
    m_db->results = {kFailure};
    // A failed close leaves the database open, so closing can be tried again.
    EXPECT_EQ(m_db->Close(), kFailure);
    EXPECT_EQ(m_db->Close(), S_OK);
    EXPECT_EQ(m_db->Close(), S_FALSE);
}

TEST_F(DatabaseTest, StatementChecksComeBeforeTheOpenCheck)
{
    IQueryResult* pResult = nullptr;
    const BoundValue value = BoundValue::Integer(1);
    // The database is never opened in this test, so getting an argument error instead of
    // AFW_E_NOT_OPEN proves the order of the checks.
    EXPECT_EQ(m_db->ExecuteNonQuery("", nullptr), E_INVALIDARG);
    EXPECT_EQ(m_db->ExecuteNonQuery(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_db->ExecuteQuery("", &pResult), E_INVALIDARG);
    EXPECT_EQ(m_db->ExecuteQuery("SELECT 1", nullptr), E_POINTER);
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("x", &value, -1, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("x", nullptr, 1, nullptr), E_POINTER);
    EXPECT_EQ(m_db->ExecuteQueryWithValues("x", nullptr, 1, &pResult), E_POINTER);

    int affected = 5;
    EXPECT_EQ(m_db->ExecuteNonQuery("DELETE FROM t", &affected), AFW_E_NOT_OPEN);
    EXPECT_EQ(m_db->ExecuteQuery("SELECT 1", &pResult), AFW_E_NOT_OPEN);
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("x", &value, 1, nullptr), AFW_E_NOT_OPEN);
    EXPECT_EQ(m_db->BeginTransaction(), AFW_E_NOT_OPEN);
    // Neither bad arguments nor a closed database may reach a hook.
    EXPECT_EQ(m_db->calls, 0);
}

TEST_F(DatabaseTest, AFailingStatementIsTriedTenTimes)
{
    Open();
    m_db->results = std::deque<HRESULT>(10, kFailure);
    // The last of the ten results has its own code, which shows that the caller gets the result of
    // the final attempt, not of the first.
    m_db->results.back() = appfw::db::AFW_DATABASE_E_UNKNOWN;
    int affected = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_db->ExecuteNonQuery("DELETE FROM t", &affected), appfw::db::AFW_DATABASE_E_UNKNOWN);
    // The hooks return at once, so the 100 ms must come from pauses between the attempts. A caller
    // is blocked for that long by a statement that keeps failing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(m_db->calls, 10);
    // The hook wrote 7 each time and the caller had 5; after a failure the count is reset to 0.
    EXPECT_EQ(affected, 0);
}

TEST_F(DatabaseTest, AStatementThatFailsOnceSucceedsOnTheRetry)
{
    Open();
    m_db->results = {kFailure};
    int affected = 0;
    EXPECT_EQ(m_db->ExecuteNonQuery("DELETE FROM t", &affected), S_OK);
    // One failure and one success; the retry stops at the first success and passes on its count.
    EXPECT_EQ(m_db->calls, 2);
    EXPECT_EQ(affected, 7);
}

TEST_F(DatabaseTest, BoundValuesGoToTheirOwnHooks)
{
    Open();
    const BoundValue values[] = {BoundValue::Text("O'Brien"), BoundValue::Integer(2)};
    int affected = 0;
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("UPDATE t SET a=? WHERE b=?", values, 2, &affected), S_OK);
    EXPECT_EQ(m_db->boundCalls, 1);
    EXPECT_EQ(m_db->lastCount, 2);
    EXPECT_EQ(affected, 3);

    // Without values the statement runs as a plain one.
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("DELETE FROM t", nullptr, 0, &affected), S_OK);
    EXPECT_EQ(m_db->boundCalls, 1);
    EXPECT_EQ(affected, 7);

    m_db->results = std::deque<HRESULT>(10, kFailure);
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("UPDATE t SET a=?", values, 1, &affected), kFailure);
    // One call from above plus ten failed attempts: statements with values are retried like plain
    // ones.
    EXPECT_EQ(m_db->boundCalls, 11);
    EXPECT_EQ(affected, 0);
}

TEST_F(DatabaseTest, TransactionsAreCounted)
{
    EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);
    EXPECT_EQ(m_db->RollbackTransaction(), AFW_E_NOT_OPEN);
    Open();
    // Being open is not enough: without a running transaction a commit gives the same
    // AFW_E_NOT_OPEN as on a closed database, and no hook is called.
    EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);
    EXPECT_EQ(m_db->calls, 0);

    m_db->results = {kFailure};
    // The failure comes back at once. A retry would have met the empty script and succeeded, so
    // beginning is not retried, and the failed begin does not count.
    EXPECT_EQ(m_db->BeginTransaction(), kFailure);
    EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);

    // The count goes 1, 2, then 1 after the commit. The failed rollback leaves it at 1, the next
    // one brings it to 0, and the last commit finds nothing to end.
    EXPECT_EQ(m_db->BeginTransaction(), S_OK);
    EXPECT_EQ(m_db->BeginTransaction(), S_OK);
    EXPECT_EQ(m_db->CommitTransaction(), S_OK);
    m_db->results = {appfw::db::AFW_DATABASE_E_TRANSACTION};
    EXPECT_EQ(m_db->RollbackTransaction(), appfw::db::AFW_DATABASE_E_TRANSACTION);
    EXPECT_EQ(m_db->RollbackTransaction(), S_OK);
    EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);
}

TEST_F(DatabaseTest, AnswersItsInterfaces)
{
    ComPtr<appfw::logging::ISetLogManager> setter;
    ASSERT_EQ(m_db->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&setter)), S_OK);
    // Reaching the method shows that the queried pointer is usable; a null manager is refused.
    EXPECT_EQ(setter->SetLogManager(nullptr), E_POINTER);
    appfw::db::DatabaseType type{};
    EXPECT_EQ(m_db->GetDatabaseType(nullptr), E_POINTER);
    EXPECT_EQ(m_db->GetDatabaseType(&type), S_OK);
    EXPECT_EQ(type, appfw::db::DatabaseType::SQLite);
}

} // namespace
