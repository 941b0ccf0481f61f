#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

#include "db/QtColumnIndex.h"

namespace appfw::db {

// A query prepared on a connection, with the column look-ups of its results.
struct QtStatement
{
    explicit QtStatement(const QSqlDatabase& db) : query(db) {}

    QSqlQuery query;
    QtColumnIndex columns;
};

} // namespace appfw::db
