/*
 * Passes calls on to an inner database and adds up, per kind of statement, how many there were and
 * how long they took. The statement and transaction methods hand Timed a label and a lambda making
 * the inner call; Timed measures it, books the figures and returns the inner result unchanged.
 * GetDatabaseType, Open and Close go straight through and are not counted. One mutex guards the
 * totals, which ByKind hands out as a copy.
 */
#pragma once

#include <time.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "appfw/Unknown.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

// A database in front of another that counts and times every call reaching
// it, by the statement's first word (SELECT, INSERT, ...; BEGIN, COMMIT and
// ROLLBACK for the transactions): the statement counter of the benchmarks.
// Each call is timed on the wall clock and on the calling thread's CPU clock,
// which a busy machine does not stretch.
class TimedDatabase : public Unknown, public appfw::db::IDatabase
{
public:
    explicit TimedDatabase(appfw::db::IDatabase* pInner) : Unknown("TimedDatabase", nullptr), m_inner(pInner) {}

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        // Answers with this wrapper and not the inner database, so that calls through the
        // interface are still counted.
        if (iid == appfw::db::IID_IDatabase)
            return GetInterface(static_cast<appfw::db::IDatabase*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    HRESULT GetDatabaseType(appfw::db::DatabaseType* pType) override { return m_inner->GetDatabaseType(pType); }
    HRESULT Open(const char* host, const char* name, const char* user, const char* password) override
    {
        return m_inner->Open(host, name, user, password);
    }
    HRESULT Close() override { return m_inner->Close(); }
    HRESULT ExecuteNonQuery(const char* sql, int* pAffected) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteNonQuery(sql, pAffected); });
    }
    HRESULT ExecuteQuery(const char* sql, appfw::db::IQueryResult** ppResult) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteQuery(sql, ppResult); });
    }
    HRESULT BeginTransaction() override { return Timed("BEGIN", [&] { return m_inner->BeginTransaction(); }); }
    HRESULT CommitTransaction() override { return Timed("COMMIT", [&] { return m_inner->CommitTransaction(); }); }
    HRESULT RollbackTransaction() override
    {
        return Timed("ROLLBACK", [&] { return m_inner->RollbackTransaction(); });
    }
    HRESULT ExecuteNonQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                      int* pAffected) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteNonQueryWithValues(sql, values, count, pAffected); });
    }
    HRESULT ExecuteQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                   appfw::db::IQueryResult** ppResult) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteQueryWithValues(sql, values, count, ppResult); });
    }

    struct Totals
    {
        long long calls = 0;
        double seconds = 0.0;
        // The gap to the wall time is waiting: 0.020 s with 0.002 s of CPU means 18 ms spent off
        // the processor.
        double cpuSeconds = 0.0;
    };
    // Calls and seconds by the statement's first word.
    std::map<std::string, Totals> ByKind()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_totals;
    }

private:
    static double ThreadCpuSeconds()
    {
        timespec now = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    // The lambda runs on the calling thread, between two readings of that thread's CPU clock, so
    // work that other threads do for the call shows only in the wall time. Failed calls are
    // counted like successful ones.
    template <class Call>
    HRESULT Timed(const char* sql, Call call)
    {
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const HRESULT hr = call();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpuSeconds = ThreadCpuSeconds() - cpu;
        const std::string text = sql;
        // Locked only after the inner call, so simultaneous statements do not wait for each other
        // here.
        std::lock_guard<std::mutex> lock(m_mutex);
        // "SELECT * FROM t" is booked under SELECT. Without a space find gives npos and substr
        // keeps the whole text, which is how BEGIN keeps its name. Case counts, and only a space
        // ends the word.
        Totals& totals = m_totals[text.substr(0, text.find(' '))];
        ++totals.calls;
        totals.seconds += seconds;
        totals.cpuSeconds += cpuSeconds;
        return hr;
    }

    ComPtr<appfw::db::IDatabase> m_inner;
    std::mutex m_mutex;
    std::map<std::string, Totals> m_totals;
};
