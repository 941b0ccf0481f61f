#pragma once

#include <string>

#include <QSqlError>

#include "appfw/ComTypes.h"

namespace appfw::db {

// A Qt SQL error with its framework code and UTF-8 text.
class QtSqlError : public QSqlError
{
public:
    explicit QtSqlError(const QSqlError& error);

    std::string GetText() const;
    // 0xA0040100 plus the error kind for the four kinds of failure,
    // AFW_E_UNEXPECTED for anything else.
    HRESULT GetCode() const;
};

} // namespace appfw::db
