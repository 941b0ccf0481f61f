/*
 * Lets callers catch database failures separately; QueryResultHelper throws it by default when a
 * column read fails.
 */
#pragma once

#include "appfw/AppFrameworkException.h"

namespace appfw::db {

class DatabaseException : public AppFrameworkException
{
public:
    using AppFrameworkException::AppFrameworkException;
};

} // namespace appfw::db
