#pragma once

#include <QSqlError>

#include "appfw/ComTypes.h"

namespace appfw::db {

// A Qt SQL error with its framework code.
class QtSqlError : public QSqlError
{
public:
    explicit QtSqlError(const QSqlError& error);

    // 0xA0040100 plus the error kind for the four kinds of failure,
    // AFW_E_UNEXPECTED for anything else.
    HRESULT GetCode() const;
};

} // namespace appfw::db
