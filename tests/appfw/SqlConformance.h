/*
 * Puts one database after another through bound values, repeated statements, transactions,
 * failures and use from several threads. A SqlTarget names the class to create and supplies the
 * functions that fill or spoil its settings. The fixture opens the database with them and creates
 * a table, which it drops after the test, so each test starts with an empty one. The tests work
 * through IDatabase and the results it returns, with ? as the placeholder for every target.
 */
#pragma once

// The behaviour that every SQL database class shares, written once and run
// against SQLite here and against real PostgreSQL and MariaDB servers in the
// server tests: include this header in one test file and instantiate
// SqlConformance with the targets.

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include "SqlTestSupport.h"
#include "appfw/db/DatabaseErrors.h"
#include "appfw/db/QueryResultHelper.h"

namespace sqltest {

struct OpenSettings
{
    std::string host;
    std::string database;
    std::string user;
    std::string password;
};

struct SqlTarget
{
    // Also becomes part of the test name through PrintTarget, so it must be unique, not empty and
    // made of letters and digits.
    const char* name;
    GUID clsid;
    appfw::db::DatabaseType type;
    // The name of the Qt driver, needed only by DriverProblem to connect without the class under
    // test.
    const char* driver;
    // Fills the settings of a reachable database (scratch is an empty directory
    // of the test); otherwise gives the reason and false.
    std::function<bool(const std::string& scratch, OpenSettings& settings, std::string& reason)> settings;
    // Turns good settings into settings that cannot connect.
    std::function<void(OpenSettings& settings)> spoil;
};

// GoogleTest finds this function through the namespace of SqlTarget; without it, a failure message
// would show the target as raw bytes.
inline void PrintTo(const SqlTarget& target, std::ostream* os)
{
    *os << target.name;
}

// Meant as the name generator of the instantiation, so that tests are named after their target
// instead of numbered.
inline std::string PrintTarget(const ::testing::TestParamInfo<SqlTarget>& info)
{
    return info.param.name;
}

class SqlConformance : public ::testing::TestWithParam<SqlTarget>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        std::string reason;
        // An unreachable database fails the test instead of skipping it, and the message carries
        // the reason.
        ASSERT_TRUE(GetParam().settings(m_scratch.path().toStdString(), m_settings, reason))
            << GetParam().name << " is not reachable: " << reason;
        m_db = CreateDatabase(GetParam().clsid);
        ASSERT_TRUE(m_db);
        // The streamed text is evaluated only on failure, so the extra connection of DriverProblem
        // is not made in a good run.
        ASSERT_EQ(Open(m_db), S_OK) << GetParam().name << " does not open: " << DriverProblem(m_settings);
        // Set only after the database has opened, because TearDown drops a table as soon as this
        // name is not empty. The process id keeps simultaneous runs on one machine apart.
        m_table = "conformance_" + std::to_string(::getpid());
        // Id alone refuses NULL. AFailedExecutionDoesNotSpoilItsText relies on that for its
        // failing insert, and BoundNumbersAndNulls needs the other columns to accept NULL.
        ASSERT_EQ(m_db->ExecuteNonQuery(("CREATE TABLE " + m_table +
                                         "(Id BIGINT NOT NULL, Name VARCHAR(200), Note TEXT, Ratio DOUBLE PRECISION)")
                                            .c_str(),
                                        nullptr),
                  S_OK);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp has failed, so there may be no database or no
        // table name yet. The result is ignored, as the table may not have been created.
        if (m_db && !m_table.empty())
            m_db->ExecuteNonQuery(("DROP TABLE " + m_table).c_str(), nullptr);
    }

    HRESULT Open(appfw::db::IDatabase* pDb) const
    {
        return pDb->Open(m_settings.host.c_str(), m_settings.database.c_str(), m_settings.user.c_str(),
                         m_settings.password.c_str());
    }

    // What the driver itself says about the settings, for failure messages.
    std::string DriverProblem(const OpenSettings& settings) const
    {
        std::string text;
        {
            // A connection name of its own leaves Qt's default connection alone. The inner block
            // destroys db before removeDatabase, because Qt expects no object to use a connection
            // that is being removed; the error text is copied out first.
            QSqlDatabase db = QSqlDatabase::addDatabase(GetParam().driver, "probe");
            db.setHostName(QString::fromStdString(settings.host));
            db.setDatabaseName(QString::fromStdString(settings.database));
            db.setUserName(QString::fromStdString(settings.user));
            db.setPassword(QString::fromStdString(settings.password));
            text = db.open() ? "the driver itself connects" : db.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("probe");
        return text;
    }

    HRESULT Insert(appfw::db::IDatabase* pDb, long long id, const char* name, int* pAffected = nullptr) const
    {
        // The values fill the placeholders in order. Note and Ratio are not named in the statement
        // and become NULL.
        const appfw::db::BoundValue values[] = {appfw::db::BoundValue::Integer(id), appfw::db::BoundValue::Text(name)};
        return pDb->ExecuteNonQueryWithValues(("INSERT INTO " + m_table + "(Id,Name)VALUES(?,?)").c_str(), values, 2,
                                              pAffected);
    }

    // Counts over the connection of the calling thread, so inside a transaction the result
    // includes that transaction's own rows.
    long long Count(appfw::db::IDatabase* pDb) const { return QueryNumber(pDb, "SELECT COUNT(*) FROM " + m_table); }

    // Declared before m_db and therefore destroyed after it, so the fixture releases its database
    // before the directory is deleted.
    QTemporaryDir m_scratch;
    OpenSettings m_settings;
    ComPtr<appfw::db::IDatabase> m_db;
    std::string m_table;
};

TEST_P(SqlConformance, ReportsItsType)
{
    appfw::db::DatabaseType type{};
    ASSERT_EQ(m_db->GetDatabaseType(&type), S_OK);
    EXPECT_EQ(type, GetParam().type);
}

TEST_P(SqlConformance, BoundTextsComeBackIdentical)
{
    using appfw::db::QueryResultHelper;
    // These texts hold quotes, backslashes, LIKE wildcards, multi-byte characters, a placeholder
    // and a whole statement, all of which must be stored as plain data. The empty text must stay a
    // text: as NULL it would not be found by Name=? below.
    const std::vector<std::string> texts = {"O'Brien",
                                            "back\\slash \\' \\\\",
                                            "100% _sure_",
                                            "Grüße aus Köln – Ελλάδα 東京 😀",
                                            "x');DROP TABLE " + m_table + ";--",
                                            "\"double\" `back` ?",
                                            ""};
    // The index becomes the Id, so a row found by its text can be matched to the entry it came
    // from.
    for (size_t i = 0; i < texts.size(); ++i)
    {
        int affected = 0;
        ASSERT_EQ(Insert(m_db, static_cast<long long>(i), texts[i].c_str(), &affected), S_OK) << texts[i];
        EXPECT_EQ(affected, 1);
    }
    // This also shows that the table survived the text that contains DROP TABLE.
    ASSERT_EQ(Count(m_db), static_cast<long long>(texts.size()));

    for (size_t i = 0; i < texts.size(); ++i)
    {
        const appfw::db::BoundValue value = appfw::db::BoundValue::Text(texts[i].c_str());
        ComPtr<appfw::db::IQueryResult> result;
        ASSERT_EQ(m_db->ExecuteQueryWithValues(("SELECT Id,Name FROM " + m_table + " WHERE Name=?").c_str(), &value, 1,
                                               &result),
                  S_OK);
        ASSERT_EQ(result->Next(), S_OK) << texts[i];
        EXPECT_EQ(QueryResultHelper::GetValue<long long>(result, "Id"), static_cast<long long>(i));
        EXPECT_EQ(QueryResultHelper::GetValue<std::string>(result, "Name"), texts[i]);
        EXPECT_EQ(result->Next(), S_FALSE) << "only the row with exactly this text: " << texts[i];
    }
}

TEST_P(SqlConformance, BoundNumbersAndNulls)
{
    // 1LL << 40 is 1099511627776, too large for 32 bits, so a shortened Id would be noticed. A
    // null text must be stored as NULL just like Null(). 0.25 is exact in binary, which allows the
    // plain comparison below.
    const appfw::db::BoundValue values[] = {appfw::db::BoundValue::Integer(1LL << 40),
                                            appfw::db::BoundValue::Text(nullptr), appfw::db::BoundValue::Real(0.25),
                                            appfw::db::BoundValue::Null()};
    ASSERT_EQ(
        m_db->ExecuteNonQueryWithValues(("INSERT INTO " + m_table + "(Id,Name,Ratio,Note)VALUES(?,?,?,?)").c_str(),
                                        values, 4, nullptr),
        S_OK);
    ComPtr<appfw::db::IQueryResult> result;
    // The bound value is the real 0.25, compared with a BIGINT column; the row passes because its
    // Id is far larger.
    ASSERT_EQ(m_db->ExecuteQueryWithValues(
                  ("SELECT Id,Ratio FROM " + m_table + " WHERE Name IS NULL AND Note IS NULL AND Id>?").c_str(),
                  &values[2], 1, &result),
              S_OK);
    ASSERT_EQ(result->First(), S_OK);
    long long id = 0;
    double ratio = 0;
    EXPECT_EQ(result->GetValue("Id", &id), S_OK);
    EXPECT_EQ(id, 1LL << 40);
    EXPECT_EQ(result->GetValue("Ratio", &ratio), S_OK);
    EXPECT_EQ(ratio, 0.25);
}

// Statements are prepared once per text and connection and kept: each
// execution of a kept statement sees only its own values, and two open results
// of one text never share one.
TEST_P(SqlConformance, OneTextRunsWithEachExecutionsOwnValues)
{
    for (long long id = 1; id <= 5; ++id)
        ASSERT_EQ(Insert(m_db, id, ("name " + std::to_string(id)).c_str()), S_OK);
    const std::string byId = "SELECT Id,Name FROM " + m_table + " WHERE Id>=? ORDER BY Id";
    // The value ends with this call while the result is read later, so the result must not depend
    // on it. EXPECT_EQ is used because ASSERT_EQ cannot leave a function that returns something.
    const auto open = [&](long long from) {
        const appfw::db::BoundValue value = appfw::db::BoundValue::Integer(from);
        ComPtr<appfw::db::IQueryResult> result;
        EXPECT_EQ(m_db->ExecuteQueryWithValues(byId.c_str(), &value, 1, &result), S_OK);
        return result;
    };
    const auto idOf = [](appfw::db::IQueryResult* pResult) {
        return appfw::db::QueryResultHelper::GetValue<long long>(pResult, "Id");
    };
    for (long long from = 5; from >= 1; --from)
    {
        ComPtr<appfw::db::IQueryResult> result = open(from);
        int count = 0;
        ASSERT_EQ(result->GetCount(&count), S_OK);
        // With Ids 1 to 5, starting at 5 finds one row and starting at 1 finds five. A value left
        // over from an earlier run would give the wrong count.
        EXPECT_EQ(count, 6 - from);
        ASSERT_EQ(result->First(), S_OK);
        EXPECT_EQ(idOf(result), from);
    }

    // Two results of the text open at once, read in turns, and a third run of
    // the text on another thread meanwhile.
    ComPtr<appfw::db::IQueryResult> first = open(1);
    ASSERT_EQ(first->Next(), S_OK);
    ComPtr<appfw::db::IQueryResult> second = open(4);
    ASSERT_EQ(second->Next(), S_OK);
    // Moves only the first result, from Id 1 to 2; the second has to stay on 4 although both come
    // from one text.
    ASSERT_EQ(first->Next(), S_OK);
    EXPECT_EQ(idOf(first), 2);
    EXPECT_EQ(idOf(second), 4);
    WorkerThread worker;
    worker.Run([&] {
        ComPtr<appfw::db::IQueryResult> third = open(3);
        ASSERT_EQ(third->Next(), S_OK);
        EXPECT_EQ(idOf(third), 3);
    });
    // Gives up one result of the text while the first is still open; the next run must start at
    // its own first row, not where the second stopped.
    second.Reset();
    ComPtr<appfw::db::IQueryResult> fourth = open(5);
    ASSERT_EQ(fourth->Next(), S_OK);
    EXPECT_EQ(idOf(fourth), 5);
    EXPECT_EQ(fourth->Next(), S_FALSE);
    // The first result has been on Id 2 since before the later runs, and none of them may have
    // moved or ended it.
    for (long long id = 3; id <= 5; ++id)
    {
        ASSERT_EQ(first->Next(), S_OK);
        EXPECT_EQ(idOf(first), id);
    }
    EXPECT_EQ(first->Next(), S_FALSE);
}

// A failed execution leaves nothing behind for the next run of its text.
TEST_P(SqlConformance, AFailedExecutionDoesNotSpoilItsText)
{
    // Has to match the text in Insert character for character, so that the failing and the good
    // executions run the same statement.
    const std::string insert = "INSERT INTO " + m_table + "(Id,Name)VALUES(?,?)";
    // The NULL for Id breaks the column's NOT NULL rule, so the statement itself is valid and only
    // its execution fails.
    const appfw::db::BoundValue refused[] = {appfw::db::BoundValue::Null(), appfw::db::BoundValue::Text("no id")};
    // The second round starts with the text that failed in the first. The good inserts use the Ids
    // 0, 10, 1 and 11, which gives the four rows counted below.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(Insert(m_db, round, "before"), S_OK);
        EXPECT_TRUE(FAILED(m_db->ExecuteNonQueryWithValues(insert.c_str(), refused, 2, nullptr)));
        int affected = 0;
        EXPECT_EQ(Insert(m_db, 10 + round, "after", &affected), S_OK);
        EXPECT_EQ(affected, 1);
    }
    EXPECT_EQ(Count(m_db), 4);
    // Inside a transaction too (on PostgreSQL the failure aborts it, so it is
    // rolled back), and the text runs again once it has ended.
    ASSERT_EQ(m_db->BeginTransaction(), S_OK);
    EXPECT_TRUE(FAILED(m_db->ExecuteNonQueryWithValues(insert.c_str(), refused, 2, nullptr)));
    ASSERT_EQ(m_db->RollbackTransaction(), S_OK);
    EXPECT_EQ(Insert(m_db, 20, "after the transaction"), S_OK);
    // The four earlier rows and the one inserted after the rollback; the refused inserts add none.
    EXPECT_EQ(Count(m_db), 5);
}

TEST_P(SqlConformance, TransactionsRollBackAndCommit)
{
    ASSERT_EQ(m_db->BeginTransaction(), S_OK);
    ASSERT_EQ(Insert(m_db, 1, "rolled back"), S_OK);
    // The transaction sees its own row, and the rollback takes the count back to 0.
    EXPECT_EQ(Count(m_db), 1);
    ASSERT_EQ(m_db->RollbackTransaction(), S_OK);
    EXPECT_EQ(Count(m_db), 0);

    ASSERT_EQ(m_db->BeginTransaction(), S_OK);
    // Transactions do not nest: a second begin on the same thread is refused.
    EXPECT_EQ(m_db->BeginTransaction(), appfw::db::AFW_DATABASE_E_TRANSACTION);
    // The refused begin must leave the first transaction intact, so this insert and the commit
    // still belong to it.
    ASSERT_EQ(Insert(m_db, 2, "committed"), S_OK);
    ASSERT_EQ(m_db->CommitTransaction(), S_OK);
    EXPECT_EQ(Count(m_db), 1);
    // The transaction has already ended, and a commit without one is reported as not open.
    EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);
}

TEST_P(SqlConformance, FailingStatementsGiveTheStatementCode)
{
    ComPtr<appfw::db::IQueryResult> result;
    EXPECT_EQ(m_db->ExecuteNonQuery("INSERT INTO no_such_table VALUES(1)", nullptr),
              appfw::db::AFW_DATABASE_E_STATEMENT);
    EXPECT_EQ(m_db->ExecuteQuery("SELEC 1", &result), appfw::db::AFW_DATABASE_E_STATEMENT);
    // A failed query must leave the result pointer empty, so a caller cannot read rows from it by
    // mistake.
    EXPECT_FALSE(result);
    const appfw::db::BoundValue value = appfw::db::BoundValue::Integer(1);
    EXPECT_EQ(m_db->ExecuteNonQueryWithValues("INSERT INTO no_such_table VALUES(?)", &value, 1, nullptr),
              appfw::db::AFW_DATABASE_E_STATEMENT);
    // The connection stays usable.
    EXPECT_EQ(Insert(m_db, 1, "after"), S_OK);
}

TEST_P(SqlConformance, SettingsThatCannotConnectGiveTheConnectionCode)
{
    // A copy, because spoil changes the settings in place and m_settings describes the fixture's
    // working database.
    OpenSettings spoiled = m_settings;
    GetParam().spoil(spoiled);
    ComPtr<appfw::db::IDatabase> db = CreateDatabase(GetParam().clsid);
    EXPECT_EQ(db->Open(spoiled.host.c_str(), spoiled.database.c_str(), spoiled.user.c_str(), spoiled.password.c_str()),
              appfw::db::AFW_DATABASE_E_CONNECTION);
    // After a failed Open the object counts as not open, so even a valid statement gets that code
    // instead of a statement error.
    EXPECT_EQ(db->ExecuteNonQuery("SELECT 1", nullptr), AFW_E_NOT_OPEN);
}

TEST_P(SqlConformance, EachThreadHasItsOwnConnectionAndTransaction)
{
    WorkerThread worker;
    ASSERT_EQ(m_db->BeginTransaction(), S_OK);
    // The row stays uncommitted while the worker counts, so a shared connection would show up as a
    // count of 1.
    ASSERT_EQ(Insert(m_db, 1, "uncommitted"), S_OK);
    worker.Run([&] {
        // The worker's first statement opens its connection, which does not
        // see the main thread's transaction and cannot end it.
        EXPECT_EQ(Count(m_db), 0);
        EXPECT_EQ(m_db->CommitTransaction(), AFW_E_NOT_OPEN);
    });
    ASSERT_EQ(m_db->CommitTransaction(), S_OK);
    // The commit in between makes the row visible to the worker: it counted 0 before and counts 1
    // now.
    worker.Run([&] { EXPECT_EQ(Count(m_db), 1); });
}

} // namespace sqltest
