/*
 * Runs the shared SQL conformance suite against SQLite and adds tests for the SQLite-backed
 * database object: one connection per thread, closing and reopening, kept prepared statements,
 * stable results and concurrent writers. The fixture supplies a temporary directory and opens
 * database files in it, while WorkerThread runs steps on a second thread at a chosen point of a
 * test. Several tests look below the interface, either at Qt's list of named connections or at
 * SQLite's own list of prepared statements. The closing tests pin the interface and class
 * identifiers and also create the PostgreSQL and MySQL objects, for which no server is needed.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>

#include "SqlConformance.h"
#include "appfw/db/QueryResultHelper.h"
#include "db/QtConnectionRegistry.h"
#include "db/QtDatabaseConnection.h"
#include "db/QtSqliteDatabase.h"

using appfw::db::IDatabase;
using sqltest::CreateDatabase;
using sqltest::QueryNumber;
using sqltest::SqlConformance;
using sqltest::WorkerThread;

namespace {

// The first function fills in settings that can be opened, the second spoils them. Appending to
// the file name gives a path below "conformance.sqlite.missing/dir", which does not exist, and
// SQLite creates files but no directories.
INSTANTIATE_TEST_SUITE_P(
    Sqlite, SqlConformance,
    ::testing::Values(sqltest::SqlTarget{
        "SQLite", appfw::db::CLSID_QtSqliteDatabase, appfw::db::DatabaseType::SQLite, "QSQLITE",
        [](const std::string& scratch, sqltest::OpenSettings& settings, std::string&) {
            settings.database = scratch + "/conformance.sqlite";
            return true;
        },
        [](sqltest::OpenSettings& settings) { settings.database += ".missing/dir/db.sqlite"; }}),
    sqltest::PrintTarget);

class SqliteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string File(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // ASSERT macros need a function that returns void, so a failed Open is recorded with EXPECT
    // and the test goes on with the unopened object.
    ComPtr<IDatabase> OpenFile(const char* name) const
    {
        ComPtr<IDatabase> db = CreateDatabase(appfw::db::CLSID_QtSqliteDatabase);
        EXPECT_EQ(db->Open(nullptr, File(name).c_str(), nullptr, nullptr), S_OK);
        return db;
    }

    // The name of the calling thread's connection of db.
    static QString ConnectionName(IDatabase* pDb)
    {
        // The cast is unchecked, so pDb must have been created with CLSID_QtSqliteDatabase. The
        // lookup depends on the calling thread: to learn a worker's connection name, call this on
        // the worker.
        auto* pObject = static_cast<appfw::db::QtSqliteDatabase*>(pDb);
        return appfw::db::QtConnectionRegistry::Get(pObject, "QSQLITE").GetName();
    }

    // How often each statement that the calling thread's connection of db
    // holds prepared has run, by SQLite's own list of them (whose texts show
    // Qt's names for the placeholders), for the texts that match like.
    static std::map<std::string, long long> PreparedStatements(IDatabase* pDb, const char* like)
    {
        std::map<std::string, long long> statements;
        const appfw::db::BoundValue value = appfw::db::BoundValue::Text(like);
        ComPtr<appfw::db::IQueryResult> result;
        // The sqlite_stmt table lists the statements of the connection that queries it, so this
        // too must run on the thread under test. This query is itself a statement on that
        // connection, so a pattern has to avoid matching its text.
        EXPECT_EQ(pDb->ExecuteQueryWithValues("SELECT sql, run FROM sqlite_stmt WHERE sql LIKE ?", &value, 1, &result),
                  S_OK);
        // Next on a new result moves to the first row, so First is not needed. The map is keyed by
        // text: two statements with the same text would share one entry, and its size counts
        // distinct texts.
        while (result && result->Next() == S_OK)
            statements[appfw::db::QueryResultHelper::GetValue<std::string>(result, "sql")] =
                appfw::db::QueryResultHelper::GetValue<long long>(result, "run");
        return statements;
    }

    QTemporaryDir m_dir;
};

TEST_F(SqliteDatabaseTest, OpenNeedsOnlyTheFileName)
{
    ComPtr<IDatabase> db = CreateDatabase(appfw::db::CLSID_QtSqliteDatabase);
    // The file name is the one required argument. Host, user and password do not make up for a
    // missing name, and below they may be empty or null.
    EXPECT_EQ(db->Open("host", "", "user", "password"), E_INVALIDARG);
    EXPECT_EQ(db->Open("host", nullptr, "user", "password"), E_INVALIDARG);
    EXPECT_EQ(db->Open("", File("a.sqlite").c_str(), "", ""), S_OK);
    // Opening an open object or closing a closed one is no error but gives S_FALSE, so compare
    // with S_OK where the difference matters.
    EXPECT_EQ(db->Open(nullptr, File("a.sqlite").c_str(), nullptr, nullptr), S_FALSE);
    EXPECT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    // This comes after a write because SQLite may put off creating the file until it is first
    // used.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(File("a.sqlite"))));
    EXPECT_EQ(db->Close(), S_OK);
    EXPECT_EQ(db->Close(), S_FALSE);
}

TEST_F(SqliteDatabaseTest, TwoObjectsOnOneThreadEachUseTheirOwnFile)
{
    // Both objects live on the same thread and use the same driver, so the thread alone cannot
    // identify a connection; the object has to count as well.
    ComPtr<IDatabase> first = OpenFile("first.sqlite");
    ComPtr<IDatabase> second = OpenFile("second.sqlite");
    ASSERT_EQ(first->ExecuteNonQuery("CREATE TABLE only_first(x INTEGER)", nullptr), S_OK);
    ASSERT_EQ(second->ExecuteNonQuery("CREATE TABLE only_second(x INTEGER)", nullptr), S_OK);
    EXPECT_EQ(QueryNumber(first, "SELECT COUNT(*) FROM only_first"), 0);
    EXPECT_EQ(QueryNumber(second, "SELECT COUNT(*) FROM only_second"), 0);
    // QueryNumber gives -1 for a failed query, here because the table is in the other file. An
    // empty table would give 0.
    EXPECT_EQ(QueryNumber(first, "SELECT COUNT(*) FROM only_second"), -1);
    EXPECT_EQ(QueryNumber(second, "SELECT COUNT(*) FROM only_first"), -1);
    EXPECT_NE(ConnectionName(first), ConnectionName(second));
}

TEST_F(SqliteDatabaseTest, EveryThreadOpensItsOwnConnectionWithTheStoredArguments)
{
    ComPtr<IDatabase> db = OpenFile("shared.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    const QString mine = ConnectionName(db);
    QString theirs;
    {
        // The worker lives in this inner block so that its destructor joins the thread at the
        // closing brace, before the checks on ended threads.
        WorkerThread worker;
        worker.Run([&] {
            theirs = ConnectionName(db);
            // Asking for the name creates the connection without opening it; the first statement
            // opens it with the arguments given to Open on the main thread. The false keeps Qt
            // from opening the connection as part of the lookup, which would spoil the check.
            EXPECT_FALSE(QSqlDatabase::database(theirs, false).isOpen());
            EXPECT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(1)", nullptr), S_OK);
            EXPECT_TRUE(QSqlDatabase::database(theirs, false).isOpen());
        });
        EXPECT_NE(mine, theirs);
        EXPECT_TRUE(QSqlDatabase::contains(theirs));

        // Closing on one thread leaves the other thread's connection open.
        ASSERT_EQ(db->Close(), S_OK);
        EXPECT_FALSE(QSqlDatabase::database(mine, false).isOpen());
        ASSERT_EQ(db->Open(nullptr, File("shared.sqlite").c_str(), nullptr, nullptr), S_OK);
        // The worker still finds its row after the main thread has closed and reopened.
        worker.Run([&] { EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), 1); });
    }
    // The thread has ended and its connection is gone.
    EXPECT_FALSE(QSqlDatabase::contains(theirs));
    EXPECT_TRUE(QSqlDatabase::contains(mine));
    // The main thread keeps running, so here it is the release of the last reference that removes
    // its connection.
    db.Reset();
    EXPECT_FALSE(QSqlDatabase::contains(mine));
}

// A thread's last clean-up may still use a database after its connections were
// removed; a later thread, which may get the ended thread's id, must start with
// a connection of its own all the same.
TEST_F(SqliteDatabaseTest, ShortLivedThreadsNeverInheritAConnection)
{
    ComPtr<IDatabase> db = OpenFile("threads.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    pthread_key_t lastCleanUp;
    // The function given to pthread_key_create runs while a thread exits, with the pointer that
    // the thread stored by pthread_setspecific. It does not run for a thread that stored nothing.
    ASSERT_EQ(0, pthread_key_create(&lastCleanUp, [](void* pDb) {
                  static_cast<IDatabase*>(pDb)->ExecuteNonQuery("INSERT INTO t VALUES(0)", nullptr);
              }));
    std::set<QString> names;
    const int threads = 50;
    for (int i = 0; i < threads; ++i)
    {
        QString name;
        // Starting from E_FAIL makes a thread that never reached its insert count as failed.
        HRESULT written = E_FAIL;
        std::thread([&] {
            name = ConnectionName(db);
            written = db->ExecuteNonQuery("INSERT INTO t VALUES(1)", nullptr);
            pthread_setspecific(lastCleanUp, db.Get());
        }).join();
        // Each thread is joined before the next one starts, which gives the system the chance to
        // hand out the same thread id again.
        EXPECT_EQ(written, S_OK) << "thread " << i;
        // The insert reports false for a name that is already in the set, which means that a
        // connection was reused.
        EXPECT_TRUE(names.insert(name).second) << "thread " << i << " got the connection of an ended thread";
    }
    // Deleting the key runs no clean-up functions, so this has to wait until the threads have been
    // joined.
    pthread_key_delete(lastCleanUp);
    // The inserts made during thread exit write 0 and are left out, so the expected 50 does not
    // depend on whether they succeed.
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t WHERE x = 1"), threads);
}

TEST_F(SqliteDatabaseTest, ReopeningOnAnotherFileMovesEveryThread)
{
    ComPtr<IDatabase> db = OpenFile("old.sqlite");
    WorkerThread worker;
    // This gives the worker an open connection to the old file before the main thread switches.
    worker.Run([&] { EXPECT_EQ(db->ExecuteNonQuery("CREATE TABLE in_old(x INTEGER)", nullptr), S_OK); });
    ASSERT_EQ(db->Close(), S_OK);
    ASSERT_EQ(db->Open(nullptr, File("new.sqlite").c_str(), nullptr, nullptr), S_OK);
    worker.Run([&] {
        EXPECT_EQ(db->ExecuteNonQuery("CREATE TABLE in_new(x INTEGER)", nullptr), S_OK);
        // The worker never calls Open itself. The -1 shows that its existing connection has left
        // the old file, where in_old would be found.
        EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM in_old"), -1);
    });
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM in_new"), 0);

    // Destroying the object removes its connections on threads that still run.
    QString theirs;
    worker.Run([&] { theirs = ConnectionName(db); });
    ASSERT_TRUE(QSqlDatabase::contains(theirs));
    db.Reset();
    EXPECT_FALSE(QSqlDatabase::contains(theirs));
    // The thread must still be able to run work after its connection was removed from another
    // thread.
    worker.Run([&] {});
}

TEST_F(SqliteDatabaseTest, ReopeningTheSameFileLeavesOtherThreadsInTheirTransactions)
{
    ComPtr<IDatabase> db = OpenFile("same.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    WorkerThread worker;
    // The transaction belongs to the worker's connection and stays open between the two Run calls,
    // which works because both run on the same thread.
    worker.Run([&] {
        ASSERT_EQ(db->BeginTransaction(), S_OK);
        EXPECT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(1)", nullptr), S_OK);
    });
    ASSERT_EQ(db->Close(), S_OK);
    ASSERT_EQ(db->Open(nullptr, File("same.sqlite").c_str(), nullptr, nullptr), S_OK);
    worker.Run([&] {
        EXPECT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(2)", nullptr), S_OK);
        EXPECT_EQ(db->CommitTransaction(), S_OK);
    });
    // If reopening had replaced the worker's connection, the first insert would have been rolled
    // back with it and the count would fall short of 2.
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), 2);
}

// A text is prepared once per thread's connection and then runs again and
// again with new values; closing the connection ends its statements.
TEST_F(SqliteDatabaseTest, EachTextIsPreparedOncePerConnection)
{
    ComPtr<IDatabase> db = OpenFile("prepared.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    // Gives back x when its row is found and -1 otherwise. The result is released on return, which
    // frees the statement for the next call with the same text.
    const auto select = [&](long long x) {
        const appfw::db::BoundValue value = appfw::db::BoundValue::Integer(x);
        ComPtr<appfw::db::IQueryResult> result;
        long long found = -1;
        if (db->ExecuteQueryWithValues("SELECT x FROM t WHERE x=?", &value, 1, &result) == S_OK &&
            result->First() == S_OK)
            result->GetValue(0, &found);
        return found;
    };
    for (long long x = 0; x < 10; ++x)
    {
        const appfw::db::BoundValue value = appfw::db::BoundValue::Integer(x);
        ASSERT_EQ(db->ExecuteNonQueryWithValues("INSERT INTO t VALUES(?)", &value, 1, nullptr), S_OK);
    }
    for (long long x = 9; x >= 0; --x)
        EXPECT_EQ(select(x), x);
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), 10);
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), 10);

    // The statement that created the table is not kept: it changed a table.
    const std::map<std::string, long long> expected = {
        {"INSERT INTO t VALUES(:a)", 10}, {"SELECT COUNT(*) FROM t", 2}, {"SELECT x FROM t WHERE x=:a", 10}};
    // The pattern needs a space followed by t, so the listing query, which reads sqlite_stmt, does
    // not match itself. The numbers are runs, not statements: ten inserts, ten selects and two
    // counts.
    EXPECT_EQ(PreparedStatements(db, "% t%"), expected);
    {
        WorkerThread worker;
        worker.Run([&] {
            EXPECT_EQ(select(3), 3);
            // One run, not eleven: the worker's connection prepared the text for itself.
            const std::map<std::string, long long> own = {{"SELECT x FROM t WHERE x=:a", 1}};
            EXPECT_EQ(PreparedStatements(db, "% t%"), own);
        });
    }
    // The worker's run must not show up in the main thread's numbers.
    EXPECT_EQ(PreparedStatements(db, "% t%"), expected);

    ASSERT_EQ(db->Close(), S_OK);
    ASSERT_EQ(db->Open(nullptr, File("prepared.sqlite").c_str(), nullptr, nullptr), S_OK);
    // After reopening the run count starts again at 1, and the insert and count texts are gone
    // from the list until they are used again.
    EXPECT_EQ(select(4), 4);
    const std::map<std::string, long long> reopened = {{"SELECT x FROM t WHERE x=:a", 1}};
    EXPECT_EQ(PreparedStatements(db, "% t%"), reopened);
}

// A kept statement waits reset, holding no read of its table, and only so
// many texts are kept.
TEST_F(SqliteDatabaseTest, KeptStatementsHoldNothingAndStayBounded)
{
    ComPtr<IDatabase> db = OpenFile("bounded.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    // The recursive query produces the numbers 1 to 500, so the reads below have many rows still
    // ahead of them.
    ASSERT_EQ(db->ExecuteNonQuery("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<500) "
                                  "INSERT INTO t SELECT x FROM n",
                                  nullptr),
              S_OK);
    {
        ComPtr<appfw::db::IQueryResult> partly;
        ASSERT_EQ(db->ExecuteQuery("SELECT x FROM t ORDER BY x", &partly), S_OK);
        // This result stops on the first of 500 rows and is released unfinished, so its release
        // has to reset the statement.
        ASSERT_EQ(partly->Next(), S_OK);
        ComPtr<appfw::db::IQueryResult> whole;
        ASSERT_EQ(db->ExecuteQuery("SELECT x FROM t", &whole), S_OK);
        int count = 0;
        ASSERT_EQ(whole->GetCount(&count), S_OK);
        EXPECT_EQ(count, 500);
    }
    // These checks show that both statements are still prepared; otherwise the drop below would
    // prove nothing. A pattern without % must match the whole text, so the second one does not
    // count the ORDER BY text.
    EXPECT_EQ(PreparedStatements(db, "SELECT x FROM t ORDER BY x").size(), 1u);
    EXPECT_EQ(PreparedStatements(db, "SELECT x FROM t").size(), 1u);
    // SQLite refuses to drop a table that a statement is still reading.
    EXPECT_EQ(db->ExecuteNonQuery("CREATE TABLE copy AS SELECT * FROM t", nullptr), S_OK);
    EXPECT_EQ(db->ExecuteNonQuery("DROP TABLE t", nullptr), S_OK);

    // Each number makes a different text, so 200 statements compete for being kept, and fewer than
    // 100 may remain.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(QueryNumber(db, "SELECT " + std::to_string(i) + " FROM copy LIMIT 1"), i);
    EXPECT_LT(PreparedStatements(db, "SELECT % FROM copy LIMIT 1").size(), 100u);
    // A text from the loop must still give its own answer once the limit has been reached.
    EXPECT_EQ(QueryNumber(db, "SELECT 199 FROM copy LIMIT 1"), 199);
}

// A result is read forward, holding its current row only; moving back runs its
// statement again while the first run still reads, so it sees the same rows
// even when another connection has changed them in between.
TEST_F(SqliteDatabaseTest, MovingBackSeesTheRowsOfTheFirstRun)
{
    ComPtr<IDatabase> db = OpenFile("snapshot.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(x INTEGER)", nullptr), S_OK);
    ASSERT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(1),(2),(3)", nullptr), S_OK);
    ComPtr<appfw::db::IQueryResult> result;
    ASSERT_EQ(db->ExecuteQuery("SELECT x FROM t ORDER BY x", &result), S_OK);
    long long x = 0;
    ASSERT_EQ(result->Next(), S_OK);
    // The result now stands on 2, with 1 behind it and 3 not yet read.
    ASSERT_EQ(result->Next(), S_OK);
    WorkerThread worker;
    // The worker writes through its own connection, which write-ahead logging allows while the
    // main thread is reading. Afterwards the table holds 0, 2, 3, 4.
    worker.Run([&] {
        EXPECT_EQ(db->ExecuteNonQuery("DELETE FROM t WHERE x=1", nullptr), S_OK);
        EXPECT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(0),(4)", nullptr), S_OK);
    });
    ASSERT_EQ(result->Previous(), S_OK);
    ASSERT_EQ(result->GetValue(0, &x), S_OK);
    // A fresh read would find 0 before the 2. The deleted 1 must appear, and below the count stays
    // 3 and the last row 3, not 4.
    EXPECT_EQ(x, 1);
    int count = 0;
    ASSERT_EQ(result->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(result->Last(), S_OK);
    ASSERT_EQ(result->GetValue(0, &x), S_OK);
    EXPECT_EQ(x, 3);
    // Releasing the result ends its read, so the next query sees the four rows now in the table.
    result.Reset();
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), 4);

    // A result without rows stays without, whatever comes in meanwhile.
    ComPtr<appfw::db::IQueryResult> none;
    ASSERT_EQ(db->ExecuteQuery("SELECT x FROM t WHERE x > 100", &none), S_OK);
    // 101 would match the condition, and it is inserted before the result is first moved. The
    // result must therefore have settled that it is empty when the query ran.
    worker.Run([&] { EXPECT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(101)", nullptr), S_OK); });
    EXPECT_EQ(none->First(), S_FALSE);
    EXPECT_EQ(none->Last(), S_FALSE);
    EXPECT_EQ(none->Previous(), S_FALSE);
    ASSERT_EQ(none->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
}

// A kept statement whose table is made anew with its columns in another order
// reads them where they are now, by name.
TEST_F(SqliteDatabaseTest, AKeptStatementFollowsItsTablesColumns)
{
    ComPtr<IDatabase> db = OpenFile("layout.sqlite");
    // The text is the same in every call, so later calls meet the kept statement. The value stays
    // -1 if the query fails or the column is missing.
    const auto read = [&](const char* name) {
        ComPtr<appfw::db::IQueryResult> result;
        long long value = -1;
        if (db->ExecuteQuery("SELECT * FROM t", &result) == S_OK && result->First() == S_OK)
            result->GetValue(name, &value);
        return value;
    };
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(a INTEGER, b INTEGER)", nullptr), S_OK);
    ASSERT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(1, 2)", nullptr), S_OK);
    EXPECT_EQ(read("a"), 1);
    EXPECT_EQ(read("b"), 2);
    ASSERT_EQ(db->ExecuteNonQuery("DROP TABLE t", nullptr), S_OK);
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(c INTEGER, b INTEGER, a INTEGER)", nullptr), S_OK);
    ASSERT_EQ(db->ExecuteNonQuery("INSERT INTO t VALUES(3, 4, 5)", nullptr), S_OK);
    // Column a has moved from index 0 to index 2. A remembered index would read 3 here instead of
    // 5.
    EXPECT_EQ(read("a"), 5);
    EXPECT_EQ(read("b"), 4);
    // Column c is in the new table alone, so the set of names has to be renewed too, not just
    // their order.
    EXPECT_EQ(read("c"), 3);
    EXPECT_EQ(PreparedStatements(db, "SELECT * FROM t").size(), 1u);
}

TEST_F(SqliteDatabaseTest, ConnectionsAreNumberedInCreationOrder)
{
    auto first = std::make_unique<appfw::db::QtDatabaseConnection>("QSQLITE");
    auto second = std::make_unique<appfw::db::QtDatabaseConnection>("QSQLITE");
    ASSERT_TRUE(first->GetName().startsWith("QtDatabaseConnection_"));
    // The prefix is 21 characters long. The number is taken from the first connection, not assumed
    // to be 1, because earlier tests in the same process may have created connections.
    const long long number = first->GetName().mid(21).toLongLong();
    EXPECT_EQ(second->GetName(), QStringLiteral("QtDatabaseConnection_%1").arg(number + 1));
    EXPECT_TRUE(QSqlDatabase::contains(first->GetName()));
    // Destroying the object must also take its name out of Qt's list.
    first.reset();
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("QtDatabaseConnection_%1").arg(number)));
}

TEST_F(SqliteDatabaseTest, UsesWriteAheadLogging)
{
    ComPtr<IDatabase> db = OpenFile("wal.sqlite");
    ComPtr<appfw::db::IQueryResult> result;
    ASSERT_EQ(db->ExecuteQuery("PRAGMA journal_mode", &result), S_OK);
    ASSERT_EQ(result->First(), S_OK);
    EXPECT_EQ(appfw::db::QueryResultHelper::GetValue<std::string>(result, "journal_mode"), "wal");
}

// Many threads that each read and then write in a transaction, as the
// download services do: every write must wait its turn and none be lost.
TEST_F(SqliteDatabaseTest, ConcurrentWritersLoseNothing)
{
    ComPtr<IDatabase> db = OpenFile("busy.sqlite");
    ASSERT_EQ(db->ExecuteNonQuery("CREATE TABLE t(Thread INTEGER, Seen INTEGER)", nullptr), S_OK);
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    std::atomic<int> failures(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        // The thread number is captured by value because the loop changes i while the threads run.
        // The references stay valid because the threads are joined before the function ends.
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round)
            {
                if (db->BeginTransaction() != S_OK)
                {
                    ++failures;
                    continue;
                }
                // The order of reading and then writing is the point: if two transactions could
                // read the same count before either wrote, they would store the same Seen or one
                // of them would fail.
                const long long seen = QueryNumber(db, "SELECT COUNT(*) FROM t");
                const appfw::db::BoundValue values[] = {appfw::db::BoundValue::Integer(i),
                                                        appfw::db::BoundValue::Integer(seen)};
                HRESULT hr = db->ExecuteNonQueryWithValues("INSERT INTO t VALUES(?,?)", values, 2, nullptr);
                // A failed insert is rolled back so that this thread's next round can begin a new
                // transaction.
                if (SUCCEEDED(hr))
                    hr = db->CommitTransaction();
                else
                    db->RollbackTransaction();
                if (FAILED(hr) || seen < 0)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // 8 threads with 25 rounds make 200 rows. Run strictly one after another, the transactions see
    // the counts 0 to 199, each once.
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(*) FROM t"), kThreads * kRounds);
    // Each transaction saw every row written before it: the counts are distinct.
    EXPECT_EQ(QueryNumber(db, "SELECT COUNT(DISTINCT Seen) FROM t"), kThreads * kRounds);
}

// The identifier in its usual text form, as other programs name the class.
std::string Text(const GUID& id)
{
    // Passing the fields one by one keeps the text independent of the machine's byte order. QUuid
    // writes lower-case digits, hence the conversion to upper case.
    const QUuid uuid(id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                     id.Data4[5], id.Data4[6], id.Data4[7]);
    return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

TEST_F(SqliteDatabaseTest, InterfaceIdentifiers)
{
    // Comparing with literal text makes an accidental change of an identifier fail here; callers
    // that ask for an interface by the old value would no longer get it.
    EXPECT_EQ(Text(appfw::db::IID_IDatabase), "90BFCBF9-84E7-4CB9-B0D7-91DC830359D3");
    EXPECT_EQ(Text(appfw::db::IID_IQueryResult), "243EF7DF-414F-4BE3-BAEF-24594B6A42A0");
}

TEST_F(SqliteDatabaseTest, ClassTableRows)
{
    struct Row
    {
        GUID clsid;
        const char* text;
        appfw::db::DatabaseType type;
    } rows[] = {
        {appfw::db::CLSID_QtSqliteDatabase, "89BF335C-1267-4861-91EF-2B9AA3F4AD89", appfw::db::DatabaseType::SQLite},
        {appfw::db::CLSID_QtPgSqlDatabase, "FF2A806F-C560-433A-91E1-39A17B7B0819", appfw::db::DatabaseType::PostgreSQL},
        {appfw::db::CLSID_QtMySqlDatabase, "D79A853E-4D40-4081-B23C-1F8BEAD33C58", appfw::db::DatabaseType::MySQL}};
    // The objects are created and questioned but not opened, so the rows for PostgreSQL and MySQL
    // need no running server.
    for (const Row& row : rows)
    {
        EXPECT_EQ(Text(row.clsid), row.text);
        ComPtr<IDatabase> db = CreateDatabase(row.clsid);
        // Stops the test before the calls below would go through a null pointer.
        ASSERT_TRUE(db);
        appfw::db::DatabaseType type{};
        EXPECT_EQ(db->GetDatabaseType(&type), S_OK);
        EXPECT_EQ(type, row.type);
        ComPtr<appfw::logging::ISetLogManager> setter;
        EXPECT_EQ(db.As(appfw::logging::IID_ISetLogManager, setter), S_OK);
    }
    ComPtr<IDatabase> server = CreateDatabase(appfw::db::CLSID_QtPgSqlDatabase);
    // Unlike SQLite, this class needs host, database and user. The arguments are refused as
    // invalid, so the outcome does not depend on a server being reachable.
    EXPECT_EQ(server->Open("", "db", "user", "pw"), E_INVALIDARG);
    EXPECT_EQ(server->Open("host", "", "user", "pw"), E_INVALIDARG);
    EXPECT_EQ(server->Open("host", "db", nullptr, "pw"), E_INVALIDARG);
}

} // namespace
