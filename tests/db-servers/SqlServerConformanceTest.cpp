/*
 * Runs the shared SqlConformance suite against a PostgreSQL and a MariaDB server. For each target,
 * one function reads the key=value file that describes the running server and copies it into the
 * open settings; when that file cannot be had, it returns false with a reason. A second function
 * spoils the password.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "SqlConformance.h"

using sqltest::OpenSettings;
using sqltest::SqlConformance;

namespace {

// The settings that the fixture's start-servers wrote for one server.
bool ReadServer(const char* file, const char* label, std::map<std::string, std::string>& values, std::string& reason)
{
    const char* dir = std::getenv("DB_SERVERS_DIR");
    if (dir == nullptr || *dir == '\0')
    {
        reason = "DB_SERVERS_DIR is not set; run these tests through ctest, whose fixture db_servers starts the "
                 "servers (tests/db-servers/start-servers)";
        return false;
    }
    const std::string path = std::string(dir) + "/" + file;
    std::ifstream in(path);
    if (!in)
    {
        reason = std::string("the ") + label + " test server is not running: " + path +
                 " is missing (see the output of the test db_servers_start)";
        return false;
    }
    std::string line;
    while (std::getline(in, line))
    {
        // Splits at the first equals sign, so a value may hold more of them: password=a=b gives
        // the key password and the value a=b. A line without one is skipped, and a repeated key
        // keeps its last value.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return true;
}

// A missing key becomes an empty string. The result is true in every case, so that callers can
// chain it after ReadServer().
bool Fill(const std::map<std::string, std::string>& values, OpenSettings& settings)
{
    settings.host = values.count("host") ? values.at("host") : "";
    settings.database = values.count("database") ? values.at("database") : "";
    settings.user = values.count("user") ? values.at("user") : "";
    settings.password = values.count("password") ? values.at("password") : "";
    return true;
}

bool PostgreSql(const std::string&, OpenSettings& settings, std::string& reason)
{
    std::map<std::string, std::string> values;
    // The && leaves settings untouched when the server's file could not be read.
    return ReadServer("postgresql", "PostgreSQL", values, reason) && Fill(values, settings);
}

// The server listens on a Unix socket of its own; the client library takes
// its path from the environment when the host is "localhost".
bool MariaDb(const std::string&, OpenSettings& settings, std::string& reason)
{
    std::map<std::string, std::string> values;
    if (!ReadServer("mariadb", "MariaDB", values, reason))
        return false;
    ::setenv("MYSQL_UNIX_PORT", values["socket"].c_str(), 1);
    return Fill(values, settings);
}

// Adding to the right password makes a different one whatever it was, even empty.
void WrongPassword(OpenSettings& settings)
{
    settings.password += "-wrong";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SqlConformance,
    ::testing::Values(sqltest::SqlTarget{"PostgreSQL", appfw::db::CLSID_QtPgSqlDatabase,
                                         appfw::db::DatabaseType::PostgreSQL, "QPSQL", PostgreSql, WrongPassword},
                      sqltest::SqlTarget{"MariaDB", appfw::db::CLSID_QtMySqlDatabase, appfw::db::DatabaseType::MySQL,
                                         "QMYSQL", MariaDb, WrongPassword}),
    sqltest::PrintTarget);

} // namespace
