/*
 * Gives network failures their own exception type, with the base class's constructors.
 */
#pragma once

#include "appfw/AppFrameworkException.h"

namespace appfw::net {

class NetworkException : public AppFrameworkException
{
public:
    using AppFrameworkException::AppFrameworkException;
};

} // namespace appfw::net
