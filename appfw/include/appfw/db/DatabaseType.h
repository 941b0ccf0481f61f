#pragma once

#include <cstdint>

namespace appfw::db {

// The kind of SQL server behind a database object; fixed at construction.
enum class DatabaseType : int32_t
{
    SQLite = 1,
    PostgreSQL = 2,
    MySQL = 3,
};

} // namespace appfw::db
