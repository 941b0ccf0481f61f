/*
 * Maps Qt's error kind to a framework code: a statement error, kind 2, passes 0x0102; NoError
 * gives AFW_E_UNEXPECTED.
 */
#include "db/QtSqlError.h"

namespace appfw::db {

QtSqlError::QtSqlError(const QSqlError& error) : QSqlError(error) {}

HRESULT QtSqlError::GetCode() const
{
    const int kind = static_cast<int>(type());
    if (kind >= QSqlError::ConnectionError && kind <= QSqlError::UnknownError)
        return MAKE_AFW_DATABASE_E_HRESULT(0x0100 + kind);
    return AFW_E_UNEXPECTED;
}

} // namespace appfw::db
